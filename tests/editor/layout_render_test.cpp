// The test layout (a few controls and an open menu on the real layout) rendered at 75, 100 and
// 200 %: the same picture at every scale, written as PNG for people to look at.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "editor/fonts.h"
#include "editor/layout.h"
#include "editor/palette.h"
#include "tests/editor/editor_harness.h"

namespace ostrel::test {
namespace {

using iplug::igraphics::EAlign;
using iplug::igraphics::IColor;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IKnobControlBase;
using iplug::igraphics::IPopupMenu;
using iplug::igraphics::IRECT;
using iplug::igraphics::MouseMods;
using iplug::igraphics::NewPopupMenu;
using iplug::igraphics::TextStyle;

// The painter and the pixel check share this constant, so the expected colour cannot drift from
// the painted one.
const IColor kKnobColor(255, 60, 64, 70);

class DemoKnob : public IKnobControlBase {
 public:
  DemoKnob(const IRECT& r, int param) : IKnobControlBase(r, param) {}
  void Paint(IGraphics& g) override {
    const IRECT& r = Bounds();
    // The 4 unit margin leaves room for the outline; an 80 x 80 knob gets a radius of 36.
    const float radius = std::min(r.W(), r.H()) * 0.5f - 4.f;
    g.FillDisc(kKnobColor, r.MW(), r.MH(), radius);
    g.StrokeCircleOutline(UiColors.line, r.MW(), r.MH(), radius, nullptr, 1.5f);
    // Values 0 to 1 cover 270 degrees centred on straight up: 0 is -135, 0.5 is 0 and 1 is +135.
    // With the angle measured from the top and y growing downward, x takes the sine and y the
    // negated cosine.
    const float a = static_cast<float>(Value() * 270.0 - 135.0) * 3.14159265f / 180.f;
    g.StrokeLine(IColor(255, 240, 240, 230), r.MW(), r.MH(), r.MW() + std::sin(a) * radius,
                 r.MH() - std::cos(a) * radius, nullptr, 2.f);
  }
};

class DemoMenuButton : public IControl {
 public:
  DemoMenuButton(const IRECT& r, const char* label) : IControl(r), label_(label) {
    auto size = NewPopupMenu();
    for (const char* s : {"75 %", "100 %", "125 %", "150 %", "175 %", "200 %"})
      size->AddMenuItem(s);
    size->ItemAt(1)->SetChecked(true);
    // The raw pointer must be taken before the move on the next line empties `size`. It stays
    // valid because `menu` then owns the submenu.
    sizeMenu = size.get();
    menu->AddMenuItem("Size", std::move(size));
    menu->AddMenuItem("Theme", NewPopupMenu());
    menu->AddMenuSeparator();
    menu->AddMenuItem("Open preset folder");
    menu->AddMenuItem("Панель (Cyrillic)")->SetEnabled(false);
    menu->AddMenuItem("Welcome screen at start")->SetChecked(true);
    SetDoubleClickAsPress(true);
  }
  void PressAt(float, float, const MouseMods&) override {
    if (Graphics() != nullptr) Graphics()->ShowControlMenu(*this, *menu, Bounds().GetPadded(4));
  }
  void Paint(IGraphics& g) override {
    g.FillBox(UiColors.raised, Bounds());
    g.StrokeBox(UiColors.line, Bounds());
    g.DrawTextInBox(TextStyle(11.f, UiColors.text, MonoFont), label_, Bounds());
  }
  std::unique_ptr<IPopupMenu> menu = NewPopupMenu();
  IPopupMenu* sizeMenu = nullptr;

 private:
  const char* label_;
};

// The builder lambda captures `this` to fill in `button`, so the object must stay where it was
// constructed for as long as the harness may call it.
struct TestLayout {
  DemoMenuButton* button = nullptr;
  std::unique_ptr<EditorHarness> h;

  explicit TestLayout(float scale) {
    h = std::make_unique<EditorHarness>(
        [this](IGraphics& g) {
          BuildEditorLayout(g.GetDelegate(), g);
          for (int i = 0; i < 4; ++i) {
            const float l = 120.f + 110.f * static_cast<float>(i);
            g.AttachUntaggedControl(std::make_unique<DemoKnob>(IRECT(l, 200, l + 80, 280), i));
          }
          button = static_cast<DemoMenuButton*>(g.AttachTaggedControl(
              std::make_unique<DemoMenuButton>(IRECT(1226, 18, 1330, 42), "SETTINGS"), 20));
        },
        scale);
  }
  // Opens the menu with the size submenu showing and its second item under the pointer.
  void OpenMenu() {
    h->Click(1240, 30);
    auto& m = h->G().PopupMenuControl();
    const IRECT size = m.CellRect(0, 0);
    // Hovering the "Size" row opens the submenu, so this must happen before a cell of panel 1 is
    // asked for.
    h->Move(size.MW(), size.MH());
    const IRECT item = m.CellRect(1, 2);
    h->Move(item.MW(), item.MH());
    h->Frames(12);
  }
};

uint32_t PixelAt(cairo_surface_t* s, float x, float y, float scale) {
  // Cairo requires a flush before the memory of a surface is read directly, or pending drawing may
  // be missing.
  cairo_surface_flush(s);
  const int px = static_cast<int>(x * scale);
  const int py = static_cast<int>(y * scale);
  // The stride counts bytes, so the row is found with a byte pointer and only then read as 32-bit
  // pixels.
  const unsigned char* row =
      cairo_image_surface_get_data(s) + py * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[px];
}

// Packs a colour the way cairo stores ARGB32, with alpha in the top byte. Cairo premultiplies its
// colours, so a direct comparison fits opaque colours only. kKnobColor becomes 0xFF3C4046.
uint32_t Argb(const IColor& c) {
  return (static_cast<uint32_t>(c.A) << 24) | (static_cast<uint32_t>(c.R) << 16) |
         (static_cast<uint32_t>(c.G) << 8) | static_cast<uint32_t>(c.B);
}

TEST(LayoutRender, TestLayoutLooksTheSameAt75And100And200Percent) {
  for (float scale : {0.75f, 1.f, 2.f}) {
    TestLayout t(scale);
    t.OpenMenu();
    IGraphics& g = t.h->G();
    ASSERT_TRUE(g.IsMenuOpen());
    ASSERT_EQ(g.PopupMenuControl().PanelCount(), 2);
    // The sizes come out as 1116 x 510, 1488 x 680 and 2976 x 1360.
    EXPECT_EQ(g.TargetPixelWidth(), static_cast<int>(std::ceil(1488 * scale)));
    EXPECT_EQ(g.TargetPixelHeight(), static_cast<int>(std::ceil(680 * scale)));
    const std::string path = TestOutputFolder() + "/test-layout-" +
                             std::to_string(static_cast<int>(scale * 100)) + ".png";
    ASSERT_TRUE(t.h->WritePng(path));
    cairo_surface_t* s = g.TargetSurface();
    // Background (the header strip), knob face and the two menu panels sit at the same editor units
    // at every scale.
    EXPECT_EQ(PixelAt(s, 40, 30, scale), Argb(UiColors.background)) << scale;
    // The first knob spans 120 to 200 by 200 to 280, so its centre is (160, 240). The probe lies
    // 18 units above that, well within the radius of 36.
    EXPECT_EQ(PixelAt(s, 160, 222, scale), Argb(kKnobColor)) << scale;
    for (int level = 0; level < 2; ++level) {
      const IRECT p = g.PopupMenuControl().PanelRect(level);
      // The probe sits just inside the bottom right corner, where the bare panel colour is
      // expected and not an item's text.
      EXPECT_EQ(PixelAt(s, p.R - 3.f, p.B - 2.f, scale), Argb(UiColors.panel))
          << scale << " " << level;
    }
  }
}

TEST(LayoutRender, ChoosingFromTheSubmenuReachesTheButton) {
  struct Chooser : DemoMenuButton {
    using DemoMenuButton::DemoMenuButton;
    void MenuChosen(IPopupMenu* m, int index) override {
      chosen = m;
      chosenIndex = index;
    }
    IPopupMenu* chosen = nullptr;
    // -2 is no item index and also differs from -1, so a callback that never came cannot pass for
    // a choice.
    int chosenIndex = -2;
  };
  // Declared before the harness because the builder writes to it by reference; the graphics object
  // owns the control it points to.
  Chooser* c = nullptr;
  EditorHarness h([&](IGraphics& g) {
    BuildEditorLayout(g.GetDelegate(), g);
    c = static_cast<Chooser*>(
        g.AttachUntaggedControl(std::make_unique<Chooser>(IRECT(1226, 18, 1330, 42), "SETTINGS")));
  });
  h.Click(1240, 30);
  auto& m = h.G().PopupMenuControl();
  const IRECT size = m.CellRect(0, 0);
  h.Move(size.MW(), size.MH());
  const IRECT item = m.CellRect(1, 4);
  h.Move(item.MW(), item.MH());
  h.Click(item.MW(), item.MH());
  // The callback names the submenu that holds the item, not the root menu, and the index counts
  // within that submenu: 4 is "175 %".
  EXPECT_EQ(c->chosen, c->sizeMenu);
  EXPECT_EQ(c->chosenIndex, 4);
}

}  // namespace
}  // namespace ostrel::test
