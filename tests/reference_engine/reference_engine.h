// The straightforward engine the fast one is measured and checked against: every step as the
// sound was first written, one voice and one oversampled sample at a time. Built only into the
// tests and the benchmarks. It renders the same records (SynthEngine) and shares the set-up,
// key assignment, control laws, envelopes and the scalar building blocks with the engine; the
// order of the rendering is its own.
#pragma once

#include <cstdint>

#include "engine/filter_amplifier.h"
#include "engine/synth_engine.h"

namespace ostrel::reference {

// As ostrel::RenderBlock: n host samples into outputs[0] and, unless channels is 1, outputs[1].
void RenderBlock(SynthEngine& engine, double* const* outputs, int32_t channels, int32_t n);

// Its own steps: the voice's control values without caches, and the end of a host sample with
// one decimator call per pair.
VoiceControl TickVoiceControl(SynthVoice& voice, int slot, const Patch& patch,
                              const ControlValues& controls, double m, double osr, double polyGain);
void FinishHostSample(SynthEngine& engine, double& left, double& right);

}  // namespace ostrel::reference
