// Sound sources: the band-limited oscillators, the modulator and the oscillator pitch law.
#include "engine/sources.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

// Two octaves either side of 8', which sounds the keys as written.
constexpr double kRangeOffsets[k2ft + 1] = {-24.0, -12.0, 0.0, 12.0, 24.0};

// The smoothed modulator follows every shape, 0.15 per host sample (a 0.13 ms time constant at
// 48 kHz); the square and sample and hold play it, so their edges and steps do not click. Noise
// is first smoothed harder (0.12 per draw) into a wandering line, then raised by 2.2, since the
// smoothing takes most of its size.
constexpr double kModSmoothing = 0.15;
constexpr double kNoiseModSmoothing = 0.12;
constexpr double kNoiseModGain = 2.2;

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
      s += (m - s) * kModSmoothing;
      break;
    case kLfoSquareUp: {  // edges softened
      const double x = p < 0.5 ? 1.0 : 0.0;
      s += (x - s) * kModSmoothing;
      m = s;
      break;
    }
    case kLfoNoise:
      engine.noiseModState += (BipolarDraw(engine) - engine.noiseModState) * kNoiseModSmoothing;
      m = kNoiseModGain * engine.noiseModState;
      s += (m - s) * kModSmoothing;
      break;
    default:  // kLfoSampleHold and any other value
      if (newCycle) engine.sampleHoldValue = BipolarDraw(engine);
      s += (engine.sampleHoldValue - s) * kModSmoothing;
      m = s;
      break;
  }
  return m;
}

}  // namespace ostrel
