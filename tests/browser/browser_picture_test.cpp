// The browser in every look: the dimming behind it measured, and the scenes written as PNG for
// people to look at (test-output/editor/browser-*.png).
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "editor/palette.h"
#include "tests/browser/browser_rig.h"

namespace ostrel::test {
namespace {

struct Scene {
  const char* name;
  std::vector<std::string> presets;
  const char* script;
};

// Cyrillic names and descriptions, a category, a folder whose name is no valid UTF-8.
const std::vector<std::string> kLibrary = {
    "\xD0\x91\xD0\xB0\xD1\x81 \xD0\xA1\xD0\xB8\xD0\xBD\xD1\x82\xD0\xB5\xD0\xB7|BASS",
    "Lead One|LEAD", "Pads/Warm Pad|PAD", "Pads/Glass", "Bad\xFF" "Folder/Odd", "Growl"};

const Scene kScenes[] = {
    {"browse", kLibrary, "browse; key Down"},
    {"category-sure", kLibrary, "browse; click entry6; key PgDn; key PgDn; click b1"},
    {"search-status", kLibrary, "browse; type \xD0\x91\xD0\xB0\xD1\x81; click row0; click b1; click b1"},
    {"my-presets", kLibrary, "browse; click entry1; click row0"},
    {"broken-folder", kLibrary, "browse; click entry2"},
    {"empty", {}, "browse; click entry1"},
    {"no-match", kLibrary, "browse; type zzzz"},
    {"save-form", kLibrary, "save; erase; click desc"},
    {"save-new-folder", kLibrary,
     "save; click folder; click folder; click folder; type \xD0\x9C\xD0\xBE\xD0\xB8"},
    {"field-factory", {}, "click next; click next; click next"},
    {"field-user", kLibrary, "browse; click entry1; click row0; click close"},
    {"field-hover-init", {}, ""},
};

uint32_t PixelAt(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

TEST(BrowserPictures, DimsTheEditorByTheTheme) {
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    BrowserRig rig({}, {1.f, dark, false, false});
    rig.H().WritePng(TestOutputFolder() + "/browser-unused.png");
    const uint32_t before = PixelAt(rig.H().G().TargetSurface(), 150, 300);
    rig.Run("browse");
    rig.H().WritePng(TestOutputFolder() + "/browser-unused.png");
    const uint32_t after = PixelAt(rig.H().G().TargetSurface(), 150, 300);
    const double keep = 1.0 - (dark ? 168.0 : 120.0) / 255.0;
    for (int shift : {0, 8, 16}) {
      const double was = (before >> shift) & 0xFF, now = (after >> shift) & 0xFF;
      EXPECT_NEAR(now, was * keep, 1.5) << shift;
    }
  }
}

TEST(BrowserPictures, EveryScene) {
  for (const PanelLook& look : {PanelLook{1.f, false, false, false}, PanelLook{1.f, true, true, false},
                                PanelLook{2.f, false, false, false}, PanelLook{2.f, true, true, false}}) {
    for (const Scene& scene : kScenes) {
      SCOPED_TRACE(scene.name);
      BrowserRig rig(scene.presets, look);
      rig.Run(scene.script);
      if (std::string(scene.name) == "field-hover-init") rig.H().Move(rig.Bar().Bounds().L + 40, 30);
      const std::string file = TestOutputFolder() + "/browser-" + scene.name + "-" +
                               (look.dark ? "dark" : "light") + "-" +
                               std::to_string(static_cast<int>(std::lround(look.scale * 100))) +
                               ".png";
      EXPECT_TRUE(rig.H().WritePng(file)) << file;
    }
  }
}

// A frame repaints only what changed (the panel's inside while the browser is open, with
// nothing below it painted): after every step it must show what a full repaint shows.
TEST(BrowserPictures, EveryFrameShowsWhatAFullRepaintShows) {
  const char* scripts[] = {
      "browse; type a; type b; key Back; key Down; key PgDn; pointer row2; key Up",
      "browse; click entry1; click row0; click b1; key Down; click b1; frames 3; click close",
      "save; type x; key Tab; type y; click folder; click type; key Esc",
  };
  for (const PanelLook& look :
       {PanelLook{1.f, false, false, false}, PanelLook{0.75f, true, true, false},
        PanelLook{2.f, true, false, false}}) {
    for (const char* script : scripts) {
      SCOPED_TRACE(testing::Message() << script << " at " << look.scale);
      BrowserRig incremental(kLibrary, look), full(kLibrary, look);
      std::stringstream steps(script);
      std::string step;
      while (std::getline(steps, step, ';')) {
        SCOPED_TRACE(step);
        incremental.Run(step);
        full.Run(step);
        incremental.H().Frames(1);
        full.H().G().MarkAllControlsDirty();
        full.H().Frames(1);
        cairo_surface_t* a = incremental.H().G().TargetSurface();
        cairo_surface_t* b = full.H().G().TargetSurface();
        const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
        int differing = 0;
        for (int y = 0; y < h; y += 1)
          for (int x = 0; x < w; x += 1) differing += PixelAt(a, x, y) != PixelAt(b, x, y);
        EXPECT_EQ(differing, 0);
      }
    }
  }
}

}  // namespace
}  // namespace ostrel::test
