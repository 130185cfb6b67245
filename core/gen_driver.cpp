// GEN's request, worker and hand-back, and the numbering in "gen.cfg".
#include "core/gen_driver.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>

#include "core/control_tags.h"
#include "core/ostrel.h"
#include "core/params.h"
#include "core/settings.h"
#include "generator/generate_patch.h"
#include "platform/os/files.h"
#include "platform/os/steady_clock.h"

namespace ostrel {

// Takes one sound generation from the request to applied parameters. RequestGeneration claims
// GenState by moving it from 0 to 1 and starts the worker; the worker stores its patch and sets 2,
// and FinishGeneration at a later idle tick joins the thread, numbers the sound, sets the
// parameters and returns the state to 0. A worker that fails with a standard exception sets 0
// itself, so no hand-back follows. GenResult belongs to the worker in state 1 and to the UI thread
// in state 2.
std::atomic<uint64_t> GenRequestCount{0};

namespace {

constexpr uint64_t kSeedSpacing = 0x9E3779B97F4A7C15ull;
constexpr int32_t kMaxGenCounter = 999;
constexpr size_t kMaxGenConfigBytes = 256;

}  // namespace

std::thread StartGenWorkerThread(std::unique_ptr<GenJob> job) {
  return std::thread(GenWorkerThread, std::move(job));
}

// [any-thread] the GEN worker's own thread.
void GenWorkerThread(std::unique_ptr<GenJob> job) {
  Ostrel& plug = *job->plug;
  try {
    Patch patch;
    PatchDefaults(patch);
    GeneratePatch(plug.GenRequestKind, job->seed, patch, &plug.GenCancel);
    plug.GenResult = patch;
    // The release pairs with the acquire load in FinishGeneration, so a tick that sees 2 also sees
    // the whole GenResult. The patch must therefore be stored before this line.
    plug.GenState.store(2, std::memory_order_release);
  } catch (const std::exception&) {
    // Out of memory for the audition: no result; the next press joins this thread and retries.
    plug.GenState.store(0, std::memory_order_release);
  }
}

// [ui-thread]
bool Ostrel::RequestGeneration(int dataSize, const void* data) {
  if (data == nullptr || dataSize < 4) return false;
  int32_t expected = 0;
  if (!GenState.compare_exchange_strong(expected, 1)) return true;  // running or ready
  // A worker that failed has set state 0 but its thread is still joinable, and assigning over a
  // joinable std::thread terminates the process.
  if (GenWorker.joinable()) GenWorker.join();
  const uint64_t count = GenRequestCount.fetch_add(1) + 1;
  // The product wraps modulo 2^64 and is formed before the XOR. The count keeps seeds different
  // even when two requests get the same clock reading.
  const uint64_t seed =
      count * kSeedSpacing ^ static_cast<uint64_t>(iplug::SteadyClockNanoseconds());
  int32_t kind = 0;
  std::memcpy(&kind, data, sizeof kind);
  // An out-of-range kind is clamped, so -3 becomes 0. FinishGeneration later indexes the counters
  // with this value.
  GenRequestKind = std::clamp(kind, 0, kGenKindCount - 1);
  try {
    GenWorker = StartGenWorker(std::make_unique<GenJob>(GenJob{this, seed}));
  } catch (const std::exception&) {
    // No thread (or no memory for the job): nothing runs, so the next press may try again.
    GenState.store(0);
  }
  return true;
}

// [ui-thread], first thing at every idle tick.
void Ostrel::FinishGeneration() {
  if (GenState.load(std::memory_order_acquire) != 2) return;
  if (GenWorker.joinable()) GenWorker.join();
  const Patch result = GenResult;
  const int32_t kind = GenRequestKind;

  GenCounters counters = ReadGenCounters();
  counters[kind] = NextGenCounter(counters[kind]);
  WriteGenCounters(counters);
  const std::string name = GenSoundName(kind, counters[kind]);

  PushUndoSnapshot();
  PatchToParams(*this, result);
  LastEditedParam = -1;
  PresetName = name;
  if (EditorIsOpen()) {
    SendControlMessage(TagPresetField, MsgPresetName, static_cast<int>(name.size() + 1),
                       name.c_str());
  }
  GenState.exchange(0);
}

GenCounters ReadGenCounters() {
  GenCounters counters{};
  const std::string path = DocumentPath("gen.cfg");
  if (path.empty()) return counters;
  std::FILE* file = iplug::OpenFileUtf8(path.c_str(), "rb");
  if (file == nullptr) return counters;
  char text[kMaxGenConfigBytes + 1];
  const size_t size = std::fread(text, 1, kMaxGenConfigBytes, file);
  std::fclose(file);
  text[size] = '\0';
  int64_t values[kGenKindCount] = {};
  const int n = ReadIntegers(text, values, kGenKindCount);
  for (int i = 0; i < n; ++i) {
    // The range is tested in 64 bits, before the cast could change the number.
    const bool usable = values[i] >= 0 && values[i] <= std::numeric_limits<int32_t>::max();
    counters[i] = usable ? static_cast<int32_t>(values[i]) : 0;
  }
  return counters;
}

void WriteGenCounters(const GenCounters& counters) {
  const std::string path = DocumentPath("gen.cfg");
  if (path.empty()) return;
  CreateDocumentsFolder();
  std::string text;
  char number[16];
  for (int32_t counter : counters) {
    std::snprintf(number, sizeof number, "%d ", counter);
    text += number;
  }
  // Replaced, never written through: a link planted under the name is replaced, not followed.
  iplug::ReplaceFileUtf8(path.c_str(), text.data(), static_cast<int64_t>(text.size()));
}

int32_t NextGenCounter(int32_t counter) {
  // From 0 the result is 1 and from 998 it is 999; 999 % 999 is 0, which gives 1 again.
  return counter % kMaxGenCounter + 1;
}

std::string GenSoundName(int32_t kind, int32_t counter) {
  std::string stem = GenKindName(kind);
  for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  char name[64];
  std::snprintf(name, sizeof name, "%s-%03d", stem.c_str(), counter);
  return name;
}

}  // namespace ostrel
