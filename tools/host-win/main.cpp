// ostrel-host-win: loads the Windows bundle as a Windows host does (LoadLibraryW, InitDll,
// GetPluginFactory, ExitDll) and checks it: the factory and class record, the interface IDs,
// instances that process, and state that restores. One line per check; exit code 1 on any
// failure.
//
// The interface IDs are spelled here as Windows GUIDs from their published words, apart from
// the plug-in's own ID code: an ID laid out in the wrong byte order is refused by the module,
// and the module must refuse the other order.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/wide_path_win32.h"
#include "tools/host/plugin_host.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using ostrel::host::HostInstance;
using ostrel::host::HostModule;

// Runs the checks in sequence against one loaded module, with this counter as the shared result
// that decides the exit code. Identity comes first: interface IDs, factory and class records, and
// creation by ID. Two instances are then compared through parameters, saved state and rendered
// samples, the second having been restored from the first. Last, the module is released and a copy
// is loaded from another folder. A failed check is counted and the run goes on, except where later
// steps need the missing object, in which case main returns 1 early.
int failures = 0;

// Prints the line and counts a failure but does not stop, so a caller that goes on to use the
// checked object must test it again itself.
void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

// The name is more than a label: CheckIds compares it with "FUnknown" to decide whether to skip
// the second layout.
struct NamedGuid {
  const char* name;
  GUID id;
};

// The published words l1 l2 l3 l4 of each interface, as a Windows GUID takes them.
#define OSTREL_GUID(l1, l2, l3, l4)                                                           \
  GUID {                                                                                      \
    0x##l1, 0x##l2 >> 16, 0x##l2 & 0xFFFF, {                                                  \
      0x##l3 >> 24, (0x##l3 >> 16) & 0xFF, (0x##l3 >> 8) & 0xFF, 0x##l3 & 0xFF, 0x##l4 >> 24, \
          (0x##l4 >> 16) & 0xFF, (0x##l4 >> 8) & 0xFF, 0x##l4 & 0xFF                          \
    }                                                                                         \
  }

// Order matters: main takes entry 3 as IPluginFactory3. As an example of the macro, the words
// 7A4D811C 52114A1F AED9D2EE 0B43BF9F become Data1 7A4D811C, Data2 5211, Data3 4A1F and Data4 AE
// D9 D2 EE 0B 43 BF 9F.
const NamedGuid kFactoryIds[] = {
    {"FUnknown", OSTREL_GUID(00000000, 00000000, C0000000, 00000046)},
    {"IPluginFactory", OSTREL_GUID(7A4D811C, 52114A1F, AED9D2EE, 0B43BF9F)},
    {"IPluginFactory2", OSTREL_GUID(0007B650, F24B4C0B, A464EDB9, F00B2ABB)},
    {"IPluginFactory3", OSTREL_GUID(4555A2AB, C1234E57, 9B122910, 36878931)},
};

// Order matters here too: main takes entry 2 as IComponent. The whole list is asked of one object,
// so the component must also answer for the controller interfaces.
const NamedGuid kInstanceIds[] = {
    {"FUnknown", OSTREL_GUID(00000000, 00000000, C0000000, 00000046)},
    {"IPluginBase", OSTREL_GUID(22888DDB, 156E45AE, 8358B348, 08190625)},
    {"IComponent", OSTREL_GUID(E831FF31, F2D54301, 928EBBEE, 25697802)},
    {"IAudioProcessor", OSTREL_GUID(42043F99, B7DA453C, A569E79D, 9AAEC33D)},
    {"IEditController", OSTREL_GUID(DCD7BBE3, 7742448D, A874AACC, 979C759E)},
    {"IUnitInfo", OSTREL_GUID(3D4BD6B5, 913A4FD2, A886E768, A5EB92C1)},
    {"IMidiMapping", OSTREL_GUID(DF0FF9F7, 49B74669, B63AB732, 7ADBF5E5)},
    {"IProcessContextRequirements", OSTREL_GUID(2A654303, EF764E3D, 95B5FE83, 730EF6D0)},
};

// The same ID with each word stored big-endian: the layout of other systems, never of Windows.
std::vector<char> OtherOrder(const GUID& g) {
  std::vector<char> bytes(16);
  // Joins the GUID's fields back into the four published words, since Data2 and Data3 share the
  // second word and Data4 holds the last two. For 5211 and 4A1F the second word is 52114A1F again.
  const uint32_t words[4] = {static_cast<uint32_t>(g.Data1),
                             (static_cast<uint32_t>(g.Data2) << 16) | g.Data3,
                             (static_cast<uint32_t>(g.Data4[0]) << 24) | (g.Data4[1] << 16) |
                                 (g.Data4[2] << 8) | g.Data4[3],
                             (static_cast<uint32_t>(g.Data4[4]) << 24) | (g.Data4[5] << 16) |
                                 (g.Data4[6] << 8) | g.Data4[7]};
  // Writes the highest byte first: b = 0 shifts by 24 and b = 3 by 0. The word 7A4D811C comes out
  // as 7A 4D 81 1C, where a Windows GUID holds 1C 81 4D 7A in memory.
  for (int w = 0; w < 4; ++w)
    for (int b = 0; b < 4; ++b) bytes[w * 4 + b] = static_cast<char>(words[w] >> (24 - 8 * b));
  return bytes;
}

// Views the GUID's 16 bytes in place as the char array a TUID parameter expects. Nothing is
// copied, so the GUID must outlive the pointer.
const char* Bytes(const GUID& g) {
  return reinterpret_cast<const char*>(&g);
}

// Asks `object` for each ID in both layouts: the Windows one must answer, the other must not.
void CheckIds(FUnknown* object, const char* what, const NamedGuid* ids, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    void* found = nullptr;
    const tresult answer = object->queryInterface(Bytes(ids[i].id), &found);
    Check(answer == kResultOk && found != nullptr,
          std::string(what) + " answers " + ids[i].name + " by its GUID");
    // A successful query hands over a reference, which is given back here so that the checks leave
    // the object's count as it was.
    if (found != nullptr) static_cast<FUnknown*>(found)->release();
    if (std::strcmp(ids[i].name, "FUnknown") == 0) continue;  // the same in both orders
    // A non-null start value makes the test below meaningful: the pointer can be null afterwards
    // only if the module cleared it while refusing.
    found = reinterpret_cast<void*>(1);
    const std::vector<char> other = OtherOrder(ids[i].id);
    const tresult refused = object->queryInterface(other.data(), &found);
    Check(
        refused == static_cast<tresult>(0x80004002) && found == nullptr,
        std::string(what) + " refuses " + ids[i].name + " in the big-endian order (E_NOINTERFACE)");
  }
}

// Returns the samples interleaved, left then right, so 200 blocks of 256 frames give 102400
// values. With 200 blocks the note starts in block 2 (frame 512) and ends in block 100 (frame
// 25600). Keep blocks at 6 or more, or the note-off no longer falls in a later block than the
// note-on.
std::vector<double> RenderPhrase(HostInstance& inst, int blocks) {
  constexpr int kBlock = 256;
  std::vector<double> out, left(kBlock), right(kBlock);
  for (int b = 0; b < blocks; ++b) {
    if (b == 2) {
      Event on = ostrel::host::MakeNoteOn(0, 57, 0.9f);
      inst.NextEvents().addEvent(on);
    }
    if (b == blocks / 2) {
      Event off = ostrel::host::MakeNoteOff(0, 57);
      inst.NextEvents().addEvent(off);
    }
    // An empty vector stands for failure, and the caller tests for it before trusting the samples.
    if (inst.Process(kBlock, left.data(), right.data()) != kResultOk) return {};
    for (int i = 0; i < kBlock; ++i) {
      out.push_back(left[i]);
      out.push_back(right[i]);
    }
  }
  return out;
}

// A copy of the bundle's DLL in a folder whose name no Western code page holds, loaded and
// played from there: every path on the way is wide.
void CheckLoadFromACyrillicFolder(const std::string& bundle) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // The process ID keeps runs at the same time out of each other's folder. GetTempPathW's result
  // already ends in a backslash, so none is added.
  const std::wstring root = std::wstring(temp) + L"\u041F\u043B\u0430\u0433\u0438\u043D\u044B " +
                            std::to_wstring(GetCurrentProcessId());
  const std::wstring contents = root + L"\\Ostrel.vst3\\Contents";
  const std::wstring dll = contents + L"\\x86_64-win\\Ostrel.vst3";
  // CreateDirectoryW makes one level at a time, so the tree is built from the outside in. Its
  // shape is the one HostModule::Load expects, with the DLL named after the bundle folder. The
  // results are not tested here, as a missing folder shows up as a failed copy.
  CreateDirectoryW(root.c_str(), nullptr);
  CreateDirectoryW((root + L"\\Ostrel.vst3").c_str(), nullptr);
  CreateDirectoryW(contents.c_str(), nullptr);
  CreateDirectoryW((contents + L"\\x86_64-win").c_str(), nullptr);
  const bool copied =
      CopyFileW(iplug::win32::WideText(bundle + "/Contents/x86_64-win/Ostrel.vst3").c_str(),
                dll.c_str(), FALSE);
  Check(copied, "the DLL copied into a Cyrillic-named folder");
  if (copied) {
    // The first call only measures. With a length of -1 the count includes the closing null, which
    // the second call writes too and the resize then cuts off; left in, it would end the path
    // before the bundle name.
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, root.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, root.c_str(), -1, utf8.data(), bytes, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);
    std::string error;
    auto module = HostModule::Load(utf8 + "/Ostrel.vst3", error);
    Check(module != nullptr, "loaded from there" + (error.empty() ? "" : ": " + error));
    if (module) {
      // Declared after the module, so it is destroyed first. Both are gone at the end of this
      // block, which has to come before the cleanup because Windows does not delete a DLL that is
      // still loaded.
      auto inst = HostInstance::CreateFirstAudio(*module, error);
      std::vector<double> left(256), right(256);
      Check(inst && inst->Prepare(48000.0, 256, false) &&
                inst->Process(256, left.data(), right.data()) == kResultOk,
            "an instance from there plays");
    }
  }
  // From the inside out, because RemoveDirectoryW takes only empty folders. This runs after a
  // failed copy as well.
  DeleteFileW(dll.c_str());
  RemoveDirectoryW((contents + L"\\x86_64-win").c_str());
  RemoveDirectoryW(contents.c_str());
  RemoveDirectoryW((root + L"\\Ostrel.vst3").c_str());
  RemoveDirectoryW(root.c_str());
}

// Root mean square over both channels together; an empty vector gives 0 instead of a division by
// zero. For {3, 4} it is sqrt(25 / 2), about 3.54.
double Rms(const std::vector<double>& v) {
  double sum = 0.0;
  for (double x : v) sum += x * x;
  return v.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(v.size()));
}

}  // namespace

int main(int argc, char** argv) {
  std::string bundle;
  // Stops one short of the end so that argv[i + 1] exists. Other arguments are ignored, and the
  // last --bundle wins.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--bundle") == 0) bundle = argv[i + 1];
  if (bundle.empty()) {
    std::fprintf(stderr, "usage: ostrel-host-win --bundle PATH\\Ostrel.vst3\n");
    return 2;
  }
  std::string error;
  auto module = HostModule::Load(bundle, error);
  Check(module != nullptr, "LoadLibraryW, InitDll and GetPluginFactory" +
                               (error.empty() ? std::string() : ": " + error));
  if (!module) return 1;

  IPluginFactory* factory = module->Factory();
  CheckIds(factory, "the factory", kFactoryIds, std::size(kFactoryIds));
  const PFactoryInfo info = module->FactoryInfo();
  Check(info.flags == 16, "factory flags are Unicode (16)");
  Check(factory->countClasses() == 1, "one class");

  const std::vector<PClassInfo2> classes = module->Classes();
  Check(classes.size() == 1, "one class record");
  // The checks below read classes[0], so a wrong count ends the run here.
  if (classes.size() != 1) return 1;
  const PClassInfo2& c = classes[0];
  const unsigned char kClassId[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                                      'Q',  'l',  'w',  'k',  'O',  's',  't',  'l'};
  // Compared with memcmp because the ID contains a zero byte at index 5, where a string comparison
  // would stop.
  Check(std::memcmp(c.cid, kClassId, 16) == 0, "the class ID is its 16 bytes, unchanged");
  Check(std::strcmp(c.category, "Audio Module Class") == 0, "category \"Audio Module Class\"");
  Check(std::strcmp(c.name, "Ostrel") == 0, "name \"Ostrel\"");
  Check(std::strcmp(c.subCategories, "Instrument|Synth") == 0, "sub-categories");
  // Exact texts: a new plug-in or SDK version must be entered here and again in the wide
  // comparison below.
  Check(std::strcmp(c.version, "1.1.1") == 0 && std::strcmp(c.sdkVersion, "VST 3.8.0") == 0,
        "versions \"1.1.1\" and \"VST 3.8.0\"");
  Check(c.cardinality == 0x7FFFFFFF && c.classFlags == 2, "many instances, simple mode");

  // The Unicode record, asked for through IPluginFactory3 by its GUID: its texts are UTF-16 as
  // a Windows host reads them (wchar_t).
  {
    void* obj = nullptr;
    if (factory->queryInterface(Bytes(kFactoryIds[3].id), &obj) == kResultOk && obj != nullptr) {
      auto* f3 = static_cast<IPluginFactory3*>(obj);
      PClassInfoW w{};
      const bool got = f3->getClassInfoUnicode(0, &w) == kResultOk;
      // The casts below read UTF-16 units as wchar_t, which works only while both are the same
      // size, as on Windows.
      static_assert(sizeof(w.name[0]) == sizeof(wchar_t));
      Check(got && std::wcscmp(reinterpret_cast<const wchar_t*>(w.name), L"Ostrel") == 0 &&
                std::wcscmp(reinterpret_cast<const wchar_t*>(w.version), L"1.1.1") == 0 &&
                std::wcscmp(reinterpret_cast<const wchar_t*>(w.sdkVersion), L"VST 3.8.0") == 0,
            "the Unicode class record reads as wide text");
      // Returns the reference taken by queryInterface; the factory itself stays with the module.
      f3->release();
    } else {
      Check(false, "IPluginFactory3 for the Unicode class record");
    }
  }

  // createInstance by the Windows GUID of IComponent, and not by the other order.
  {
    void* obj = nullptr;
    Check(factory->createInstance(c.cid, Bytes(kInstanceIds[2].id), &obj) == kResultOk &&
              obj != nullptr,
          "createInstance by IComponent's GUID");
    if (obj != nullptr) {
      auto* component = static_cast<IComponent*>(obj);
      // The component is only queried and then released; nothing here initializes it, so the
      // interfaces have to answer straight after creation.
      CheckIds(component, "an instance", kInstanceIds, std::size(kInstanceIds));
      component->release();
    }
    const std::vector<char> other = OtherOrder(kInstanceIds[2].id);
    // Starts from null, so a refusal passes whether the module clears the pointer or leaves it
    // alone. CheckIds is stricter about this.
    obj = nullptr;
    const tresult refused = factory->createInstance(c.cid, other.data(), &obj);
    Check(refused != kResultOk && obj == nullptr,
          "createInstance refuses IComponent in the big-endian order");
  }

  // Instances that play, keep their state and give it to another.
  auto first = HostInstance::CreateFirstAudio(*module, error);
  auto second = HostInstance::CreateFirstAudio(*module, error);
  Check(first && second, "two instances" + (error.empty() ? std::string() : ": " + error));
  if (!first || !second) return 1;
  Check(first->Prepare(48000.0, 256, false) && second->Prepare(48000.0, 256, false),
        "both prepared at 48 kHz, 32-bit");
  // The view is asked about platform types but is not attached to a window. When there is one, the
  // reference from createView is released below.
  IPlugView* view = first->Controller()->createView("editor");
#ifdef OSTREL_WITH_EDITOR
  Check(view != nullptr && view->isPlatformTypeSupported(kPlatformTypeHWND) == kResultTrue &&
            view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID) != kResultTrue,
        "an editor view that takes HWND and no other");
#else
  Check(view == nullptr, "no editor view in this build");
#endif
  if (view != nullptr) view->release();
  const auto params = first->Params();
  // A lower bound, so added parameters do not fail the check.
  Check(params.size() >= 55, "the parameters (" + std::to_string(params.size()) + ")");
  // Away from the defaults: a few sound parameters.
  for (ParamID id : {0u, 5u, 9u, 14u, 20u})
    if (id < params.size()) first->Controller()->setParamNormalized(id, 0.37);
  std::vector<uint8_t> state;
  const bool saved = first->SaveState(state);
  Check(saved && !state.empty(), "getState (" + std::to_string(state.size()) + " bytes)");
  Check(second->RestoreState(state) == kResultOk, "setState into a second instance");
  bool same = true;
  // Compares with == and no tolerance: a value that is rounded on its way through the state counts
  // as a difference. The IDs come from the first instance and are used on both.
  for (size_t i = 0; i < params.size(); ++i)
    same = same && first->Controller()->getParamNormalized(params[i].info.id) ==
                       second->Controller()->getParamNormalized(params[i].info.id);
  Check(same, "every parameter the same after the restore");
  // Both instances get the same blocks and the same events and have rendered nothing before, so
  // the exact comparison below is fair. Rendering only one of them earlier would let their
  // histories differ.
  const std::vector<double> a = RenderPhrase(*first, 200);
  const std::vector<double> b = RenderPhrase(*second, 200);
  Check(!a.empty() && Rms(a) > 1e-3, "a note sounds (rms " + std::to_string(Rms(a)) + ")");
  // Two failed renders would also compare equal, which is why the check above requires a non-empty
  // result.
  Check(a == b, "the restored instance renders the same samples");
  std::vector<uint8_t> again;
  // Saved after the render, so this also shows that playing a note leaves the stored state
  // unchanged.
  Check(second->SaveState(again) && again == state, "its state reads back byte for byte");
  // A damaged state changes nothing.
  std::vector<uint8_t> damaged(state.begin(), state.begin() + state.size() / 2);
  // The return value is not examined; what counts is that the state saved afterwards still equals
  // the full one.
  second->RestoreState(damaged);
  std::vector<uint8_t> after;
  Check(second->SaveState(after) && after == state, "half a state is refused, nothing changed");

  // Instances go before the module, since their code lives in the DLL that the module's destructor
  // unloads.
  first.reset();
  second.reset();
  module.reset();
  // Prints its line when the teardown has been survived; a crash in it would end the run before
  // this point.
  Check(true, "instances released, ExitDll, FreeLibrary");
  CheckLoadFromACyrillicFolder(bundle);
  std::printf("%s: %d failed\n", failures == 0 ? "PASSED" : "FAILED", failures);
  return failures == 0 ? 0 : 1;
}
