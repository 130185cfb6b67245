// The audio thread's calls inside process(): counted by the preloaded probe over automated
// blocks, after a positive control that proves the probe counts.
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "core/params.h"
#include "tools/validate/audio_thread_probe.h"
#include "tools/validate/check.h"

namespace ostrel::validate {

using namespace Steinberg;
using namespace Steinberg::Vst;

#if !defined(__SANITIZE_ADDRESS__)
namespace {

struct Probe {
  OstrelProbeArmFn arm = nullptr;
  OstrelProbeCountsFn counts = nullptr;
  bool Find() {
    void* a = dlsym(RTLD_DEFAULT, kProbeArmSymbol);
    void* c = dlsym(RTLD_DEFAULT, kProbeCountsSymbol);
    arm = reinterpret_cast<OstrelProbeArmFn>(a);
    counts = reinterpret_cast<OstrelProbeCountsFn>(c);
    return arm != nullptr && counts != nullptr;
  }
};

// Calls each kind the probe must see once, armed: a heap call, a lock, a system call.
__attribute__((noinline)) void PositiveControl(const Probe& probe) {
  static pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  probe.arm(1);
  void* volatile p = std::malloc(64);
  std::free(p);
  pthread_mutex_lock(&mutex);
  pthread_mutex_unlock(&mutex);
  close(-1);
  probe.arm(0);
}

}  // namespace
#endif

#if defined(__SANITIZE_ADDRESS__)
void CheckAudioThread(const Options&, Tally& tally) {
  tally.Skip(
      "a sanitized build brings its own allocator, which the probe cannot stand in front of; "
      "the release tree's validate runs this check");
}
#else
void CheckAudioThread(const Options& options, Tally& tally) {
  Probe probe;
  if (!probe.Find()) {
    tally.Fail("the probe is not preloaded (LD_PRELOAD of libostrel_audioprobe.so)");
    return;
  }
  probe.counts(1);
  PositiveControl(probe);
  const OstrelProbeCounts control = probe.counts(1);
  tally.Add("control heap calls", static_cast<int64_t>(control.heapCalls));
  tally.Add("control locks", static_cast<int64_t>(control.lockCalls));
  tally.Add("control system calls", static_cast<int64_t>(control.systemCalls));
  if (control.heapCalls < 2 || control.lockCalls < 1 || control.systemCalls < 1) {
    tally.Fail("the positive control was not counted: the probe is blind");
    return;
  }

  constexpr int kBlock = 256;
  Loaded loaded;
  if (!loaded.Load(options, tally, 48000.0, kBlock)) return;
  host::HostInstance& inst = *loaded.inst;
  // And inside the module: a state save allocates its chunk there.
  host::MemoryStream saved;
  probe.arm(1);
  inst.Component()->getState(&saved);
  probe.arm(0);
  const OstrelProbeCounts module = probe.counts(1);
  tally.Add("control heap calls in the module", static_cast<int64_t>(module.heapCalls));
  if (module.heapCalls == 0) {
    tally.Fail("the module's own allocations were not counted: the probe is blind to it");
    return;
  }
  Random random(options.seed + 3);
  const std::vector<ParamID> ids = ParamIds(inst);
  // The host's objects are filled before the block and read inside it; the queues keep their
  // room, so filling them allocates only outside process().
  host::ParameterChanges& changes = inst.NextChanges();
  host::EventList& events = inst.NextEvents();
  StereoBlock block(kBlock, &changes, &events);

  const int blocks = options.Count(2000, 20000);
  OstrelProbeCounts inside{};
  for (int b = 0; b < blocks; ++b) {
    // Automation of every parameter, several points each, notes, bend and wheel.
    for (int k = 0; k < 12; ++k) {
      const ParamID id =
          ids[static_cast<size_t>(Between(random, 0, static_cast<int>(ids.size()) - 1))];
      const double value =
          id == kPowerOff ? (Between(random, 0, 30) == 0 ? 1.0 : 0.0) : Unit(random);
      changes.Add(id, Between(random, 0, kBlock - 1), value);
    }
    if (b % 16 == 0) {
      Event on = host::MakeNoteOn(Between(random, 0, kBlock - 1), Between(random, 30, 90), 0.8f);
      events.addEvent(on);
    }
    if (b % 16 == 9) {
      Event off = host::MakeNoteOff(Between(random, 0, kBlock - 1), Between(random, 30, 90));
      events.addEvent(off);
    }
    probe.counts(1);
    probe.arm(1);
    inst.Processor()->process(block.data);
    probe.arm(0);
    const OstrelProbeCounts seen = probe.counts(1);
    inside.heapCalls += seen.heapCalls;
    inside.lockCalls += seen.lockCalls;
    inside.systemCalls += seen.systemCalls;
    changes.Clear();
    events.Clear();
    tally.Add("automated blocks");
  }
  tally.Add("heap calls", static_cast<int64_t>(inside.heapCalls));
  tally.Add("locks", static_cast<int64_t>(inside.lockCalls));
  tally.Add("system calls", static_cast<int64_t>(inside.systemCalls));
  if (inside.heapCalls + inside.lockCalls + inside.systemCalls > 0)
    tally.Fail("process() called into the heap, a lock or the system");
}
#endif

}  // namespace ostrel::validate
