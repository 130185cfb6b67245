// The module's code on Windows, in-process: interface IDs in the COM layout, user presets whose
// names only UTF-16 can hold, names Windows refuses, a locked file, a folder where a preset
// belongs, the factory bank, and GEN handed back on the Win32 idle timer with no editor open.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/control_tags.h"
#include "core/ostrel.h"
#include "core/settings.h"
#include "module/plugin_entry.h"
#include "platform/os/desktop_open.h"
#include "platform/os/wide_path_win32.h"
#include "platform/plug/idle_timer.h"
#include "presets/user_presets.h"
#include "tests/support/gen_wait.h"
#include "tests/support/scratch_profile.h"
#include "tools/host/plugin_host.h"

namespace ostrel::test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using host::HostInstance;

// Largest block the instances are prepared for and the size of each Process call in Render, so the
// two must stay equal.
constexpr int kBlock = 256;

// The length of -1 makes the system count the terminating zero too, so the last unit is cut off at
// the end. The nine UTF-8 bytes of "Бас Ж" give n = 6 and a string of 5 units; an empty text gives
// n = 1 and an empty string.
std::wstring Wide(const std::string& text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), n);
  wide.resize(wide.size() - 1);
  return wide;
}

// The names in a folder as the system's wide listing gives them.
std::vector<std::wstring> WideNames(const std::string& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE find = FindFirstFileW((Wide(folder) + L"\\*").c_str(), &found);
  // A folder that cannot be listed gives the same empty list as one with nothing in it.
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    // The listing carries these two entries for the folder itself and its parent; without the skip
    // an empty folder would not compare as empty.
    if (std::wcscmp(found.cFileName, L".") != 0 && std::wcscmp(found.cFileName, L"..") != 0)
      names.push_back(found.cFileName);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return names;
}

// Delivers the thread's window messages (the Win32 timers among them) for `ms` milliseconds.
void PumpMessages(int ms) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms);
  while (GetTickCount64() < end) {
    MSG message;
    // A null window takes the messages of every window this thread owns, so a timer's hidden
    // window is served with no editor open. The queue is emptied before the clock is looked at
    // again, so a slow handler can stretch the wait beyond `ms`.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(1);
  }
}

// Gives null, with the failure already recorded, when the instance cannot be made, so callers
// assert on it before use. A failed Prepare is recorded too, but the instance is still returned.
std::unique_ptr<HostInstance> NewInstance() {
  std::string error;
  IPluginFactory* factory = GetPluginFactory();
  auto inst = HostInstance::Create(factory, ProcessorClassInfo().cid, error);
  // Drops the reference GetPluginFactory handed out, whether or not Create succeeded.
  factory->release();
  EXPECT_TRUE(inst) << error;
  if (inst) {
    EXPECT_TRUE(inst->Prepare(48000.0, kBlock, false));
  }
  return inst;
}

// The module's code runs in this same program, so the component can be cast to its own class. This
// lets tests reach PresetName and GenState, which the host interfaces do not offer.
Ostrel& PlugOf(HostInstance& inst) {
  return *dynamic_cast<Ostrel*>(inst.Component());
}

// The size counts the terminating zero, so the receiver gets a complete C string. True means the
// message was taken, not that the save or load worked: refused names and a locked file return true
// as well, and tests must look at the disk or the values.
bool SendText(Ostrel& plug, int tag, const std::string& payload) {
  return plug.SendEditorMessage(tag, -1, static_cast<int>(payload.size() + 1), payload.c_str());
}

std::vector<double> HostValues(HostInstance& inst) {
  std::vector<double> v;
  for (int i = 0; i < ParamCount; ++i)
    v.push_back(inst.Controller()->getParamNormalized(static_cast<ParamID>(i)));
  return v;
}

// Plays one note through 120 blocks, 30720 frames or 0.64 s at 48 kHz: on at frame 256, off at
// frame 15360, the rest for its release. The result holds each block's left half, then its right,
// 61440 values in all. Instances to be compared should have rendered equally much before, since
// voices and effects carry over.
std::vector<double> Render(HostInstance& inst) {
  std::vector<double> out, left(kBlock), right(kBlock);
  for (int b = 0; b < 120; ++b) {
    if (b == 1) {
      Event on = host::MakeNoteOn(0, 50, 0.8f);
      inst.NextEvents().addEvent(on);
    }
    if (b == 60) {
      Event off = host::MakeNoteOff(0, 50);
      inst.NextEvents().addEvent(off);
    }
    EXPECT_EQ(inst.Process(kBlock, left.data(), right.data()), kResultOk);
    out.insert(out.end(), left.begin(), left.end());
    out.insert(out.end(), right.begin(), right.end());
  }
  return out;
}

std::string UserFolder() {
  return std::string(GetPresetsFolder()) + "/User";
}

// The COM layout stores the first 32-bit group and the next two 16-bit groups low byte first and
// the last eight bytes in order, so F2D54301 becomes D5 F2 01 43. The second ID is COM's own
// IUnknown, and kNoInterface must equal E_NOINTERFACE. Equal character sizes let UTF-16 text pass
// between the SDK and the wide system calls.
TEST(WindowsIds, InterfaceIdsAreInTheComLayoutAndResultsAreComValues) {
  // IComponent E831FF31 F2D54301 928EBBEE 25697802 as Windows stores it.
  const unsigned char component[16] = {0x31, 0xFF, 0x31, 0xE8, 0xD5, 0xF2, 0x01, 0x43,
                                       0x92, 0x8E, 0xBB, 0xEE, 0x25, 0x69, 0x78, 0x02};
  EXPECT_TRUE(IComponent::iid.Matches(component));
  const GUID unknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
  EXPECT_TRUE(FUnknown::iid.Matches(&unknown));
  EXPECT_EQ(static_cast<uint32_t>(kNoInterface), 0x80004002u);
  EXPECT_EQ(kResultFalse, 1);
  EXPECT_EQ(sizeof(char16), sizeof(wchar_t));
}

TEST(WindowsPresets, ACyrillicUserPresetSavesUnderItsOwnNameAndLoadsBack) {
  ScratchProfile profile;
  EnsurePresetFolders();
  auto saver = NewInstance();
  ASSERT_TRUE(saver);
  Ostrel& plug = PlugOf(*saver);
  // Every third sound parameter goes to 40 % of its range, so a range of 0 to 10 gets 4. The
  // controller takes normalized values, hence the conversion.
  for (int i = 0; i < SoundParamCount; i += 3) {
    const iplug::IParam& p = *plug.GetParam(i);
    saver->Controller()->setParamNormalized(
        i, p.ParamValueToUnit(p.Min() + 0.4 * (p.Max() - p.Min())));
  }
  const std::string name = "\xD0\x91\xD0\xB0\xD1\x81 \xD0\x96";  // "Бас Ж"
  plug.PresetName = name;
  const std::string path = UserFolder() + "/" + name + ".ostrel";
  ASSERT_TRUE(SendText(plug, MsgSavePreset, path));
  // On disk under the name itself, as the wide listing shows it (never code-page mojibake).
  EXPECT_EQ(WideNames(UserFolder()),
            std::vector<std::wstring>{L"\u0411\u0430\u0441 \u0416.ostrel"});
  UserPresetStore store;
  RescanUserPresets(store);
  ASSERT_EQ(store.presets.size(), 1u);
  EXPECT_EQ(store.presets[0].name, name);
  EXPECT_EQ(store.presets[0].path, path);

  // A fresh instance has none of the saver's changes, so equal values and equal sound can only
  // have come through the file. Neither instance has rendered before, which lets the two outputs
  // be compared exactly.
  auto loader = NewInstance();
  ASSERT_TRUE(loader);
  ASSERT_TRUE(SendText(PlugOf(*loader), MsgLoadPreset, store.presets[0].path));
  EXPECT_EQ(HostValues(*loader), HostValues(*saver));
  EXPECT_EQ(PlugOf(*loader).PresetName, name);
  EXPECT_EQ(Render(*loader), Render(*saver));
}

TEST(WindowsPresets, NamesWindowsRefusesAreNeverSavedAnywhere) {
  ScratchProfile profile;
  EnsurePresetFolders();
  auto inst = NewInstance();
  ASSERT_TRUE(inst);
  const std::string user = UserFolder();
  // With this folder in place, "Bass/CON" has to be refused for its name and not for a missing
  // folder.
  CreateDirectoryW(Wide(user + "/Bass").c_str(), nullptr);
  // Device names in either case and with an extension, characters Windows forbids, a backslash
  // that would act as a separator, and stems ending in a dot or a space.
  const char* refused[] = {"CON", "nul", "Com1", "lpt9", "aux.backup", "a:b",  "a\\b", "a?b",
                           "a*b", "a<b", "a>b",  "a|b",  "a\"b",       "dot.", "sp ",  "Bass/CON"};
  for (const char* bad : refused) {
    SCOPED_TRACE(bad);
    ASSERT_TRUE(SendText(PlugOf(*inst), MsgSavePreset, user + "/" + bad + ".ostrel"));
  }
  // Nothing but the folder made above, nothing in it, nothing beside "User".
  EXPECT_EQ(WideNames(user), std::vector<std::wstring>{L"Bass"});
  EXPECT_TRUE(WideNames(user + "/Bass").empty());
  EXPECT_EQ(WideNames(GetPresetsFolder()), std::vector<std::wstring>{L"User"});
}

TEST(WindowsPresets, ALockedFileIsLeftAsItWasAndAFolderIsNoPreset) {
  ScratchProfile profile;
  EnsurePresetFolders();
  auto inst = NewInstance();
  ASSERT_TRUE(inst);
  Ostrel& plug = PlugOf(*inst);
  const std::string path = UserFolder() + "/Held.ostrel";
  ASSERT_TRUE(SendText(plug, MsgSavePreset, path));
  // Another program holds the file open and shares nothing: the save fails, the file stays.
  HANDLE held = CreateFileW(Wide(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  LARGE_INTEGER before{};
  GetFileSizeEx(held, &before);
  // The changed value and the longer name make the new content differ in size, so a write that got
  // through would show.
  inst->Controller()->setParamNormalized(3, 0.9);
  plug.PresetName = "a much longer name than before, so the file would grow";
  ASSERT_TRUE(SendText(plug, MsgSavePreset, path));
  LARGE_INTEGER during{};
  GetFileSizeEx(held, &during);
  EXPECT_EQ(during.QuadPart, before.QuadPart);
  CloseHandle(held);
  // No temporary left behind.
  EXPECT_EQ(WideNames(UserFolder()), std::vector<std::wstring>{L"Held.ostrel"});
  // Released, the same save goes through.
  ASSERT_TRUE(SendText(plug, MsgSavePreset, path));
  // The size is asked by path, as the earlier handle is closed. The low half is enough for a file
  // this small.
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data));
  EXPECT_GT(static_cast<int64_t>(data.nFileSizeLow), before.QuadPart);

  // A folder named like a preset: listed as a folder, never loaded as a preset.
  const std::string folder = UserFolder() + "/Hollow.ostrel";
  ASSERT_TRUE(CreateDirectoryW(Wide(folder).c_str(), nullptr));
  const std::vector<double> values = HostValues(*inst);
  // The message is taken, but the values must stay as they were.
  ASSERT_TRUE(SendText(plug, MsgLoadPreset, folder));
  EXPECT_EQ(HostValues(*inst), values);
  UserPresetStore store;
  RescanUserPresets(store);
  ASSERT_EQ(store.presets.size(), 1u);
  EXPECT_EQ(store.presets[0].name, "Held");
  EXPECT_EQ(store.folders, std::vector<std::string>{"Hollow.ostrel"});
}

// Both instances play the same note from the same start, so a difference in sound comes from the
// preset alone.
TEST(WindowsPresets, AFactoryPresetChangesTheSound) {
  ScratchProfile profile;
  auto loaded = NewInstance();
  auto plain = NewInstance();
  ASSERT_TRUE(loaded && plain);
  const std::vector<double> before = HostValues(*loaded);
  ASSERT_TRUE(SendText(PlugOf(*loaded), MsgLoadPreset, "factory://1"));
  EXPECT_NE(HostValues(*loaded), before);
  EXPECT_NE(Render(*loaded), Render(*plain));
}

TEST(WindowsPaths, Utf8PathsBecomeTheWideFormTheSystemOpens) {
  const std::string longTail(300, 'x');
  const std::wstring wideTail(300, L'x');
  const struct {
    std::string utf8;
    std::wstring wide;  // empty: refused
  } cases[] = {
      {"C:/Users/\xD0\x96/a.ostrel", L"C:\\Users\\\u0416\\a.ostrel"},
      {"C:\\Users//x\\\\y", L"C:\\Users\\x\\y"},
      {"//server/share/x", L"\\\\server\\share\\x"},
      {"C:/" + longTail, L"\\\\?\\C:\\" + wideTail},
      {"//server/share/" + longTail, L"\\\\?\\UNC\\server\\share\\" + wideTail},
      {"C:/\xFF\xFE", L""},  // no UTF-8
      {"", L""},
  };
  for (const auto& c : cases) {
    std::wstring wide;
    const bool ok = iplug::win32::WidePath(c.utf8.c_str(), wide);
    EXPECT_EQ(ok, !c.wide.empty()) << c.utf8.substr(0, 40);
    if (ok) {
      EXPECT_EQ(wide, c.wide) << c.utf8.substr(0, 40);
    }
  }
  const wchar_t system[] = L"\\\\?\\C:\\Users\\\u0416";
  EXPECT_EQ(iplug::win32::Utf8Path(system, std::wcslen(system)), "C:/Users/\xD0\x96");
}

TEST(WindowsShell, OnlyWebLinksAndWholeFolderPathsGoToTheShell) {
  ScratchProfile profile;
  const std::string folder = profile.Folder();  // "Z:\\..." as Windows writes it
  const std::string file = folder + "\\file.txt";
  // Only the file's existence matters, so its handle is closed at once.
  CloseHandle(CreateFileW(Wide(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  const struct {
    std::string path;
    bool openable;
  } folders[] = {{folder, true},
                 {Slashed(folder), true},
                 {folder + "\\missing", false},
                 {file, false},
                 {folder.substr(2), false},  // "\\...": relative to the current drive
                 {"C:relative", false},
                 {"", false}};
  for (const auto& c : folders) EXPECT_EQ(iplug::IsOpenableFolder(c.path), c.openable) << c.path;
  for (const char* refused : {"file:///C:/Windows", "javascript:alert(1)", "C:\\Windows",
                              "https://", "https://example.org/\nsecond"}) {
    EXPECT_FALSE(iplug::IsOpenableWebLink(refused)) << refused;
    EXPECT_FALSE(iplug::OpenWebLink(refused)) << refused;
  }
  // The accepted links are only checked, never opened, so the test starts no browser or mail
  // program.
  EXPECT_TRUE(iplug::IsOpenableWebLink("HTTPS://example.org/manual"));
  EXPECT_TRUE(iplug::IsOpenableWebLink("mailto:someone@example.org"));
  EXPECT_FALSE(iplug::ShowInFileExplorer(file));
  EXPECT_TRUE(iplug::FindDesktopOpener().empty()) << "the shell opens; no program is looked for";
}

TEST(WindowsIdle, TheIdleTimerTicksOnItsOwnWindowAndStopsWhenDetached) {
  int ticks = 0;
  iplug::PeriodicTimer timer(20, [&] { ++ticks; });
  EXPECT_TRUE(timer.IsRunning());
  // Ticks come through this thread's messages; a loaded machine may make them late, never
  // early: five ticks take at least four intervals.
  const ULONGLONG start = GetTickCount64();
  while (ticks < 5 && GetTickCount64() - start < 10000) PumpMessages(10);
  ASSERT_GE(ticks, 5);
  // Four intervals are 80 ms, but the tick count moves in steps of up to about 16 ms, so 60 ms is
  // the bound.
  EXPECT_GE(GetTickCount64() - start, 4u * 15u) << "ticks faster than 20 ms";
  timer.DetachAll();
  EXPECT_FALSE(timer.IsRunning());
  const int stopped = ticks;
  // Five intervals long, enough for a timer still running to show itself.
  PumpMessages(100);
  EXPECT_EQ(ticks, stopped);
}

TEST(WindowsIdle, GenIsHandedBackWithNoEditorAndNoRunLoop) {
  ScratchProfile profile;
  auto inst = NewInstance();
  ASSERT_TRUE(inst);
  const std::vector<double> before = HostValues(*inst);
  Ostrel& plug = PlugOf(*inst);
  const int32_t bass = 0;
  ASSERT_TRUE(plug.SendEditorMessage(MsgGenerate, -1, sizeof bass, &bass));
  // Pumping is what lets the result come back, as the hand-over runs on the idle timer. The loop
  // ends as soon as GenState is 0 and gives up after kMaxGenTicks / 10 rounds of 20 ms.
  for (int i = 0; i < kMaxGenTicks / 10 && plug.GenState.load() != 0; ++i) PumpMessages(20);
  ASSERT_EQ(plug.GenState.load(), 0);
  EXPECT_NE(HostValues(*inst), before);
  std::vector<uint8_t> state;
  ASSERT_TRUE(inst->SaveState(state));
  // The state is binary, so the string is built from its full range; a C string would end at the
  // first zero byte.
  EXPECT_NE(std::string(state.begin(), state.end()).find("bass-001"), std::string::npos);
}

}  // namespace
}  // namespace ostrel::test
