// Rendering a stretch of host samples: modulator, voices at the oversampled rate, output stage.
#pragma once

#include <cstdint>

#include "engine/control_laws.h"
#include "engine/synth_engine.h"

namespace ostrel {

// [audio-thread] (or the engine's one driving thread): no lock, no allocation, no system call.
// Renders n host samples into outputs[0] and, unless channels is 1, outputs[1]; one channel
// receives (left + right) / 2. The pointers start at the stretch. With n of 0 or less nothing
// is rendered but the per-stretch control work still runs; with no channel (or null pointers)
// the engine renders and discards the samples.
void RenderBlock(SynthEngine& engine, double* const* outputs, int32_t channels, int32_t n);

// The per-stretch work before any sample of a stretch of n: the warm-up clock, the control
// laws, the envelope times of the slots in use and the fade of those above. Returns the
// stretch's control values.
ControlValues StartStretch(SynthEngine& engine, int32_t n);
// RenderBlock without the level and the soft clip (OutputLevelSample gives them): the same
// engine states and draws, so an offline listener can render once and try several levels.
void RenderBlockBeforeLevel(SynthEngine& engine, double* left, double* right, int32_t n);

}  // namespace ostrel
