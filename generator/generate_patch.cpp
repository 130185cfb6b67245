// GeneratePatch: one seeded sequence through every attempt of one generation.
#include "generator/generate_patch.h"

#include "generator/audition.h"

namespace ostrel {

std::array<std::atomic<int32_t>, kGenKindCount> LastGenSubtype = {-1, -1, -1, -1, -1, -1};

int32_t ValidGenKind(int32_t kind) {
  return (kind < 0 || kind >= kGenKindCount) ? 0 : kind;
}

GenRandom SeedGenRandom(int32_t kind, uint64_t seed) {
  GenRandom rng;
  rng.state = seed * 0x2545F4914F6CDD1Dull + static_cast<uint64_t>(kind) + 1u;
  // xorshift stays at zero forever.
  if (rng.state == 0) rng.state = 0x9E3779B97F4A7C15ull;
  return rng;
}

int32_t DrawGenSubtype(int32_t kind, int32_t lastSubtype, GenRandom& rng) {
  uint32_t n = static_cast<uint32_t>(GenSubtypeCount(kind));
  int32_t subtype = static_cast<int32_t>(rng.Pick(n));
  if (subtype == lastSubtype) {
    // A step of 1..n-1 from the repeated one.
    subtype = static_cast<int32_t>((static_cast<uint32_t>(subtype) + 1u + rng.Pick(n - 1)) % n);
  }
  return subtype;
}

bool DrawGenSound(int32_t kind, int32_t subtype, GenRandom& rng, Patch& patch) {
  PatchDefaults(patch);
  patch.drift = 0.25 + 0.25 * rng.NextUnit();
  return RunKindRecipe(kind, subtype, rng, patch);
}

void GeneratePatch(int32_t kind, uint64_t seed, Patch& patch, const std::atomic<bool>* cancel) {
  kind = ValidGenKind(kind);
  GenRandom rng = SeedGenRandom(kind, seed);
  for (int attempt = 0; attempt < kMaxGenAttempts; ++attempt) {
    int32_t subtype =
        DrawGenSubtype(kind, LastGenSubtype[kind].load(std::memory_order_relaxed), rng);
    bool lowRegister = DrawGenSound(kind, subtype, rng, patch);
    if (NormalizePatchLevel(patch, lowRegister, cancel)) {
      LastGenSubtype[kind].store(subtype, std::memory_order_relaxed);
      return;
    }
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return;
  }
  // None audible: the eighth attempt stands, with the level its normalisation left.
}

}  // namespace ostrel
