// GEN on a real instance: requests, the worker, the hand-back at the idle tick, names and
// counters in "gen.cfg", undo, refused threads and closing mid-generation.
#include "core/gen_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <thread>

#include "generator/audition.h"
#include "generator/generate_patch.h"
#include "tests/messages/message_fixture.h"
#include "tests/support/gen_wait.h"

namespace ostrel::test {
namespace {

// Restores LastGenSubtype after each test, so tests see the module as freshly loaded.
class SavedSubtypes {
 public:
  SavedSubtypes() {
    for (int k = 0; k < kGenKindCount; ++k) {
      saved_[k] = LastGenSubtype[k].load();
      LastGenSubtype[k].store(-1);
    }
  }
  ~SavedSubtypes() {
    for (int k = 0; k < kGenKindCount; ++k) LastGenSubtype[k].store(saved_[k]);
  }

 private:
  int32_t saved_[kGenKindCount];
};

std::atomic<bool> gReleaseWorker{false};

// Starts the worker only once the test lets it go.
std::thread HeldStarter(std::unique_ptr<GenJob> job) {
  return std::thread([held = std::move(job)]() mutable {
    while (!gReleaseWorker.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    GenWorkerThread(std::move(held));
  });
}

// Starts the worker once its instance is being destroyed.
std::thread StartWhenCancelled(std::unique_ptr<GenJob> job) {
  return std::thread([held = std::move(job)]() mutable {
    while (!held->plug->GenCancel.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    GenWorkerThread(std::move(held));
  });
}

std::thread RefusingStarter(std::unique_ptr<GenJob>) {
  throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

class GenDriver : public MessageTest {
 protected:
  bool Request(int32_t kind) {
    return plug_->SendEditorMessage(MsgGenerate, -1, sizeof kind, &kind);
  }
  // Idle ticks until the result is applied (the worker takes well under a second).
  void TickUntilIdle(Ostrel& plug) {
    for (int i = 0; i < kMaxGenTicks && plug.GenState.load() != 0; ++i) {
      plug.TickIdle();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(plug.GenState.load(), 0);
  }
  void Generate(int32_t kind) {
    ASSERT_TRUE(Request(kind));
    TickUntilIdle(*plug_);
  }
  // A result handed back without a worker: the idle tick applies it as a worker's.
  void HandBack(int32_t kind) {
    PatchDefaults(plug_->GenResult);
    plug_->GenResult.cutoff = 0.123;
    plug_->GenRequestKind = kind;
    plug_->GenState.store(2);
    plug_->TickIdle();
    ASSERT_EQ(plug_->GenState.load(), 0);
  }
  std::string ConfigPath() { return DocumentPath("gen.cfg"); }
  void WriteConfig(const std::string& text) {
    CreateDocumentsFolder();
    std::ofstream(ConfigPath(), std::ios::binary) << text;
  }
  std::string ReadConfig() {
    std::ifstream in(ConfigPath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  SavedSubtypes subtypes_;
};

TEST_F(GenDriver, NamesAndCountersFollowGenCfg) {
  struct Case {
    const char* file;  // null: no file
    int32_t kind;
    const char* name;
    const char* after;
  };
  const Case cases[] = {
      {nullptr, 0, "bass-001", "1 0 0 0 0 0 "},
      {"", 0, "bass-001", "1 0 0 0 0 0 "},
      {"3 0 12 0 0 1 ", 2, "scream-013", "3 0 13 0 0 1 "},
      {"0 999 ", 1, "lead-001", "0 1 0 0 0 0 "},
      {"1000", 0, "bass-002", "2 0 0 0 0 0 "},
      {"4 x 9", 0, "bass-005", "5 0 0 0 0 0 "},
      {"junk", 5, "sovietwave-001", "0 0 0 0 0 1 "},
      {"-7 5", 0, "bass-001", "1 5 0 0 0 0 "},
      {"0 0 0 0 -3", 4, "coldwave-001", "0 0 0 0 1 0 "},
      {"99999999999 3", 0, "bass-001", "1 3 0 0 0 0 "},
      {"2147483647", 0, "bass-281", "281 0 0 0 0 0 "},
      {"1\n2\t3 4 5 6 7", 3, "weird-005", "1 2 3 5 5 6 "},
      {"0 0 0 0 0 119", 5, "sovietwave-120", "0 0 0 0 0 120 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file == nullptr ? "no file" : c.file);
    std::filesystem::remove(ConfigPath());
    if (c.file != nullptr) WriteConfig(c.file);
    const int before = field_->otherMessages;
    HandBack(c.kind);
    EXPECT_EQ(plug_->PresetName, c.name);
    EXPECT_EQ(ReadConfig(), c.after);
    EXPECT_EQ(field_->otherMessages, before + 1);  // the preset field got the name
  }
}

TEST_F(GenDriver, UnwritableGenCfgStillNamesTheSound) {
  std::filesystem::create_directories(ConfigPath());  // a folder where the file should be
  HandBack(1);
  EXPECT_EQ(plug_->PresetName, "lead-001");
  EXPECT_EQ(plug_->GetParam(kCutoff)->Value(), 0.123);
  EXPECT_TRUE(std::filesystem::is_directory(ConfigPath()));
  HandBack(1);
  EXPECT_EQ(plug_->PresetName, "lead-001");  // the numbering is not kept
}

TEST_F(GenDriver, ShortPayloadIsNotHandled) {
  const Values before = Current();
  int32_t kind = 0;
  EXPECT_FALSE(plug_->SendEditorMessage(MsgGenerate, -1, 3, &kind));
  EXPECT_FALSE(plug_->SendEditorMessage(MsgGenerate, -1, 4, nullptr));
  EXPECT_EQ(plug_->GenState.load(), 0);
  EXPECT_FALSE(plug_->GenWorker.joinable());
  plug_->TickIdle();
  EXPECT_EQ(Current(), before);
}

TEST_F(GenDriver, KindsOutsideTheMenuAreClamped) {
  const struct {
    int32_t kind;
    const char* name;
  } cases[] = {{-3, "bass-001"}, {9, "sovietwave-001"}};
  for (const auto& c : cases) {
    Generate(c.kind);
    EXPECT_EQ(plug_->PresetName, c.name);
  }
}

TEST_F(GenDriver, ResultIsOneUndoStepAndLeavesTheUnitSettings) {
  MoveUnitSettings();
  Set(kCutoff, 0.9);
  const Values before = Current();
  const size_t steps = UndoSteps();
  Generate(0);
  const Values after = Current();
  EXPECT_EQ(UndoSteps(), steps + 1);
  EXPECT_EQ(plug_->LastEditedParam, -1);
  EXPECT_NE(after, before);
  for (int i = SoundParamCount; i < ParamCount; ++i) EXPECT_EQ(after[i], before[i]) << i;
  // The applied sound is the worker's result, and its level is the normalisation's.
  // From the sound parameters alone: the audition plays the unit settings at their defaults.
  Patch applied;
  ParamsToPatch(plug_->Params().data(), applied);
  const Patch defaults;
  applied.powerOff = defaults.powerOff;
  applied.driftRange = defaults.driftRange;
  applied.warmUp = defaults.warmUp;
  applied.uncalibrated = defaults.uncalibrated;
  applied.unit = defaults.unit;
  Patch renormalised = applied;
  ASSERT_TRUE(NormalizePatchLevel(renormalised, true));
  EXPECT_EQ(renormalised.volume, applied.volume);
  ASSERT_TRUE(plug_->SendEditorMessage(MsgUndo, -1, 0, nullptr));
  EXPECT_EQ(Current(), before);
}

TEST_F(GenDriver, PressWhileRunningOrReadyIsIgnored) {
  gReleaseWorker.store(false);
  plug_->StartGenWorker = HeldStarter;
  const uint64_t count = GenRequestCount.load();
  ASSERT_TRUE(Request(0));
  EXPECT_EQ(plug_->GenState.load(), 1);
  EXPECT_TRUE(Request(2));  // running: ignored, still handled
  EXPECT_EQ(plug_->GenRequestKind, 0);
  gReleaseWorker.store(true);
  while (plug_->GenState.load() != 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(Request(3));  // ready: ignored
  EXPECT_EQ(GenRequestCount.load(), count + 1);
  TickUntilIdle(*plug_);
  EXPECT_EQ(plug_->PresetName, "bass-001");
}

TEST_F(GenDriver, RefusedWorkerLeavesTheInstanceIdle) {
  const Values before = Current();
  plug_->StartGenWorker = RefusingStarter;
  EXPECT_TRUE(Request(1));
  EXPECT_EQ(plug_->GenState.load(), 0);
  EXPECT_FALSE(plug_->GenWorker.joinable());
  plug_->TickIdle();
  EXPECT_EQ(Current(), before);
  EXPECT_EQ(plug_->PresetName, "");
  plug_->StartGenWorker = StartGenWorkerThread;  // the next press works
  Generate(1);
  EXPECT_EQ(plug_->PresetName, "lead-001");
}

TEST_F(GenDriver, TheNextResultOfAKindChangesItsSubtype) {
  Generate(4);
  const int32_t first = LastGenSubtype[4].load();
  ASSERT_GE(first, 0);
  // Another instance's result of the kind, then this one's again.
  auto other = std::unique_ptr<Ostrel, ReleasePlug>(new Ostrel());
  int32_t kind = 4;
  ASSERT_TRUE(other->SendEditorMessage(MsgGenerate, -1, sizeof kind, &kind));
  TickUntilIdle(*other);
  const int32_t second = LastGenSubtype[4].load();
  EXPECT_NE(second, first);
  EXPECT_EQ(other->PresetName, "coldwave-002");
  Generate(4);
  EXPECT_NE(LastGenSubtype[4].load(), second);
  EXPECT_EQ(plug_->PresetName, "coldwave-003");
}

TEST_F(GenDriver, TwoInstancesGenerateAtOnce) {
  auto other = std::unique_ptr<Ostrel, ReleasePlug>(new Ostrel());
  int32_t bass = 0;
  int32_t lead = 1;
  ASSERT_TRUE(plug_->SendEditorMessage(MsgGenerate, -1, 4, &bass));
  ASSERT_TRUE(other->SendEditorMessage(MsgGenerate, -1, 4, &lead));
  ASSERT_TRUE(plug_->GenState.load() != 0 && other->GenState.load() != 0);
  for (int i = 0; i < kMaxGenTicks && (plug_->GenState.load() != 0 || other->GenState.load() != 0);
       ++i) {
    plug_->TickIdle();
    other->TickIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(plug_->PresetName, "bass-001");
  EXPECT_EQ(other->PresetName, "lead-001");
  EXPECT_EQ(ReadConfig(), "1 1 0 0 0 0 ");
}

TEST_F(GenDriver, ClosingMidGenerationAppliesNothing) {
  // The worker starts only once the destructor has raised the flag: it renders no block.
  {
    auto doomed = std::unique_ptr<Ostrel, ReleasePlug>(new Ostrel());
    doomed->StartGenWorker = StartWhenCancelled;
    int32_t kind = 2;
    ASSERT_TRUE(doomed->SendEditorMessage(MsgGenerate, -1, 4, &kind));
  }
  EXPECT_EQ(LastGenSubtype[2].load(), -1);
  // Closed while the worker renders.
  {
    auto doomed = std::unique_ptr<Ostrel, ReleasePlug>(new Ostrel());
    int32_t kind = 2;
    ASSERT_TRUE(doomed->SendEditorMessage(MsgGenerate, -1, 4, &kind));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(std::filesystem::exists(ConfigPath()));
}

}  // namespace
}  // namespace ostrel::test
