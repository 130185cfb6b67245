// Instances, their set-up and tear-down, and the module itself, made and unmade many times.
#include <cmath>
#include <vector>

#include "tools/validate/check.h"

namespace ostrel::validate {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// One block with a note in it: kResultOk and finite output, else a problem.
void PlayOneBlock(host::HostInstance& inst, Tally& tally, const char* where) {
  std::vector<double> left(256), right(256);
  Event on = host::MakeNoteOn(0, 60, 0.8f);
  inst.NextEvents().addEvent(on);
  if (inst.Process(256, left.data(), right.data()) != kResultOk) {
    tally.Fail(std::string(where) + ": process failed");
    return;
  }
  SampleFaults faults;
  faults.Scan(left.data(), 256);
  faults.Scan(right.data(), 256);
  if (faults.nonFinite > 0) tally.Fail(std::string(where) + ": non-finite output");
  tally.Add("blocks");
}

}  // namespace

// Many instances alive at once, each set up and playing, then all released.
void CheckInstances(const Options& options, Tally& tally) {
  Loaded loaded;
  if (!loaded.Load(options, tally)) return;
  const int count = options.Count(20, 200);
  std::vector<std::unique_ptr<host::HostInstance>> all;
  for (int i = 0; i < count; ++i) {
    auto inst = loaded.NewInstance(tally);
    if (!inst) return;
    if (!inst->Prepare(i % 2 == 0 ? 48000.0 : 44100.0, 256, i % 3 != 0)) {
      tally.Fail("set-up of instance " + std::to_string(i) + " failed");
      continue;
    }
    all.push_back(std::move(inst));
    tally.Add("instances at once");
  }
  for (auto& inst : all) PlayOneBlock(*inst, tally, "instance among many");
  all.clear();
}

// Instances made, initialised, set up, activated, played and terminated in turn, and one
// instance's activation and set-up switched back and forth.
void CheckInitTerminate(const Options& options, Tally& tally) {
  Loaded loaded;
  if (!loaded.Load(options, tally)) return;
  const int cycles = options.Count(50, 500);
  for (int i = 0; i < cycles; ++i) {
    auto inst = loaded.NewInstance(tally);
    if (!inst) return;
    if (i % 2 == 0 && !inst->Prepare(48000.0, 128, true)) tally.Fail("set-up failed");
    if (i % 2 == 0) PlayOneBlock(*inst, tally, "short-lived instance");
    inst.reset();
    tally.Add("initialize/terminate cycles");
  }
  for (int i = 0; i < cycles; ++i) {
    const double rate = i % 3 == 0 ? 96000.0 : (i % 3 == 1 ? 44100.0 : 48000.0);
    if (!loaded.inst->Prepare(rate, 64 + (i % 5) * 100, i % 2 == 0, i % 4 == 0)) {
      tally.Fail("set-up " + std::to_string(i) + " failed");
      continue;
    }
    PlayOneBlock(*loaded.inst, tally, "re-activated instance");
    tally.Add("activate/set-up cycles");
  }
}

// The module loaded, used and unloaded again and again.
void CheckReloads(const Options& options, Tally& tally) {
  const int reloads = options.Count(10, 100);
  for (int i = 0; i < reloads; ++i) {
    Loaded loaded;
    if (!loaded.Load(options, tally)) return;
    if (i % 2 == 0) {
      if (loaded.inst->Prepare(48000.0, 256, true))
        PlayOneBlock(*loaded.inst, tally, "instance of a reloaded module");
      else
        tally.Fail("set-up after a reload failed");
    }
    tally.Add("module reloads");
  }
}

}  // namespace ostrel::validate
