// Sound sources: the band-limited oscillators, the modulator and the oscillator pitch law.
#include "engine/sources.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {
constexpr double kRangeOffsets[5] = {-24.0, -12.0, 0.0, 12.0, 24.0};
}  // namespace

double RangeOffsetSemitones(int32_t range) {
  return kRangeOffsets[std::clamp(range, 0, 4)];
}

double NoteToOscillatorHz(double note) {
  const double f = 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
  return 1.0 / (1.0 / (f + 0.25) + 0.000003);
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
    case 0:  // triangle
      m = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
      s += (m - s) * 0.15;
      break;
    case 1: {  // square, upward only, edges softened
      const double x = p < 0.5 ? 1.0 : 0.0;
      s += (x - s) * 0.15;
      m = s;
      break;
    }
    case 2:  // noise
      engine.noiseModState += (BipolarDraw(engine) - engine.noiseModState) * 0.12;
      m = 2.2 * engine.noiseModState;
      s += (m - s) * 0.15;
      break;
    default:  // sample and hold
      if (newCycle) engine.sampleHoldValue = BipolarDraw(engine);
      s += (engine.sampleHoldValue - s) * 0.15;
      m = s;
      break;
  }
  return m;
}

}  // namespace ostrel
