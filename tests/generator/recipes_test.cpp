// The GEN recipes against golden vectors from an independent implementation, and their ranges.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/params.h"
#include "engine/patch.h"
#include "generator/generate_patch.h"
#include "generator/kind_recipes.h"

namespace ostrel {
namespace {

struct GoldenField {
  const char* name;
  double value;
};

struct GoldenRow {
  uint64_t seed;
  int32_t kind;
  int32_t lastSubtype;
  int32_t subtype;
  double drift;
  bool lowRegister;
  uint64_t stateAfter;
  std::vector<GoldenField> fields;
};

// tools/gen_golden.py writes these rows.
const std::vector<GoldenRow> kGolden = {
#include "tests/generator/recipe_golden_table.inc"
};

int ParamNamed(const char* name) {
  for (int i = 0; i < ParamCount; ++i) {
    if (std::strcmp(GetParamInfo(i).name, name) == 0) return i;
  }
  return -1;
}

// Every parameter: the recipe's value where it wrote one, the drawn "Drift", else the default.
TEST(RecipeGolden, FirstAttemptMatchesTheIndependentImplementation) {
  ASSERT_GE(kGolden.size(), 60u);
  Patch defaults;
  PatchDefaults(defaults);
  for (const GoldenRow& row : kGolden) {
    SCOPED_TRACE("seed " + std::to_string(row.seed) + " kind " + std::to_string(row.kind) +
                 " last " + std::to_string(row.lastSubtype));
    std::vector<double> expected(ParamCount);
    for (int i = 0; i < ParamCount; ++i) expected[i] = PatchFieldValue(defaults, i);
    expected[kDrift] = row.drift;
    for (const GoldenField& field : row.fields) {
      int index = ParamNamed(field.name);
      ASSERT_GE(index, 0) << field.name;
      expected[index] = field.value;
    }

    GenRandom rng = SeedGenRandom(row.kind, row.seed);
    int32_t subtype = DrawGenSubtype(row.kind, row.lastSubtype, rng);
    ASSERT_EQ(subtype, row.subtype);
    Patch patch;
    bool lowRegister = DrawGenSound(row.kind, subtype, rng, patch);
    EXPECT_EQ(lowRegister, row.lowRegister);
    EXPECT_EQ(rng.state, row.stateAfter);
    for (int i = 0; i < ParamCount; ++i) {
      EXPECT_EQ(PatchFieldValue(patch, i), expected[i]) << GetParamInfo(i).name;
    }
  }
}

// Every sub-type of every kind, the re-draw onto each and a last sub-type that needs none.
TEST(RecipeGolden, TableCoversEverySubtypeAndTheRedraw) {
  for (int32_t kind = 0; kind < kGenKindCount; ++kind) {
    std::vector<bool> fresh(GenSubtypeCount(kind)), redrawn(GenSubtypeCount(kind));
    bool noRedraw = false;
    for (const GoldenRow& row : kGolden) {
      if (row.kind != kind) continue;
      if (row.lastSubtype < 0) {
        fresh[row.subtype] = true;
        continue;
      }
      GenRandom rng = SeedGenRandom(kind, row.seed);
      bool firstRepeats = DrawGenSubtype(kind, -1, rng) == row.lastSubtype;
      if (firstRepeats) redrawn[row.subtype] = true;
      noRedraw = noRedraw || !firstRepeats;
    }
    for (int32_t s = 0; s < GenSubtypeCount(kind); ++s) {
      EXPECT_TRUE(fresh[s]) << "kind " << kind << " sub-type " << s;
      EXPECT_TRUE(redrawn[s]) << "kind " << kind << " sub-type " << s;
    }
    EXPECT_TRUE(noRedraw) << "kind " << kind;
  }
}

// Worked from the definitions by hand: the seeded state, the sub-type, "Drift" and the first
// recipe draw of seed 1, Bass.
TEST(RecipeGolden, SeedOneBass) {
  GenRandom rng = SeedGenRandom(0, 1);
  EXPECT_EQ(rng.state, 0x2545F4914F6CDD1Eull);
  EXPECT_EQ(DrawGenSubtype(0, -1, rng), 1);
  Patch patch;
  DrawGenSound(0, 1, rng, patch);
  EXPECT_EQ(patch.drift, 0.40734508633613586);
  EXPECT_EQ(patch.vcaSustain, 0.9027332812547684);
}

TEST(GenSeed, ZeroStateIsReplaced) {
  // seed * 0x2545F4914F6CDD1D + 1 wraps to 0 for the inverse of the multiplier times -1.
  uint64_t inverse = 0x2545F4914F6CDD1Dull;
  for (int i = 0; i < 5; ++i) inverse *= 2 - 0x2545F4914F6CDD1Dull * inverse;
  uint64_t seed = (0 - 1ull) * inverse;
  EXPECT_EQ(SeedGenRandom(0, seed).state, 0x9E3779B97F4A7C15ull);
  EXPECT_EQ(ValidGenKind(-3), 0);
  EXPECT_EQ(ValidGenKind(9), 0);
}

TEST(GenSubtype, RedrawNeverRepeatsTheLastAccepted) {
  for (int32_t kind = 0; kind < kGenKindCount; ++kind) {
    for (int32_t last = 0; last < GenSubtypeCount(kind); ++last) {
      for (uint64_t seed = 1; seed < 400; ++seed) {
        GenRandom rng = SeedGenRandom(kind, seed);
        int32_t subtype = DrawGenSubtype(kind, last, rng);
        EXPECT_NE(subtype, last);
        EXPECT_GE(subtype, 0);
        EXPECT_LT(subtype, GenSubtypeCount(kind));
      }
    }
  }
}

bool SamePatch(const Patch& a, const Patch& b) {
  for (int i = 0; i < ParamCount; ++i) {
    if (PatchFieldValue(a, i) != PatchFieldValue(b, i)) return false;
  }
  return true;
}

// A sub-type past either end is the last one: the same values and the same draws.
TEST(Recipes, OutOfRangeSubtypeIsTheLast) {
  for (int32_t kind = 0; kind < kGenKindCount; ++kind) {
    int32_t last = GenSubtypeCount(kind) - 1;
    for (int32_t odd : {last + 1, -1, 1000, INT32_MIN}) {
      for (uint64_t seed = 1; seed < 20; ++seed) {
        GenRandom a = SeedGenRandom(kind, seed), b = a;
        Patch pa, pb;
        PatchDefaults(pa);
        PatchDefaults(pb);
        EXPECT_EQ(RunKindRecipe(kind, last, a, pa), RunKindRecipe(kind, odd, b, pb));
        EXPECT_EQ(a.state, b.state);
        EXPECT_TRUE(SamePatch(pa, pb)) << "kind " << kind << " sub-type " << odd;
      }
    }
  }
}

// Over many draws every written field stays in its parameter's range, "Volume" and 50..54
// keep their defaults, and the low register is the kind's.
TEST(Recipes, ValuesStayInRangeAndLeaveVolumeAndUnitAlone) {
  Patch defaults;
  PatchDefaults(defaults);
  for (int32_t kind = 0; kind < kGenKindCount; ++kind) {
    for (int32_t subtype = 0; subtype < GenSubtypeCount(kind); ++subtype) {
      for (uint64_t seed = 1; seed < 300; ++seed) {
        GenRandom rng = SeedGenRandom(kind, seed);
        Patch patch;
        bool low = DrawGenSound(kind, subtype, rng, patch);
        bool expectLow = kind == 0 || (kind == 4 && subtype == 1) || (kind == 5 && subtype == 2);
        ASSERT_EQ(low, expectLow) << kind << " " << subtype;
        for (int i = 0; i < ParamCount; ++i) {
          const ParamInfo& info = GetParamInfo(i);
          double v = PatchFieldValue(patch, i);
          ASSERT_GE(v, info.minValue) << info.name;
          ASSERT_LE(v, info.maxValue) << info.name;
          if (i == kVolume || i >= SoundParamCount) {
            ASSERT_EQ(v, PatchFieldValue(defaults, i)) << info.name;
          }
        }
        if (kind == 0 && subtype == 0 && patch.vco2Range == k8ft) {
          EXPECT_EQ(patch.vco2Detune, 0.0);
        }
        if (kind == 1 && subtype == 3) {
          EXPECT_GE(patch.glide, 0.45);
          EXPECT_LT(patch.glide, 0.65);
        }
        if (kind == 3 && subtype == 5) {
          EXPECT_EQ(patch.resonance, 1.0);
        }
      }
    }
  }
}

}  // namespace
}  // namespace ostrel

namespace ostrel {
namespace {

// GeneratePatch on the real audition: repeatable bit for bit, and the first result of a kind
// takes the first sub-type drawn.
TEST(GeneratePatch, SameSeedKindAndLastSubtypeGiveTheSamePatch) {
  const int32_t saved = LastGenSubtype[3].load();
  for (uint64_t seed : {5u, 77u}) {
    LastGenSubtype[3].store(-1);
    Patch a;
    GeneratePatch(3, seed, a);
    const int32_t accepted = LastGenSubtype[3].load();
    GenRandom rng = SeedGenRandom(3, seed);
    EXPECT_EQ(accepted, DrawGenSubtype(3, -1, rng));
    LastGenSubtype[3].store(-1);
    Patch b;
    GeneratePatch(3, seed, b);
    EXPECT_TRUE(SamePatch(a, b));
    EXPECT_EQ(LastGenSubtype[3].load(), accepted);
    // Another last sub-type gives another sequence.
    LastGenSubtype[3].store(accepted);
    Patch c;
    GeneratePatch(3, seed, c);
    EXPECT_NE(LastGenSubtype[3].load(), accepted);
  }
  LastGenSubtype[3].store(saved);
}

}  // namespace
}  // namespace ostrel
