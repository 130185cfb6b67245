// Sound sources: the band-limited oscillators, the modulator and the oscillator pitch law.
#include "engine/sources.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {
// Two octaves either side of 8', which sounds the keys as written.
constexpr double kRangeOffsets[k2ft + 1] = {-24.0, -12.0, 0.0, 12.0, 24.0};
}  // namespace

double RangeOffsetSemitones(int32_t range) {
  return kRangeOffsets[std::clamp<int32_t>(range, k32ft, k2ft)];
}

double NoteToOscillatorHz(double note) {
  const double f =
      kPitchReferenceHz * std::pow(2.0, (note - kPitchReferenceNote) / kPitchSemitonesPerOctave);
  return 1.0 / (1.0 / (f + kOscillatorOffsetHz) + kOscillatorResetSeconds);
}

double TickModulator(SynthEngine& engine, double modStep) {
  bool newCycle = false;
  engine.modPhase += modStep;
  if (engine.modPhase >= 1.0) {
    engine.modPhase -= 1.0;
    engine.cycleClick = 1.0;
    newCycle = true;
  }
  engine.cycleClick *= engine.clickDecay;  // a 1 ms exponential fall

  const double p = engine.modPhase;
  double& s = engine.smoothedMod;
  double m;
  switch (engine.patch.lfoShape) {
    case kLfoTriangle:
      m = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
      s += (m - s) * 0.15;
      break;
    case kLfoSquareUp: {  // edges softened
      const double x = p < 0.5 ? 1.0 : 0.0;
      s += (x - s) * 0.15;
      m = s;
      break;
    }
    case kLfoNoise:
      engine.noiseModState += (BipolarDraw(engine) - engine.noiseModState) * 0.12;
      m = 2.2 * engine.noiseModState;
      s += (m - s) * 0.15;
      break;
    default:  // kLfoSampleHold and any other value
      if (newCycle) engine.sampleHoldValue = BipolarDraw(engine);
      s += (engine.sampleHoldValue - s) * 0.15;
      m = s;
      break;
  }
  return m;
}

}  // namespace ostrel
