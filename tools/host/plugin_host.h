// A small VST 3 host: loads a bundle through its exports and drives instances as a host does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/vst3/vst3.h"
#include "tools/host/host_objects.h"

namespace ostrel::host {

// One loaded module: dlopen and ModuleEntry (LoadLibraryW and InitDll on Windows), the factory;
// the destructor releases the factory, calls ModuleExit (ExitDll) and unloads. Instances must be
// gone first.
class HostModule {
 public:
  // `bundle` is the .vst3 folder; the .so is Contents/x86_64-linux/<bundle base name>.so, the
  // DLL Contents/x86_64-win/<bundle base name>.vst3.
  static std::unique_ptr<HostModule> Load(const std::string& bundle, std::string& error);
  ~HostModule();
  HostModule(const HostModule&) = delete;
  HostModule& operator=(const HostModule&) = delete;

  Steinberg::IPluginFactory* Factory() const { return factory_; }
  // The factory's class records (IPluginFactory2 when offered, else the first version's fields).
  std::vector<Steinberg::PClassInfo2> Classes() const;
  Steinberg::PFactoryInfo FactoryInfo() const;
  // The first class of category "Audio Module Class"; false when there is none.
  bool FirstAudioClass(Steinberg::PClassInfo2& info) const;
  void* Symbol(const char* name) const;

 private:
  HostModule() = default;
  void* handle_ = nullptr;
  Steinberg::IPluginFactory* factory_ = nullptr;
  bool (*exit_)() = nullptr;
};

struct BusView {
  std::string name;
  int channels = 0;
  bool defaultActive = false;
};

struct ParamView {
  Steinberg::Vst::ParameterInfo info{};
  std::string title;
  std::string units;
  std::string defaultText;
};

// One instance, driven in the order a real host uses (Ardour's): create the component,
// initialize, find the controller on the same object and initialize it again, handler, buses,
// processing set-up, active, processing. The destructor undoes it and releases everything.
class HostInstance {
 public:
  static std::unique_ptr<HostInstance> Create(const HostModule& module, const Steinberg::TUID cid,
                                              std::string& error, bool groupEdits = true);
  // The same from a factory already at hand (a module linked into the test program).
  static std::unique_ptr<HostInstance> Create(Steinberg::IPluginFactory* factory,
                                              const Steinberg::TUID cid, std::string& error,
                                              bool groupEdits = true);
  // An instance of the module's first audio class (error "no audio module class" without one).
  static std::unique_ptr<HostInstance> CreateFirstAudio(const HostModule& module,
                                                        std::string& error, bool groupEdits = true);
  ~HostInstance();
  HostInstance(const HostInstance&) = delete;
  HostInstance& operator=(const HostInstance&) = delete;

  Steinberg::Vst::IComponent* Component() const { return component_; }
  Steinberg::Vst::IAudioProcessor* Processor() const { return processor_; }
  Steinberg::Vst::IEditController* Controller() const { return controller_; }
  ComponentHandler& Handler() { return handler_; }

  std::vector<BusView> Buses(Steinberg::Vst::MediaType type,
                             Steinberg::Vst::BusDirection dir) const;
  std::vector<ParamView> Params() const;

  // Buses, setupProcessing, bus arrangement, setActive(1), setProcessing(1).
  bool Prepare(double sampleRate, int maxBlock, bool use64Bit, bool offline = false);
  // Processes one block of `frames` into left and right (either may be null). `connected` is how
  // many output channels the host connects (0, 1 or 2). Returns the result of process.
  Steinberg::tresult Process(int frames, double* left, double* right, int connected = 2);
  // Events and parameter points for the next Process call only.
  EventList& NextEvents() { return events_; }
  ParameterChanges& NextChanges() { return changes_; }

  // Component getState; component setState, then controller setComponentState and setState,
  // as Ardour restores.
  bool SaveState(std::vector<uint8_t>& bytes);
  Steinberg::tresult RestoreState(const std::vector<uint8_t>& bytes);

  bool Is64Bit() const { return use64_; }
  int MaxBlock() const { return maxBlock_; }
  double SampleRate() const { return sampleRate_; }

 private:
  HostInstance() = default;
  HostApplication app_;
  ComponentHandler handler_;
  EventList events_;
  ParameterChanges changes_;
  Steinberg::Vst::IComponent* component_ = nullptr;
  Steinberg::Vst::IAudioProcessor* processor_ = nullptr;
  Steinberg::Vst::IEditController* controller_ = nullptr;
  bool controllerIsComponent_ = false;
  bool active_ = false;
  bool use64_ = false;
  int maxBlock_ = 0;
  double sampleRate_ = 0.0;
  std::vector<float> buf32_[2];
  std::vector<double> buf64_[2];
};

// Writes interleaved stereo 32-bit float WAV. False when the file could not be written.
bool WriteWavFloat(const std::string& path, const std::vector<float>& left,
                   const std::vector<float>& right, int sampleRate);

}  // namespace ostrel::host
