// The six GEN recipes: one sub-type and a stream of draws become a sound of one kind.
#pragma once

#include <cstdint>

#include "engine/patch.h"
#include "generator/gen_random.h"

namespace ostrel {

// GenKind: 0 Bass, 1 Lead, 2 Scream, 3 Weird, 4 Coldwave, 5 Sovietwave.
constexpr int32_t kGenKindCount = 6;

// Sub-types of a kind 0..5 (5, 5, 4, 6, 5, 6); any other kind counts as Bass.
int32_t GenSubtypeCount(int32_t kind);
// "Bass", "Lead", "Scream", "Weird", "Coldwave", "Sovietwave"; any other kind counts as Bass.
const char* GenKindName(int32_t kind);

// Each recipe writes fields of parameters 0..49 (never "Volume") from the patch it is given,
// draws in the order of its steps and returns LowRegister: whether the sound is auditioned in
// the bass register. A sub-type outside 0..count-1 is taken as the last one. [any-thread]
bool GenerateBass(int32_t subtype, GenRandom& rng, Patch& patch);
bool GenerateLead(int32_t subtype, GenRandom& rng, Patch& patch);
bool GenerateScream(int32_t subtype, GenRandom& rng, Patch& patch);
bool GenerateWeird(int32_t subtype, GenRandom& rng, Patch& patch);
bool GenerateColdwave(int32_t subtype, GenRandom& rng, Patch& patch);
bool GenerateSovietwave(int32_t subtype, GenRandom& rng, Patch& patch);

// The recipe of a kind 0..5 (any other kind is Bass).
bool RunKindRecipe(int32_t kind, int32_t subtype, GenRandom& rng, Patch& patch);

}  // namespace ostrel
