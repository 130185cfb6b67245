// Sound sources: the band-limited oscillators, the modulator and the oscillator pitch law.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/synth_engine.h"

namespace ostrel {

// Range offsets in semitones for 32', 16', 8', 4', 2' (VcoRange, clamped to k32ft..k2ft).
double RangeOffsetSemitones(int32_t range);

// The oscillator pitch law: equal temperament from A 440, then two flaws of an analog
// oscillator. Every oscillator runs 0.25 Hz sharp, an offset that only the deep bass shows
// (4 cents at 100 Hz); and each period carries 3 us more, the time the core takes to reset,
// which flattens the top octaves (about 20 cents at 4 kHz).
inline constexpr double kPitchReferenceNote = 69.0;  // A above middle C
inline constexpr double kPitchReferenceHz = 440.0;
inline constexpr double kPitchSemitonesPerOctave = 12.0;
inline constexpr double kOscillatorOffsetHz = 0.25;
inline constexpr double kOscillatorResetSeconds = 0.000003;
// Oscillator frequency in hertz for a note.
double NoteToOscillatorHz(double note);

// Next output sample of one oscillator. wave a VcoWave (other values clamped to
// kTriangle..kNarrowPulse); increment in cycles per oversampled sample, clamped to
// 1e-7..0.45 so the oscillator never stops or aliases past 0.45 of the oversampled rate.
// Inline: the voices call it at the oversampled rate.
double TickBlepOscillator(BlepOscillator& osc, int32_t wave, double increment,
                          double sawSmoothingCoef, double pulseSmoothingCoef);

// Advances the shared modulator by one host sample and returns its output m
// (bipolar except "Square (up)", which is 0..1). Draws from the engine's sequence for the
// noise and sample-and-hold shapes.
double TickModulator(SynthEngine& engine, double modStep);

namespace oscillator_detail {

inline constexpr double kPulseWidths[5] = {0.0, 0.0, 0.45, 0.2, 0.088};
inline constexpr double kWaveGains[5] = {0.835, 1.0, 0.816, 1.088, 1.24};
inline constexpr double kTrianglePeak = 0.52;

// PolyBLEP residual for a unit step at phase 0.
inline double Blep(double x, double dt) {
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
inline double Blamp(double x, double dt) {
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

}  // namespace oscillator_detail

inline double TickBlepOscillator(BlepOscillator& osc, int32_t wave, double increment,
                                 double sawSmoothingCoef, double pulseSmoothingCoef) {
  wave = std::clamp<int32_t>(wave, kTriangle, kNarrowPulse);
  const double p = osc.phase;
  const double dt = std::clamp(increment, 0.0000001, 0.45);
  double value;
  double coef;
  if (wave == kTriangle) {
    double r = p < oscillator_detail::kTrianglePeak
                   ? 2.0 * p / oscillator_detail::kTrianglePeak - 1.0
                   : 1.0 - 2.0 * (p - oscillator_detail::kTrianglePeak) / 0.48;
    double q = p - oscillator_detail::kTrianglePeak;
    if (q < 0.0) q += 1.0;
    r += (oscillator_detail::Blamp(p, dt) - oscillator_detail::Blamp(q, dt)) * dt *
         4.006410256410256;  // 1/0.52 + 1/0.48
    value = r * (1.0 - 0.14 * (r * r)) / 0.86 + 0.12 * (r * r - 1.0 / 3.0);
    coef = 1.0;
  } else if (wave == kSaw) {
    value = 2.0 * p - 1.0 - oscillator_detail::Blep(p, dt);
    coef = sawSmoothingCoef;
  } else {
    const double w = oscillator_detail::kPulseWidths[wave];
    const double naive = p < w ? 1.0 : -1.0;
    double q = p + 1.0 - w;
    if (q >= 1.0) q -= 1.0;
    value =
        naive + oscillator_detail::Blep(p, dt) - oscillator_detail::Blep(q, dt) - (2.0 * w - 1.0);
    coef = pulseSmoothingCoef;
  }
  double next = p + dt;
  if (next >= 1.0) next -= 1.0;
  osc.phase = next;
  osc.smoothed += (value - osc.smoothed) * coef;
  return osc.smoothed * oscillator_detail::kWaveGains[wave];
}

}  // namespace ostrel
