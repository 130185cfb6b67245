// Sound sources: the band-limited oscillators, the modulator and the oscillator pitch law.
#pragma once

#include <cstdint>

#include "engine/synth_engine.h"

namespace ostrel {

// Range offsets in semitones for 32', 16', 8', 4', 2'; range clamped to 0..4.
double RangeOffsetSemitones(int32_t range);

// Oscillator frequency in hertz for a note: every oscillator runs 0.25 Hz sharp and its period
// carries 3 us extra, which flattens the top octaves.
double NoteToOscillatorHz(double note);

// Next output sample of one oscillator. wave 0 triangle, 1 saw, 2 square, 3 pulse, 4 narrow
// pulse (other values clamped to 0..4); increment in cycles per oversampled sample, clamped to
// 1e-7..0.45 so the oscillator never stops or aliases past 0.45 of the oversampled rate.
double TickBlepOscillator(BlepOscillator& osc, int32_t wave, double increment,
                          double sawSmoothingCoef, double pulseSmoothingCoef);

// Advances the shared modulator by one host sample and returns its output m
// (bipolar except "Square (up)", which is 0..1). Draws from the engine's sequence for the
// noise and sample-and-hold shapes.
double TickModulator(SynthEngine& engine, double modStep);

}  // namespace ostrel
