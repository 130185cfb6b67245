// Presets through the plug-in's own VST 3 interfaces, in-process, with a recording component
// handler: a factory preset sent the editor's way changes the sound and the host sees it; a saved
// user preset loads back in a new process to the same values and the same render.
#include <gtest/gtest.h>
#include <stdlib.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "core/control_tags.h"
#include "core/ostrel.h"
#include "core/settings.h"
#include "module/plugin_entry.h"
#include "presets/factory_presets.h"
#include "presets/user_presets.h"
#include "tests/support/signal_measures.h"
#include "tests/support/temp_folder.h"
#include "tools/host/plugin_host.h"

namespace ostrel::test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using host::HostInstance;

// Drives in-process instances made by the module's own factory: parameters are set through the
// edit controller, presets travel as editor messages, and results are compared as controller
// snapshots and rendered audio. The user preset round trip spans two processes. The parent saves a
// preset, writes its path into a temporary folder and starts this same program filtered to one
// test; the child leaves its values, audio and preset name there as files, which the parent reads
// once the child has exited. An environment variable carries the folder and tells each process its
// role.
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kRenderBlocks = 120;  // 1.28 s: a note held 0.64 s, then its release
// LoadInChildProcess skips when this is absent and the parent test skips when it is present, so a
// child cannot go on to start a child of its own.
constexpr const char* kChildDirVariable = "OSTREL_PRESET_CHILD_DIR";

// Gives null with a recorded failure when creation fails, so callers assert on the pointer before
// using it. A failed Prepare is only recorded and the instance is still returned.
std::unique_ptr<HostInstance> NewInstance() {
  std::string error;
  IPluginFactory* factory = GetPluginFactory();
  auto inst = HostInstance::Create(factory, ProcessorClassInfo().cid, error);
  // Released before the result is checked, so the factory reference is given back on failure too.
  factory->release();
  EXPECT_TRUE(inst) << error;
  if (inst) {
    EXPECT_TRUE(inst->Prepare(kRate, kBlock, true));
  }
  return inst;
}

// In-process the component is the plug-in object itself, which gives the tests members that the
// VST 3 interfaces do not show. The instance must hold an Ostrel component.
Ostrel& PlugOf(HostInstance& inst) {
  return *dynamic_cast<Ostrel*>(inst.Component());
}

// Note 45 held for half the render, mono mix of both channels.
std::vector<double> Render(HostInstance& inst) {
  std::vector<double> mono;
  std::vector<double> left(kBlock), right(kBlock);
  for (int b = 0; b < kRenderBlocks; ++b) {
    if (b == 0) {
      Event on = host::MakeNoteOn(0, 45, 0.8f);
      inst.NextEvents().addEvent(on);
    }
    // Block 60 begins at frame 60 * 512 = 30720. The event is added before the Process call that
    // is to carry it.
    if (b == kRenderBlocks / 2) {
      Event off = host::MakeNoteOff(0, 45);
      inst.NextEvents().addEvent(off);
    }
    EXPECT_EQ(inst.Process(kBlock, left.data(), right.data()), kResultOk);
    for (int i = 0; i < kBlock; ++i) mono.push_back(0.5 * (left[i] + right[i]));
  }
  return mono;
}

// The index in the result is the parameter id, with the unit settings from SoundParamCount on.
// Comparing two snapshots with == allows no tolerance.
std::vector<double> HostValues(HostInstance& inst) {
  std::vector<double> v;
  for (int i = 0; i < ParamCount; ++i)
    v.push_back(inst.Controller()->getParamNormalized(static_cast<ParamID>(i)));
  return v;
}

bool SendText(Ostrel& plug, int tag, const std::string& payload) {
  return plug.SendEditorMessage(tag, -1, static_cast<int>(payload.size() + 1), payload.c_str());
}

// One instance loads the preset, one is given the same values by hand and one keeps its old sound.
// The first two must agree in every value and sample; the third shows that the sound really moved.
TEST(PresetsThroughVst3, FactoryPresetChangesTheSoundAndTheHostSeesIt) {
  auto loaded = NewInstance();
  auto given = NewInstance();
  auto untouched = NewInstance();
  ASSERT_TRUE(loaded && given && untouched);
  // Unit settings away from their defaults: a preset load must leave them.
  const std::map<int, double> unit = {{kDriftRange, 1.0}, {kWarmUp, 0.5}, {kUnit, 4.0 / 11.0}};
  for (HostInstance* inst : {loaded.get(), given.get(), untouched.get()})
    for (const auto& [id, n] : unit) inst->Controller()->setParamNormalized(id, n);
  // Taken after the unit settings were moved, so a load that put them back to their defaults would
  // show as a difference.
  const std::vector<double> before = HostValues(*loaded);

  constexpr int kRecord = 1;  // the first record with values of its own
  int count = 0;
  const FactoryPreset& record = FactoryPresets(count)[kRecord];
  ASSERT_FALSE(record.values.empty());
  loaded->Handler().calls.clear();
  ASSERT_TRUE(SendText(PlugOf(*loaded), MsgLoadPreset, "factory://1"));

  // The instance given the record's values as a host would set them.
  Ostrel& givenPlug = PlugOf(*given);
  // Defaults go in first, so a sound parameter the record does not list ends at its default; the
  // record's own values must follow or they would be overwritten.
  for (int i = 0; i < SoundParamCount; ++i)
    given->Controller()->setParamNormalized(i, givenPlug.GetParam(i)->ParamDefaultNormalised());
  for (const FactoryPresetValue& pair : record.values)
    given->Controller()->setParamNormalized(
        pair.param, givenPlug.GetParam(pair.param)->ParamValueToUnit(pair.value));

  const std::vector<double> after = HostValues(*loaded);
  EXPECT_EQ(after, HostValues(*given));
  for (int i = SoundParamCount; i < ParamCount; ++i) EXPECT_EQ(after[i], before[i]) << i;
  // Every change reached the handler as an edit with the value now shown.
  std::map<ParamID, double> performed;
  // A later edit of the same parameter replaces the earlier one, so the map holds the last value
  // the host was told.
  for (const auto& call : loaded->Handler().calls)
    if (call.what == "perform") performed[call.id] = call.value;
  for (int i = 0; i < ParamCount; ++i) {
    if (i >= SoundParamCount) {
      EXPECT_EQ(performed.count(i), 0u) << "unit setting " << i << " was edited";
      continue;
    }
    if (after[i] == before[i]) continue;
    // The map holds at most one entry per id, so 1 means at least one edit. Stopping here matters
    // because performed[i] below would insert a zero for a missing id.
    ASSERT_EQ(performed.count(i), 1u) << i;
    EXPECT_EQ(performed[i], after[i]) << i;
  }

  const std::vector<double> sound = Render(*loaded);
  const std::vector<double> reference = Render(*given);
  const std::vector<double> old = Render(*untouched);
  ASSERT_EQ(sound.size(), reference.size());
  EXPECT_EQ(sound, reference);
  // Two silent renders would also be equal, so the level is checked as well.
  EXPECT_GT(Rms(sound), 1e-3);
  double difference = 0.0;
  for (size_t i = 0; i < sound.size(); ++i) difference += (sound[i] - old[i]) * (sound[i] - old[i]);
  // The RMS of the difference must pass a tenth of the old sound's RMS: an old level of 0.2 needs
  // more than 0.02.
  EXPECT_GT(std::sqrt(difference / static_cast<double>(sound.size())), 0.1 * Rms(old));
}

// Raw bytes keep each double exact, and the same program reads them back, so size and byte order
// agree.
void WriteDoubles(const std::string& path, const std::vector<double>& values) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(values.data()),
            static_cast<std::streamsize>(values.size() * sizeof(double)));
}

// A missing or empty file gives an empty vector and a cut one a shorter vector, so either fails
// the parent's comparison instead of stopping the read.
std::vector<double> ReadDoubles(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<double> values(bytes.size() / sizeof(double));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(double));
  return values;
}

// The second process of the round trip: loads the preset the first one saved, and writes what it
// then holds and renders. Runs only when started by the test below.
TEST(PresetsThroughVst3, LoadInChildProcess) {
  const char* dir = std::getenv(kChildDirVariable);
  if (dir == nullptr) GTEST_SKIP() << "started by UserPresetLoadsBackInANewProcess";
  auto inst = NewInstance();
  ASSERT_TRUE(inst);
  const std::string preset = std::string(dir) + "/preset-path.txt";
  std::ifstream in(preset);
  std::string path;
  // Drops the newline the parent appended and keeps any spaces in the path.
  std::getline(in, path);
  ASSERT_TRUE(SendText(PlugOf(*inst), MsgLoadPreset, path));
  WriteDoubles(std::string(dir) + "/values.bin", HostValues(*inst));
  WriteDoubles(std::string(dir) + "/render.bin", Render(*inst));
  std::ofstream(std::string(dir) + "/name.txt") << PlugOf(*inst).PresetName;
}

TEST(PresetsThroughVst3, UserPresetLoadsBackInANewProcess) {
  if (std::getenv(kChildDirVariable) != nullptr) GTEST_SKIP() << "the child's own run";
  ResetSettingsForTest();
  EnsurePresetFolders();
  auto inst = NewInstance();
  ASSERT_TRUE(inst);
  Ostrel& plug = PlugOf(*inst);
  // Each sound parameter goes 30 % up its own plain range, so -2 to 2 gives -0.8, and is then
  // converted to the normalised value the controller takes.
  for (int i = 0; i < SoundParamCount; ++i) {
    const iplug::IParam& p = *plug.GetParam(i);
    inst->Controller()->setParamNormalized(i,
                                           p.ParamValueToUnit(p.Min() + 0.3 * (p.Max() - p.Min())));
  }
  inst->Controller()->setParamNormalized(kOutput, 1.0);
  inst->Controller()->setParamNormalized(kVolume, 0.6);
  plug.PresetName = "Across";
  const std::string path = std::string(GetPresetsFolder()) + "/User/Across.ostrel";
  ASSERT_TRUE(SendText(plug, MsgSavePreset, path));
  ASSERT_TRUE(std::filesystem::exists(path));
  const std::vector<double> values = HostValues(*inst);
  const std::vector<double> render = Render(*inst);
  ASSERT_GT(Rms(render), 1e-3);

  const std::string dir = MakeTempFolder("ostrel-child");
  ASSERT_FALSE(dir.empty());
  // The temporary stream closes at the end of the statement, so the path is on disk before the
  // child starts.
  std::ofstream(PathOf(dir + "/preset-path.txt")) << path << "\n";
#ifdef _WIN32
  // This program again, its environment with the child's folder added.
  wchar_t self[32768];
  ASSERT_GT(GetModuleFileNameW(nullptr, self, 32768), 0u);
  // The quotes keep a program path with spaces in one piece. CreateProcessW may write into the
  // command line, so it gets a mutable string.
  std::wstring line =
      std::wstring(L"\"") + self + L"\" --gtest_filter=PresetsThroughVst3.LoadInChildProcess";
  setenv(kChildDirVariable, dir.c_str(), 1);
  // The null environment block passed below makes the child inherit this process's environment, so
  // the variable has to be in it before the call.
  SetEnvironmentVariableA(kChildDirVariable, dir.c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const bool started = CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &process);
  // Removed before the assertion, so a failed start does not leave later tests here taking
  // themselves for the child.
  unsetenv(kChildDirVariable);
  SetEnvironmentVariableA(kChildDirVariable, nullptr);
  ASSERT_TRUE(started);
  WaitForSingleObject(process.hProcess, INFINITE);
  // Starts at 1 so that a failed query of the exit code counts as a failure.
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(code, 0u);
#else
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv(kChildDirVariable, dir.c_str(), 1);
    execl("/proc/self/exe", "child", "--gtest_filter=PresetsThroughVst3.LoadInChildProcess",
          static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and buffered output copied from
    // the parent, and 127 fails the status check below.
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
#endif
  // An exit code of zero is not enough, since a skipped child test also gives it; the files would
  // then be missing and these comparisons fail.
  EXPECT_EQ(ReadDoubles(dir + "/values.bin"), values);
  EXPECT_EQ(ReadDoubles(dir + "/render.bin"), render);
  std::string name;
  std::getline(std::ifstream(PathOf(dir + "/name.txt")), name);
  EXPECT_EQ(name, "Across");
  RemoveTree(dir);
}

}  // namespace
}  // namespace ostrel::test
