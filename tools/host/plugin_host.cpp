// The test host: module loading and instance driving.
#include "tools/host/plugin_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ostrel::host {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Turns a plug-in factory into a running instance and pushes audio blocks through it. Creation
// gathers three interfaces of one object as raw pointers, each with its own reference, and the
// destructor gives back whichever were obtained, even when creation stops halfway. Prepare comes
// before Process, because it sizes the buffers and sets the sample format and block limit that
// Process works with. Events and parameter points queued on the instance reach the plug-in in one
// Process call and are then dropped. State travels through in-memory streams, and a separate
// writer puts two channels into a WAV file.
PFactoryInfo HostModule::FactoryInfo() const {
  PFactoryInfo info{};
  factory_->getFactoryInfo(&info);
  return info;
}

// The richer record is tried class by class, so one failing getClassInfo2 costs only that class
// its extra fields. A class that fails both calls is left out, so positions in the result can
// differ from factory indices.
std::vector<PClassInfo2> HostModule::Classes() const {
  std::vector<PClassInfo2> classes;
  IPluginFactory2* f2 = QueryInterfaceOf<IPluginFactory2>(factory_);
  for (int32 i = 0; i < factory_->countClasses(); ++i) {
    PClassInfo2 info{};
    if (f2 != nullptr && f2->getClassInfo2(i, &info) == kResultOk) {
      classes.push_back(info);
      continue;
    }
    PClassInfo basic{};
    if (factory_->getClassInfo(i, &basic) != kResultOk) continue;
    std::memcpy(info.cid, basic.cid, sizeof info.cid);
    info.cardinality = basic.cardinality;
    std::memcpy(info.category, basic.category, sizeof info.category);
    std::memcpy(info.name, basic.name, sizeof info.name);
    classes.push_back(info);
  }
  // Gives back the reference that the interface query added; factory_ keeps its own.
  if (f2 != nullptr) f2->release();
  return classes;
}

// The comparison is bounded by the field size, so it stays inside a category without a terminator,
// yet it is still an exact match: a longer category with the same beginning differs at the
// terminator. `info` is written only on success.
bool HostModule::FirstAudioClass(PClassInfo2& info) const {
  for (const PClassInfo2& c : Classes())
    if (std::strncmp(c.category, "Audio Module Class", sizeof c.category) == 0) {
      info = c;
      return true;
    }
  return false;
}

std::unique_ptr<HostInstance> HostInstance::CreateFirstAudio(const HostModule& module,
                                                             std::string& error, bool groupEdits) {
  PClassInfo2 cls{};
  if (!module.FirstAudioClass(cls)) {
    error = "no audio module class";
    return nullptr;
  }
  return Create(module, cls.cid, error, groupEdits);
}

std::unique_ptr<HostInstance> HostInstance::Create(const HostModule& module, const TUID cid,
                                                   std::string& error, bool groupEdits) {
  return Create(module.Factory(), cid, error, groupEdits);
}

// Both other creation paths end here. `error` is set only on failure, and each early return
// destroys `inst`, whose destructor tests every pointer before using it.
std::unique_ptr<HostInstance> HostInstance::Create(IPluginFactory* factory, const TUID cid,
                                                   std::string& error, bool groupEdits) {
  std::unique_ptr<HostInstance> inst(new HostInstance());
  // Set before the plug-in object exists, so its first query of the handler already gets the
  // chosen answer.
  inst->handler_.OfferGroupEdits(groupEdits);
  void* obj = nullptr;
  if (factory == nullptr ||
      factory->createInstance(cid, IComponent::iid.bytes, &obj) != kResultOk || obj == nullptr) {
    error = "createInstance(IComponent) failed";
    return nullptr;
  }
  inst->component_ = static_cast<IComponent*>(obj);
  // HostApplication implements two interfaces, so the cast names which base is passed as the host
  // context.
  if (inst->component_->initialize(static_cast<IHostApplication*>(&inst->app_)) != kResultOk) {
    error = "initialize failed";
    return nullptr;
  }
  inst->processor_ = QueryInterfaceOf<IAudioProcessor>(inst->component_);
  if (inst->processor_ == nullptr) {
    error = "no IAudioProcessor";
    return nullptr;
  }
  inst->controller_ = QueryInterfaceOf<IEditController>(inst->component_);
  if (inst->controller_ == nullptr) {
    error = "no IEditController on the component (separate controllers are not supported)";
    return nullptr;
  }
  inst->controllerIsComponent_ = true;
  // A single component is initialised a second time as the controller, as Ardour does.
  inst->controller_->initialize(static_cast<IHostApplication*>(&inst->app_));
  // The result of the second initialize is not checked, so a plug-in that refuses it still gets
  // its handler and counts as created.
  inst->controller_->setComponentHandler(&inst->handler_);
  return inst;
}

// Processing stops before the component is deactivated, the reverse of Prepare. The handler and
// application objects are members, so they still exist during every call made here.
HostInstance::~HostInstance() {
  if (processor_ != nullptr && active_) processor_->setProcessing(0);
  if (component_ != nullptr && active_) component_->setActive(0);
  if (controller_ != nullptr) {
    // Detached first, so the controller lets go of the handler before it is terminated.
    controller_->setComponentHandler(nullptr);
    controller_->terminate();
    controller_->release();
  }
  if (processor_ != nullptr) processor_->release();
  // Component and controller are the same object, so this is its second terminate, pairing with
  // the second initialize. The component reference goes last.
  if (component_ != nullptr) {
    component_->terminate();
    component_->release();
  }
}

// A bus whose info call fails is skipped, so a position in the result is not necessarily the bus
// index.
std::vector<BusView> HostInstance::Buses(MediaType type, BusDirection dir) const {
  std::vector<BusView> buses;
  for (int32 i = 0; i < component_->getBusCount(type, dir); ++i) {
    BusInfo info{};
    if (component_->getBusInfo(type, dir, i, info) != kResultOk) continue;
    buses.push_back(
        {ToUtf8(info.name), info.channelCount, (info.flags & BusInfo::kDefaultActive) != 0});
  }
  return buses;
}

// Identify parameters by info.id rather than by position, since failing entries are skipped.
// defaultText stays empty when the plug-in cannot format the default value.
std::vector<ParamView> HostInstance::Params() const {
  std::vector<ParamView> params;
  for (int32 i = 0; i < controller_->getParameterCount(); ++i) {
    ParamView view;
    if (controller_->getParameterInfo(i, view.info) != kResultOk) continue;
    view.title = ToUtf8(view.info.title);
    view.units = ToUtf8(view.info.units);
    String128 text{};
    if (controller_->getParamStringByValue(view.info.id, view.info.defaultNormalizedValue, text) ==
        kResultOk)
      view.defaultText = ToUtf8(text);
    params.push_back(view);
  }
  return params;
}

bool HostInstance::Prepare(double sampleRate, int maxBlock, bool use64Bit, bool offline) {
  // Set-up and bus arrangement belong to the inactive state, so a repeated Prepare first stops the
  // running instance. If a later step then fails, the instance stays inactive.
  if (active_) {
    processor_->setProcessing(0);
    component_->setActive(0);
    active_ = false;
  }
  const int32 size = use64Bit ? kSample64 : kSample32;
  if (processor_->canProcessSampleSize(size) != kResultTrue) return false;
  component_->activateBus(kEvent, kInput, 0, 1);
  ProcessSetup setup{offline ? kOffline : kRealtime, size, maxBlock, sampleRate};
  if (processor_->setupProcessing(setup) != kResultOk) return false;
  component_->activateBus(kAudio, kOutput, 0, 1);
  SpeakerArrangement out = SpeakerArr::kStereo;
  if (processor_->setBusArrangements(nullptr, 0, &out, 1) != kResultTrue) return false;
  if (component_->setActive(1) != kResultOk) return false;
  processor_->setProcessing(1);
  active_ = true;
  // Recorded only once the plug-in has accepted everything; a failed Prepare keeps the earlier
  // format, block size and buffers.
  use64_ = use64Bit;
  maxBlock_ = maxBlock;
  sampleRate_ = sampleRate;
  for (int c = 0; c < 2; ++c) {
    buf32_[c].assign(static_cast<size_t>(maxBlock), 0.0f);
    buf64_[c].assign(static_cast<size_t>(maxBlock), 0.0);
  }
  return true;
}

tresult HostInstance::Process(int frames, double* left, double* right, int connected) {
  // With a maxBlock_ of 512, a request for 600 frames processes 512 and leaves the caller's
  // samples from 512 onward untouched.
  frames = std::clamp(frames, 0, maxBlock_);
  connected = std::clamp(connected, 0, 2);
  float* ptr32[2] = {buf32_[0].data(), buf32_[1].data()};
  double* ptr64[2] = {buf64_[0].data(), buf64_[1].data()};
  // Fill with garbage so a channel the plug-in leaves unwritten shows.
  for (int c = 0; c < 2; ++c) {
    std::fill(buf32_[c].begin(), buf32_[c].end(), 1234.5f);
    std::fill(buf64_[c].begin(), buf64_[c].end(), 1234.5);
  }
  AudioBusBuffers out;
  out.numChannels = connected;
  if (use64_)
    out.channelBuffers64 = connected > 0 ? ptr64 : nullptr;
  else
    out.channelBuffers32 = connected > 0 ? ptr32 : nullptr;

  ProcessData data;
  data.processMode = kRealtime;
  data.symbolicSampleSize = use64_ ? kSample64 : kSample32;
  data.numSamples = frames;
  data.numInputs = 0;
  data.numOutputs = 1;
  data.outputs = &out;
  data.inputParameterChanges = &changes_;
  data.inputEvents = &events_;
  const tresult result = processor_->process(data);
  // Copies out whatever the result was. With `connected` at 1, left gets the plug-in's samples and
  // right gets zeros; a connected channel the plug-in never wrote shows 1234.5.
  double* dst[2] = {left, right};
  for (int c = 0; c < 2; ++c) {
    if (dst[c] == nullptr) continue;
    for (int i = 0; i < frames; ++i)
      dst[c][i] = c < connected ? (use64_ ? buf64_[c][static_cast<size_t>(i)]
                                          : buf32_[c][static_cast<size_t>(i)])
                                : 0.0;
  }
  // Emptied even when process failed, so nothing queued for this block leaks into the next.
  events_.Clear();
  changes_.Clear();
  return result;
}

bool HostInstance::SaveState(std::vector<uint8_t>& bytes) {
  MemoryStream stream;
  if (component_->getState(&stream) != kResultOk) return false;
  bytes = stream.Bytes();
  return true;
}

// Only the component's result is returned; the controller's two answers are ignored. The
// controller gets a fresh stream because setState has moved the first one's position, and its own
// state is an empty stream, as SaveState stores none.
tresult HostInstance::RestoreState(const std::vector<uint8_t>& bytes) {
  MemoryStream stream(bytes);
  const tresult result = component_->setState(&stream);
  MemoryStream again(bytes);
  controller_->setComponentState(&again);
  MemoryStream controllerState;
  controller_->setControllerState(&controllerState);
  return result;
}

bool WriteWavFloat(const std::string& path, const std::vector<float>& left,
                   const std::vector<float>& right, int sampleRate) {
  FILE* f = std::fopen(path.c_str(), "wbe");
  if (f == nullptr) return false;
  // The longer channel is cut to the shorter one.
  const uint32_t frames = static_cast<uint32_t>(std::min(left.size(), right.size()));
  const uint32_t dataBytes = frames * 2 * 4;
  auto put32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto put16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own first 8 bytes of the 44-byte header, hence 36. For 100 frames
  // dataBytes is 800, this field is 836 and the file is 844 bytes long.
  put32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(16);
  put16(3);  // IEEE float
  put16(2);
  put32(static_cast<uint32_t>(sampleRate));
  // Bytes per second: two channels of 4 bytes make 8 per frame, so 48000 Hz gives 384000.
  put32(static_cast<uint32_t>(sampleRate) * 8);
  put16(8);
  put16(32);
  std::fwrite("data", 1, 4, f);
  put32(dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    std::fwrite(&left[i], 4, 1, f);
    std::fwrite(&right[i], 4, 1, f);
  }
  // Read before fclose, after which `f` is no longer valid. fclose stands first in the return so
  // that it runs in every case, and its result covers data still buffered.
  const bool ok = std::ferror(f) == 0;
  return std::fclose(f) == 0 && ok;
}

}  // namespace ostrel::host
