// The fixed records' stored levels come out of the level normalisation to the 0.001. This guards
// the engine and the audition: any change to what they render shows here.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "core/params.h"
#include "generator/audition.h"
#include "presets/factory_presets.h"

namespace ostrel {
namespace {

struct LevelCase {
  int index;
  std::vector<bool> registers;  // LowRegister values that must all reproduce the level
};

TEST(FactoryLevels, FixedRecordsReproduceTheirVolume) {
  const LevelCase cases[] = {
      {1, {true}},         {16, {true}},        {19, {false}},  {29, {false}},
      {43, {false, true}}, {71, {false}},       {72, {true}},   {82, {false}},
      {90, {true}},        {98, {false, true}}, {200, {false}},
  };
  int count = 0;
  const FactoryPreset* bank = FactoryPresets(count);
  struct Run {
    int index;
    bool lowRegister;
    double stored = -1.0;
    double computed = -1.0;
    bool audible = false;
  };
  std::vector<Run> runs;
  for (const LevelCase& c : cases)
    for (bool low : c.registers) runs.push_back({c.index, low});
  // One normalisation is up to nine auditions: run them side by side.
  std::vector<std::thread> threads;
  for (Run& run : runs) {
    threads.emplace_back([&run, bank] {
      const FactoryPreset& preset = bank[run.index];
      ASSERT_FALSE(preset.values.empty());
      run.stored = preset.values.back().value;
      Patch patch = FactoryPresetPatch(preset);
      patch.volume = 0.123;  // never read: the passes start from 0.7
      run.audible = NormalizePatchLevel(patch, run.lowRegister);
      run.computed = patch.volume;
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const Run& run : runs) {
    EXPECT_TRUE(run.audible) << bank[run.index].name;
    EXPECT_EQ(bank[run.index].values.back().param, kVolume);
    EXPECT_NEAR(run.computed, run.stored, 1e-9)
        << bank[run.index].name << " low register " << run.lowRegister;
  }
}

TEST(FactoryLevels, RegisterMattersForTheLowRecords) {
  // Auditioned an octave and more too high, a bass lands elsewhere: the table's choice counts.
  int count = 0;
  const FactoryPreset* bank = FactoryPresets(count);
  Patch patch = FactoryPresetPatch(bank[1]);
  ASSERT_TRUE(NormalizePatchLevel(patch, false));
  EXPECT_GT(std::abs(patch.volume - 0.652), 0.01);
}

}  // namespace
}  // namespace ostrel
