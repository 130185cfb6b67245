// What every validation check shares: its options, its tally of counts and problems, a loaded
// instance, the hostile values and the sample checks.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tools/host/plugin_host.h"

namespace ostrel::validate {

struct Options {
  std::string bundle;
  bool longForm = false;
  uint32_t seed = 1982;
  // The files check: the case a child runs (-1: the parent, which runs every case in a child).
  int fileCase = -1;
  // Short and long sizes of one count.
  int Count(int shortCount, int longCount) const { return longForm ? longCount : shortCount; }
};

// One check's outcome: its counts as "name value" pairs, its problems (the first few kept).
class Tally {
 public:
  void Add(const std::string& name, int64_t amount = 1);
  int64_t Get(const std::string& name) const;
  // A failure: counted, and its text kept when it is among the first three.
  void Fail(const std::string& what);
  void Skip(const std::string& why) { skipped_ = why; }
  // A figure that is no count (a speed, say), shown after the counts.
  void Note(const std::string& text) { notes_.push_back(text); }
  bool Failed() const { return failures_ > 0; }
  bool Skipped() const { return !skipped_.empty(); }
  // "PASS name: 30000 states, ..." / "FAIL name: ...; 2 problems: ..." / "SKIP name: why".
  std::string Line(const std::string& check) const;

 private:
  std::vector<std::pair<std::string, int64_t>> counts_;
  std::vector<std::string> problems_;
  std::vector<std::string> notes_;
  int64_t failures_ = 0;
  std::string skipped_;
};

// A loaded module with one instance made from its first audio class.
struct Loaded {
  std::unique_ptr<host::HostModule> module;
  std::unique_ptr<host::HostInstance> inst;
  // False, with the reason in the tally, when the bundle cannot be loaded or instanced, or
  // (given a rate) the instance cannot be set up for 64-bit blocks of at most `block` frames.
  bool Load(const Options& options, Tally& tally, double rate = 0.0, int block = 512);
  std::unique_ptr<host::HostInstance> NewInstance(Tally& tally) const;
  ~Loaded();
};

// One 64-bit stereo block for process(), with the host's parameter changes and events.
struct StereoBlock {
  StereoBlock(int frames, Steinberg::Vst::IParameterChanges* changes,
              Steinberg::Vst::IEventList* events);
  StereoBlock(const StereoBlock&) = delete;
  StereoBlock& operator=(const StereoBlock&) = delete;
  std::vector<double> left, right;
  double* channels[2];
  Steinberg::Vst::AudioBusBuffers bus;
  Steinberg::Vst::ProcessData data;
};

// A host-side object that offers no further interface and is owned by the host.
template <typename Interface>
class HostSide : public Interface {
 public:
  Steinberg::tresult queryInterface(const Steinberg::TUID, void** obj) override {
    if (obj != nullptr) *obj = nullptr;
    return Steinberg::kNoInterface;
  }
  Steinberg::uint32 addRef() override { return 1; }
  Steinberg::uint32 release() override { return 1; }
};

// Normalised values no host should send, and a few it should.
const std::vector<double>& HostileValues();

// Samples that are not finite, and finite non-zero ones below the smallest normal double.
struct SampleFaults {
  int64_t nonFinite = 0;
  int64_t denormal = 0;
  void Scan(const double* samples, int n);
  void Scan(const float* samples, int n);
};

// Every parameter id the instance's controller lists.
std::vector<Steinberg::Vst::ParamID> ParamIds(host::HostInstance& inst);

using Random = std::mt19937;
inline double Unit(Random& random) {
  return std::uniform_real_distribution<double>(0.0, 1.0)(random);
}
inline int Between(Random& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

// The checks, each in its own file.
void CheckInstances(const Options&, Tally&);
void CheckInitTerminate(const Options&, Tally&);
void CheckReloads(const Options&, Tally&);
void CheckStates(const Options&, Tally&);
void CheckParameters(const Options&, Tally&);
void CheckQueues(const Options&, Tally&);
void CheckStrings(const Options&, Tally&);
void CheckProcessing(const Options&, Tally&);
void CheckLongRender(const Options&, Tally&);
void CheckFiles(const Options&, Tally&);
void CheckEditor(const Options&, Tally&);
void CheckAudioThread(const Options&, Tally&);

}  // namespace ostrel::validate
