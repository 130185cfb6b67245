// GeneratePatch: seeding, the sub-type draw, up to eight attempts until one is audible.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/patch.h"
#include "generator/gen_random.h"
#include "generator/kind_recipes.h"

namespace ostrel {

constexpr int kMaxGenAttempts = 8;

// The sub-type of the last audible result of each kind, -1 before the first; shared by every
// instance's worker. [any-thread] relaxed: each value stands alone.
extern std::array<std::atomic<int32_t>, kGenKindCount> LastGenSubtype;

// A kind outside 0..5 counts as 0.
int32_t ValidGenKind(int32_t kind);
// The generation's sequence for a kind 0..5 and a seed; never the all-zero state.
GenRandom SeedGenRandom(int32_t kind, uint64_t seed);
// A sub-type 0..count-1 of a kind 0..5 that differs from lastSubtype (-1: any).
int32_t DrawGenSubtype(int32_t kind, int32_t lastSubtype, GenRandom& rng);
// One attempt's sound before its level: the default sound, "Drift", then the kind's recipe.
// Returns LowRegister.
bool DrawGenSound(int32_t kind, int32_t subtype, GenRandom& rng, Patch& patch);

// Fills patch with a sound of the kind (outside 0..5: Bass), level-matched: the first audible
// attempt of at most eight, else the eighth. Same kind, seed and LastGenSubtype, same Patch bit
// for bit. [any-thread] the GEN worker: renders several seconds of audio offline. A cancel
// flag that turns true ends it within one audition block, the patch then unfinished.
void GeneratePatch(int32_t kind, uint64_t seed, Patch& patch,
                   const std::atomic<bool>* cancel = nullptr);

}  // namespace ostrel
