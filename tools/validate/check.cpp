// The tally, the loaded instance and the sample checks every check uses.
#include "tools/validate/check.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace ostrel::validate {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Failure texts and named counts gather here and end as one report line, and a plug-in bundle
// becomes a running instance for the checks to use. Loading goes module first, then an instance
// made from it, then optional set-up, with a failing step recorded in the tally as a problem.
// Teardown runs the other way. The sample scans and the hostile values hold no link to an
// instance. Counts are found by a linear search, so they print in the order they were first added.
void Tally::Add(const std::string& name, int64_t amount) {
  for (auto& [key, value] : counts_) {
    if (key == name) {
      value += amount;
      return;
    }
  }
  counts_.emplace_back(name, amount);
}

int64_t Tally::Get(const std::string& name) const {
  for (const auto& [key, value] : counts_)
    if (key == name) return value;
  return 0;
}

void Tally::Fail(const std::string& what) {
  // Only the text is dropped after the third failure; the total still grows, so five failures
  // print as "5 problems:" followed by three texts.
  if (problems_.size() < 3) problems_.push_back(what);
  ++failures_;
}

std::string Tally::Line(const std::string& check) const {
  // A skip reason wins over counts and failures alike.
  if (Skipped()) return "SKIP " + check + ": " + skipped_;
  std::string line = (Failed() ? "FAIL " : "PASS ") + check + ":";
  if (counts_.empty() && notes_.empty()) line.pop_back();
  for (size_t i = 0; i < counts_.size(); ++i)
    line += (i == 0 ? " " : ", ") + std::to_string(counts_[i].second) + " " + counts_[i].first;
  for (const std::string& note : notes_) line += ", " + note;
  if (Failed()) {
    line += (counts_.empty() && notes_.empty() ? ": " : "; ") + std::to_string(failures_) +
            (failures_ == 1 ? " problem: " : " problems: ");
    for (size_t i = 0; i < problems_.size(); ++i) line += (i == 0 ? "" : " | ") + problems_[i];
  }
  return line;
}

bool Loaded::Load(const Options& options, Tally& tally, double rate, int block) {
  std::string error;
  module = host::HostModule::Load(options.bundle, error);
  if (!module) {
    tally.Fail(error);
    return false;
  }
  inst = NewInstance(tally);
  if (inst == nullptr) return false;
  // A rate of zero or less leaves the instance made but not set up, for callers that prepare it
  // themselves.
  if (rate > 0.0 && !inst->Prepare(rate, block, true)) {
    tally.Fail("set-up failed");
    return false;
  }
  return true;
}

StereoBlock::StereoBlock(int frames, IParameterChanges* changes, IEventList* events)
    : left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames)) {
  // The bus points at this object's own buffers and the process data at its bus, so the object
  // must stay in place while a block uses it. The changes and events are only pointed to and must
  // outlive the call.
  channels[0] = left.data();
  channels[1] = right.data();
  bus.numChannels = 2;
  bus.channelBuffers64 = channels;
  data.processMode = kRealtime;
  data.symbolicSampleSize = kSample64;
  data.numSamples = frames;
  data.numOutputs = 1;
  data.outputs = &bus;
  data.inputParameterChanges = changes;
  data.inputEvents = events;
}

std::unique_ptr<host::HostInstance> Loaded::NewInstance(Tally& tally) const {
  std::string error;
  auto made = host::HostInstance::CreateFirstAudio(*module, error);
  if (!made) tally.Fail(error);
  return made;
}

Loaded::~Loaded() {
  // The instance runs code that lives in the module, so it has to go before the module is
  // unloaded.
  inst.reset();
  module.reset();
}

const std::vector<double>& HostileValues() {
  // The two nextafter values lie one step outside the range, just above 1 and just below 0, where
  // a rough range test would miss them.
  static const std::vector<double> values = {
      std::numeric_limits<double>::quiet_NaN(),
      -std::numeric_limits<double>::quiet_NaN(),
      std::numeric_limits<double>::infinity(),
      -std::numeric_limits<double>::infinity(),
      -1.0,
      2.0,
      DBL_MAX,
      -DBL_MAX,
      DBL_MIN,
      4.9e-324,  // the smallest denormal
      -0.0,
      0.0,
      1.0,
      std::nextafter(1.0, 2.0),
      std::nextafter(0.0, -1.0),
      0.5,
      0.9999999999999999,
  };
  return values;
}

// Counts add up over calls, so scanning left then right gives one total for both channels. Zero is
// not counted as denormal.
void SampleFaults::Scan(const double* samples, int n) {
  for (int i = 0; i < n; ++i) {
    const double v = samples[i];
    if (!std::isfinite(v))
      ++nonFinite;
    else if (v != 0.0 && std::fabs(v) < DBL_MIN)
      ++denormal;
  }
}

// The limit here is the float one: 1e-40 is a normal double but a denormal float.
void SampleFaults::Scan(const float* samples, int n) {
  for (int i = 0; i < n; ++i) {
    const float v = samples[i];
    if (!std::isfinite(v))
      ++nonFinite;
    else if (v != 0.0f && std::fabs(v) < FLT_MIN)
      ++denormal;
  }
}

// Ids come in index order, and an index whose info call fails is left out.
std::vector<ParamID> ParamIds(host::HostInstance& inst) {
  std::vector<ParamID> ids;
  IEditController* controller = inst.Controller();
  for (int32 i = 0; i < controller->getParameterCount(); ++i) {
    ParameterInfo info{};
    if (controller->getParameterInfo(i, info) == kResultOk) ids.push_back(info.id);
  }
  return ids;
}

}  // namespace ostrel::validate
