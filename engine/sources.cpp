// Sound sources: the band-limited oscillators, the modulator and the oscillator pitch law.
#include "engine/sources.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

namespace {

constexpr double kRangeOffsets[5] = {-24.0, -12.0, 0.0, 12.0, 24.0};
constexpr double kPulseWidths[5] = {0.0, 0.0, 0.45, 0.2, 0.088};
constexpr double kWaveGains[5] = {0.835, 1.0, 0.816, 1.088, 1.24};
constexpr double kTrianglePeak = 0.52;

// PolyBLEP residual for a unit step at phase 0.
double Blep(double x, double dt) {
  if (x < dt) {
    const double t = x / dt;
    return 2.0 * t - t * t - 1.0;
  }
  if (x > 1.0 - dt) {
    const double t = (x - 1.0) / dt;
    return t * t + 2.0 * t + 1.0;
  }
  return 0.0;
}

// PolyBLAMP residual for a unit slope change at phase 0.
double Blamp(double x, double dt) {
  if (x < dt) {
    const double t = x / dt - 1.0;
    return -(t * t * t) / 3.0;
  }
  if (x > 1.0 - dt) {
    const double t = (x - 1.0) / dt + 1.0;
    return t * t * t / 3.0;
  }
  return 0.0;
}

}  // namespace

double RangeOffsetSemitones(int32_t range) {
  return kRangeOffsets[std::clamp(range, 0, 4)];
}

double NoteToOscillatorHz(double note) {
  const double f = 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
  return 1.0 / (1.0 / (f + 0.25) + 0.000003);
}

double TickBlepOscillator(BlepOscillator& osc, int32_t wave, double increment,
                          double sawSmoothingCoef, double pulseSmoothingCoef) {
  wave = std::clamp(wave, 0, 4);
  const double p = osc.phase;
  const double dt = std::clamp(increment, 0.0000001, 0.45);
  double value;
  double coef;
  if (wave == 0) {
    double r =
        p < kTrianglePeak ? 2.0 * p / kTrianglePeak - 1.0 : 1.0 - 2.0 * (p - kTrianglePeak) / 0.48;
    double q = p - kTrianglePeak;
    if (q < 0.0) q += 1.0;
    r += (Blamp(p, dt) - Blamp(q, dt)) * dt * 4.006410256410256;  // 1/0.52 + 1/0.48
    value = r * (1.0 - 0.14 * (r * r)) / 0.86 + 0.12 * (r * r - 1.0 / 3.0);
    coef = 1.0;
  } else if (wave == 1) {
    value = 2.0 * p - 1.0 - Blep(p, dt);
    coef = sawSmoothingCoef;
  } else {
    const double w = kPulseWidths[wave];
    const double naive = p < w ? 1.0 : -1.0;
    double q = p + 1.0 - w;
    if (q >= 1.0) q -= 1.0;
    value = naive + Blep(p, dt) - Blep(q, dt) - (2.0 * w - 1.0);
    coef = pulseSmoothingCoef;
  }
  double next = p + dt;
  if (next >= 1.0) next -= 1.0;
  osc.phase = next;
  osc.smoothed += (value - osc.smoothed) * coef;
  return osc.smoothed * kWaveGains[wave];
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
