// Ostrel's class record, module factory, instance creation and editor-size hooks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ostrel.h"
#include "module/plugin_entry.h"
#ifdef OSTREL_WITH_EDITOR
#include "platform/graphics/igraphics.h"
#endif

namespace {

using namespace Steinberg;

// Each field of the record is checked against a literal, so any change to what a host reads, even
// a version bump, must be made here as well.
TEST(OstrelFactory, ClassRecordIsExact) {
  const PClassInfo2& info = ostrel::ProcessorClassInfo();
  const unsigned char expected[16] = {0x0D, 0xE7, 0xAE, 0xF2, 0xDE, 0x00, 0x4E, 0x4F,
                                      'Q',  'l',  'w',  'k',  'O',  's',  't',  'l'};
  // The id is compared as 16 raw bytes because its sixth byte is 0: a string comparison would stop
  // there and miss the ten bytes after it.
  EXPECT_EQ(std::memcmp(info.cid, expected, 16), 0);
  EXPECT_EQ(info.cardinality, 0x7FFFFFFF);
  EXPECT_STREQ(info.category, "Audio Module Class");
  EXPECT_STREQ(info.name, "Ostrel");
  EXPECT_EQ(info.classFlags, 2u);
  EXPECT_STREQ(info.subCategories, "Instrument|Synth");
  EXPECT_STREQ(info.vendor, "");
  EXPECT_STREQ(info.version, "1.1.1");
  EXPECT_STREQ(info.sdkVersion, "VST 3.8.0");
  // Fields are zero-padded to their sizes.
  for (size_t i = std::strlen(info.name); i < sizeof info.name; ++i) ASSERT_EQ(info.name[i], 0);
}

TEST(OstrelFactory, SecondCallReturnsTheSameFactoryWithOneMoreReference) {
  IPluginFactory* first = GetPluginFactory();
  ASSERT_NE(first, nullptr);
  // addRef returns the count after adding, so taking 1 off gives the count before this probe. The
  // release on the next line undoes the probe.
  const uint32 before = first->addRef() - 1;
  first->release();
  IPluginFactory* second = GetPluginFactory();
  EXPECT_EQ(second, first);
  // GetPluginFactory must have added one reference of its own. If before was 1, the count is now
  // 2, addRef returns 3, and 3 - 1 equals 1 + 1.
  EXPECT_EQ(second->addRef() - 1, before + 1);
  second->release();

  PFactoryInfo info{};
  ASSERT_EQ(first->getFactoryInfo(&info), kResultOk);
  EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
  ASSERT_EQ(first->countClasses(), 1);
  PClassInfo basic{};
  ASSERT_EQ(first->getClassInfo(0, &basic), kResultOk);
  EXPECT_EQ(std::memcmp(basic.cid, ostrel::ProcessorClassInfo().cid, 16), 0);
  // With one class, index 1 is the first one out of range.
  EXPECT_EQ(first->getClassInfo(1, &basic), kInvalidArgument);

  // A host that releases every reference it got still finds a live factory next time.
  first->release();
  // From here on first serves only as an address to compare with; calls go through third, which
  // has its own reference.
  second->release();
  IPluginFactory* third = GetPluginFactory();
  EXPECT_EQ(third, first);
  PFactoryInfo again{};
  EXPECT_EQ(third->getFactoryInfo(&again), kResultOk);
  third->release();
}

TEST(OstrelFactory, AfterModuleExitANewFactoryIsBuilt) {
  ASSERT_TRUE(ModuleEntry(nullptr));
  IPluginFactory* held = GetPluginFactory();
  // The module exits while held is still outstanding, as with a host that lets go of its factory
  // late.
  ASSERT_TRUE(ModuleExit());
  // The host's own reference keeps the old one alive; a new call builds a working factory.
  EXPECT_EQ(held->countClasses(), 1);
  held->release();
  // fresh is not compared with held: once the old factory is gone, a new one may get the same
  // address.
  IPluginFactory* fresh = GetPluginFactory();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->countClasses(), 1);
  fresh->release();
}

TEST(OstrelFactory, CreatesInstancesForEveryInterfaceOfTheComponent) {
  IPluginFactory* factory = GetPluginFactory();
  const char* cid = ostrel::ProcessorClassInfo().cid;
  for (const FUID* iid :
       {&Vst::IComponent::iid, &Vst::IAudioProcessor::iid, &Vst::IEditController::iid}) {
    // Cleared on each pass, so the null check below judges this call and not the one before.
    void* obj = nullptr;
    ASSERT_EQ(factory->createInstance(cid, iid->bytes, &obj), kResultOk);
    ASSERT_NE(obj, nullptr);
    // Every interface asked for derives from FUnknown, so the untyped pointer can be released
    // through it. Each pass makes an instance of its own and gives it back here.
    static_cast<FUnknown*>(obj)->release();
  }
  // Starts as a non-null junk value, so the check for null proves that the refused call wrote to
  // obj and did not just leave it alone.
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->createInstance(cid, Vst::IConnectionPoint::iid.bytes, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  const char wrong[16] = {};
  EXPECT_NE(factory->createInstance(wrong, Vst::IComponent::iid.bytes, &obj), kResultOk);
  factory->release();
}

#ifndef OSTREL_WITH_EDITOR
// A module built without its editor offers no view; the host shows its own controls.
TEST(Ostrel, WithoutTheEditorThereIsNoView) {
  FUnknown* unknown = ostrel::NewPluginInstance();
  ASSERT_NE(unknown, nullptr);
  // The queried interface counts as a second reference to the same object, so both pointers are
  // released at the end.
  auto* controller = QueryInterfaceOf<Vst::IEditController>(unknown);
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->createView("editor"), nullptr);
  controller->release();
  unknown->release();
}
#else
// The editor view takes this system's window type and no other.
void ExpectOnlyViewType(const char* own, const char* other) {
  FUnknown* unknown = ostrel::NewPluginInstance();
  ASSERT_NE(unknown, nullptr);
  auto* controller = QueryInterfaceOf<Vst::IEditController>(unknown);
  ASSERT_NE(controller, nullptr);
  // Views are asked for by name: "editor" gives one, an unknown name gives null.
  EXPECT_EQ(controller->createView("no such view"), nullptr);
  IPlugView* view = controller->createView("editor");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->isPlatformTypeSupported(own), kResultTrue);
  // Any code but kResultTrue counts as a refusal.
  EXPECT_NE(view->isPlatformTypeSupported(other), kResultTrue);
  view->release();
  controller->release();
  unknown->release();
}

#ifdef _WIN32
TEST(Ostrel, OffersAWin32EditorViewAndNoOther) {
  ExpectOnlyViewType("HWND", "X11EmbedWindowID");
}
#else
TEST(Ostrel, OffersAnX11EditorViewAndNoOther) {
  ExpectOnlyViewType("X11EmbedWindowID", "HWND");
}
#endif

TEST(Ostrel, EditorViewKeepsItsPlugInAliveAfterTheHostReleasesIt) {
  FUnknown* unknown = ostrel::NewPluginInstance();
  ASSERT_NE(unknown, nullptr);
  auto* controller = QueryInterfaceOf<Vst::IEditController>(unknown);
  ASSERT_NE(controller, nullptr);
  IPlugView* view = controller->createView("editor");
  ASSERT_NE(view, nullptr);
  // Both of the host's references go while the view is still open. Unless the view holds one
  // itself, the plug-in is destroyed here and getSize below reads freed memory.
  controller->release();
  unknown->release();
  ViewRect rect{};
  EXPECT_EQ(view->getSize(&rect), kResultOk);  // reads the plug-in's editor size
  EXPECT_GT(rect.right - rect.left, 0);
  EXPECT_GT(rect.bottom - rect.top, 0);
  view->release();
}
#endif

// A requested size, whether it is accepted as it stands, and the size that comes back. In the
// table accepted is true just where the two sizes are equal.
struct SnapCase {
  int width, height;
  bool accepted;
  int snappedWidth, snappedHeight;
};

class OstrelSnap : public ::testing::TestWithParam<SnapCase> {};

TEST_P(OstrelSnap, SnapsToTheBaseAspectWithinScaleLimits) {
  const SnapCase& c = GetParam();
  // The object is reference counted and starts with one reference, so it is given up with release
  // and not with delete.
  ostrel::Ostrel* plug = new ostrel::Ostrel();
  int w = c.width, h = c.height;
  // w and h go in as the request and are overwritten with the snapped size.
  EXPECT_EQ(plug->SnapEditorSize(w, h), c.accepted);
  EXPECT_EQ(w, c.snappedWidth);
  EXPECT_EQ(h, c.snappedHeight);
  plug->release();
}

// The base is 1488x680 and the scale runs from 0.75 to 2. 5000x1000 is bound by its height: 1000 /
// 680 = 1.4706, times 1488 gives 2188. 1860x1000 is bound by its width: 1860 / 1488 = 1.25, times
// 680 gives 850. 744x340 would be 0.5 and is raised to 0.75, or 1116x510.
INSTANTIATE_TEST_SUITE_P(
    Table, OstrelSnap,
    ::testing::Values(SnapCase{1488, 680, true, 1488, 680}, SnapCase{744, 340, false, 1116, 510},
                      SnapCase{5000, 1000, false, 2188, 1000},
                      SnapCase{2976, 1360, true, 2976, 1360},
                      SnapCase{9000, 9000, false, 2976, 1360},
                      SnapCase{1860, 1000, false, 1860, 850}, SnapCase{0, 0, false, 1116, 510}),
    [](const ::testing::TestParamInfo<SnapCase>& info) {
      // The size becomes the test's name, such as 744x340, so two rows must not share a size:
      // googletest needs unique names.
      return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

// Records what the plug-in asks of an open editor.
struct FakeEditor final : iplug::IEditorControls {
  void SetControlsFromParam(int, double) override {}
  void SendControlMessage(int, int, int, const void*) override {}
  float ScreenScaleFactor() const override { return screenScale; }
  void ResizeEditorArea(int w, int h, float scale) override { resizes.push_back({w, h, scale}); }
  struct Resize {
    int w, h;
    float scale;
  };
  float screenScale = 1.0f;
  std::vector<Resize> resizes;
};

// The controls are set but OpenEditor is not called, so a non-null controls pointer alone must not
// count as an open editor.
TEST(Ostrel, HostWindowResizeDoesNothingWhileTheEditorIsClosed) {
  ostrel::Ostrel* plug = new ostrel::Ostrel();
  FakeEditor editor;
  plug->SetEditorControls(&editor);
  const int w = plug->EditorWidth(), h = plug->EditorHeight();
  plug->HandleHostWindowResize(2000, 1000);
  EXPECT_TRUE(editor.resizes.empty());
  EXPECT_EQ(plug->EditorWidth(), w);
  EXPECT_EQ(plug->EditorHeight(), h);
  plug->release();
}

#ifdef OSTREL_WITH_EDITOR
// The expected scale is the smaller of width / 1488 and height / 680, divided by the screen scale
// and held within 0.75 to 2. 2976x1360 on a screen of 2 gives 2 / 2 = 1; 1860x2000 gives min(1.25,
// 2.94) = 1.25; 100x100 gives 0.07, raised to 0.75.
TEST(Ostrel, HostWindowResizeScalesTheOpenEditor) {
  const struct {
    int width, height;
    float screen, scale;
  } cases[] = {{1488, 680, 1.0f, 1.0f}, {2976, 1360, 2.0f, 1.0f}, {2976, 2000, 1.0f, 2.0f},
               {100, 100, 1.0f, 0.75f}, {9000, 9000, 1.0f, 2.0f}, {1860, 2000, 1.0f, 1.25f}};
  for (const auto& c : cases) {
    ostrel::Ostrel* plug = new ostrel::Ostrel();
    FakeEditor editor;
    editor.screenScale = c.screen;
    // The hook captures this pass's locals by reference, so the editor has to be opened and closed
    // within the same pass.
    plug->MakeGraphicsHook = [&] {
      // Real graphics, since the closing hook reads their scale; the stand-in takes the resize.
      iplug::igraphics::IGraphics* g =
          iplug::igraphics::CreateWindowGraphics(*plug, 1488, 680, 60, 1.0f);
      plug->SetEditorControls(&editor);
      return g;
    };
    plug->LayoutHook = [](iplug::igraphics::IGraphics*) {};  // nothing to lay out on a stand-in
    ASSERT_NE(plug->OpenEditor(), nullptr);
    plug->HandleHostWindowResize(c.width, c.height);
    // Exactly one call is expected, even in the first row, where the scale stays 1. The check is
    // fatal because the lines below index the first entry.
    ASSERT_EQ(editor.resizes.size(), 1u);
    // The size passed on is the unscaled base in every row; only the scale carries the change.
    EXPECT_EQ(editor.resizes[0].w, 1488);
    EXPECT_EQ(editor.resizes[0].h, 680);
    EXPECT_FLOAT_EQ(editor.resizes[0].scale, c.scale) << c.width << "x" << c.height;
    // Closed before the release, while the fake editor and the hooks still exist.
    plug->CloseEditor();
    plug->release();
  }
}
#endif

}  // namespace
