// The straightforward engine the fast one is measured and checked against: every step as the
// sound was first written, one voice and one oversampled sample at a time. Built only into the
// tests and the benchmarks. It renders the same records (SynthEngine) and shares the set-up,
// key assignment, control laws and envelopes with the engine; only the rendering is its own.
#pragma once

#include <cstdint>

#include "engine/envelope_filter.h"
#include "engine/synth_engine.h"

namespace ostrel::reference {

// As ostrel::RenderBlock: n host samples into outputs[0] and, unless channels is 1, outputs[1].
void RenderBlock(SynthEngine& engine, double* const* outputs, int32_t channels, int32_t n);

// The per-sample steps the reference renders with.
double TickBlepOscillator(BlepOscillator& osc, int32_t wave, double increment,
                          double sawSmoothingCoef, double pulseSmoothingCoef);
double TickModulator(SynthEngine& engine, double modStep);
VoiceControl TickVoiceControl(SynthVoice& voice, int slot, const Patch& patch,
                              const ControlValues& controls, double m, double osr, double polyGain);
double TickFilter(SynthVoice& voice, const VoiceControl& control, const ControlValues& controls,
                  bool bandPass, double x);
double DecimateTwoToOne(HalfbandDecimator& decimator, double first, double second);
void FinishHostSample(SynthEngine& engine, double& left, double& right);

}  // namespace ostrel::reference
