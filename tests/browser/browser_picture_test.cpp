// The browser in every look: the dimming behind it measured, and the scenes written as PNG for
// people to look at (test-output/editor/browser-*.png).
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/settings.h"
#include "editor/palette.h"
#include "tests/browser/browser_rig.h"

namespace ostrel::test {
namespace {

// The presets use the spec form of BrowserRig, "Folder/Name|CATEGORY", and the script runs after
// they are written. The name goes into the picture's file name, so two scenes sharing one would
// overwrite each other.
struct Scene {
  const char* name;
  std::vector<std::string> presets;
  const char* script;
};

// Cyrillic names and descriptions, a category, a folder whose name is no valid UTF-8.
const std::vector<std::string> kLibrary = {
    "\xD0\x91\xD0\xB0\xD1\x81 \xD0\xA1\xD0\xB8\xD0\xBD\xD1\x82\xD0\xB5\xD0\xB7|BASS",
    "Lead One|LEAD", "Pads/Warm Pad|PAD", "Pads/Glass", "Bad\xFF" "Folder/Odd", "Growl"};

// Sidebar targets depend on the sort order of kLibrary: its two folders follow "MY PRESETS" at
// entry1, and "Bad" sorts before "Pads", so entry2 is the broken one. The three folder clicks in
// save-new-folder step past both folders to the new-folder choice.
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

// The flush completes pending drawing before the memory is read directly. The stride is in bytes
// and may exceed the row's width, so the row is found in bytes and then indexed as 32-bit pixels.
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
    // A black layer of alpha a leaves 1 - a/255 of what lies below. A channel of 200 should thus
    // fall to about 68 in the dark theme and 106 in the light one.
    const double keep = 1.0 - (dark ? 168.0 : 120.0) / 255.0;
    for (int shift : {0, 8, 16}) {
      const double was = (before >> shift) & 0xFF, now = (after >> shift) & 0xFF;
      EXPECT_NEAR(now, was * keep, 1.5) << shift;
    }
  }
}

// Only the writing of the pictures is checked. Four looks times twelve scenes give 48 files.
TEST(BrowserPictures, EveryScene) {
  for (const PanelLook& look : {PanelLook{1.f, false, false, false}, PanelLook{1.f, true, true, false},
                                PanelLook{2.f, false, false, false}, PanelLook{2.f, true, true, false}}) {
    for (const Scene& scene : kScenes) {
      SCOPED_TRACE(scene.name);
      BrowserRig rig(scene.presets, look);
      rig.Run(scene.script);
      // Scripts have no hover step, so this scene moves the pointer itself, to the same x as the
      // "init" target.
      if (std::string(scene.name) == "field-hover-init") rig.H().Move(rig.Bar().Bounds().L + 40, 30);
      // The dark look at scale 2 gives "browser-browse-dark-200.png" for the first scene.
      const std::string file = TestOutputFolder() + "/browser-" + scene.name + "-" +
                               (look.dark ? "dark" : "light") + "-" +
                               std::to_string(static_cast<int>(std::lround(look.scale * 100))) +
                               ".png";
      EXPECT_TRUE(rig.H().WritePng(file)) << file;
    }
  }
}

}  // namespace
}  // namespace ostrel::test
