// The browser in every look: the dimming behind it measured, and the scenes written as PNG for
// people to look at (test-output/editor/browser-*.png).
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "editor/palette.h"
#include "presets/factory_presets.h"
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
    "Lead One|LEAD", "Pads/Warm Pad|PAD", "Pads/Glass",
#ifndef _WIN32
    // A folder whose name is no UTF-8: Linux keeps names as bytes; Windows keeps them as UTF-16
    // and is never handed such a name.
    "Bad\xFF"
    "Folder/Odd",
#endif
    "Growl"};

const Scene kScenes[] = {
    {"browse", kLibrary, "browse; key Down"},
    {"category-sure", kLibrary, "browse; click entry6; key PgDn; key PgDn; click b1"},
    {"search-status", kLibrary,
     "browse; type \xD0\x91\xD0\xB0\xD1\x81; click row0; click b1; click b1"},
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
  const unsigned char* row =
      cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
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

TEST(BrowserPictures, EveryScene) {
  for (const PanelLook& look :
       {PanelLook{1.f, false, false, false}, PanelLook{1.f, true, true, false},
        PanelLook{2.f, false, false, false}, PanelLook{2.f, true, true, false}}) {
    for (const Scene& scene : kScenes) {
      SCOPED_TRACE(scene.name);
      BrowserRig rig(scene.presets, look);
      rig.Run(scene.script);
      if (std::string(scene.name) == "field-hover-init")
        rig.H().Move(rig.Bar().Bounds().L + 40, 30);
      const std::string file =
          TestOutputFolder() + "/browser-" + scene.name + "-" + (look.dark ? "dark" : "light") +
          "-" + std::to_string(static_cast<int>(std::lround(look.scale * 100))) + ".png";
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

// The device pixels of `r` (editor units) on a target drawn at `scale`, rounded outward.
struct PixelBox {
  int l, t, r, b;
  bool Contains(int x, int y) const { return x >= l && x < r && y >= t && y < b; }
};
PixelBox Pixels(const iplug::igraphics::IRECT& r, float scale) {
  return {static_cast<int>(std::floor(r.L * scale)), static_cast<int>(std::floor(r.T * scale)),
          static_cast<int>(std::ceil(r.R * scale)), static_cast<int>(std::ceil(r.B * scale))};
}

// The pixels of `box`, row by row.
std::vector<uint32_t> Grab(cairo_surface_t* s, const PixelBox& box) {
  std::vector<uint32_t> pixels;
  for (int y = box.t; y < box.b; ++y)
    for (int x = box.l; x < box.r; ++x) pixels.push_back(PixelAt(s, x, y));
  return pixels;
}

std::string LookName(const PanelLook& look) {
  return std::string(look.dark ? "dark" : "light") + "-" +
         std::to_string(static_cast<int>(std::lround(look.scale * 100)));
}

// A check that fails in save mode says so under the form, in the accent, for its frames, and
// is gone after them.
TEST(BrowserPictures, SaveFormShowsItsWarnings) {
  struct Case {
    const char* text;
    const char* script;
    int frames;
  };
  const Case cases[] = {
      {"NAME TAKEN \xC2\xB7 SAVE AGAIN TO REPLACE", "save; erase; type Growl; click b0", 240},
      {"NAME IT FIRST", "save; erase; click b0", 90},
      {"FOLDER NEEDS A NAME", "save; click folder; click b0", 90},
  };
  for (const PanelLook& look :
       {PanelLook{1.f, false, false, false}, PanelLook{0.75f, true, true, false},
        PanelLook{2.f, false, false, false}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.text << " " << LookName(look));
      BrowserRig rig({"Growl"}, look);
      // The script but its last step (the press that fails), then the press.
      const std::string script = c.script;
      const size_t last = script.rfind(';');
      rig.Run(script.substr(0, last));
      rig.Run("frames 1");
      OstrelBrowser& b = rig.Browser();
      const PixelBox status = Pixels(b.SaveStatusRect(), look.scale);
      const std::vector<uint32_t> before = Grab(rig.H().G().TargetSurface(), status);
      rig.Run(script.substr(last + 1));
      ASSERT_TRUE(b.saveMode);
      ASSERT_STREQ(b.statusText, c.text);
      rig.Run("frames 1");
      const std::string file = TestOutputFolder() + "/browser-save-warning-" +
                               std::to_string(&c - cases) + "-" + LookName(look) + ".png";
      EXPECT_TRUE(rig.H().WritePng(file)) << file;
      const std::vector<uint32_t> after = Grab(rig.H().G().TargetSurface(), status);
      // Letters: many pixels changed, and changed toward the accent.
      double ink[3] = {0, 0, 0};
      int changed = 0;
      for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) continue;
        ++changed;
        for (int k = 0; k < 3; ++k)
          ink[k] += static_cast<double>((after[i] >> (16 - 8 * k)) & 0xFF) -
                    static_cast<double>((before[i] >> (16 - 8 * k)) & 0xFF);
      }
      EXPECT_GT(changed, static_cast<int>(100 * look.scale * look.scale)) << file;
      const uint32_t ground = before.empty() ? 0 : before[0];
      const double toward[3] = {UiColors.accent.R - static_cast<double>((ground >> 16) & 0xFF),
                                UiColors.accent.G - static_cast<double>((ground >> 8) & 0xFF),
                                UiColors.accent.B - static_cast<double>(ground & 0xFF)};
      double dot = 0, a2 = 0, b2 = 0;
      for (int k = 0; k < 3; ++k)
        dot += ink[k] * toward[k], a2 += ink[k] * ink[k], b2 += toward[k] * toward[k];
      EXPECT_GT(dot / std::sqrt(a2 * b2 + 1e-9), 0.95) << file;
      // Kept to its line: nothing of it lies over the boxes above it.
      const PixelBox name = Pixels(b.NameBox(), look.scale);
      EXPECT_LE(status.t, name.b + 1);
      rig.Run("frames " + std::to_string(c.frames));
      EXPECT_EQ(b.statusFrames, 0);
      rig.Run("frames 1");
      EXPECT_EQ(Grab(rig.H().G().TargetSurface(), status), before);
    }
  }
}

// The longest names and descriptions the limits allow change no pixel outside the boxes their
// texts are drawn in: drawn once with them and once with one-letter texts, the two pictures
// differ only inside those boxes (list, sidebar, status line, preset field and save form, with
// a user preset's own texts and with a factory description pre-filled).
TEST(BrowserPictures, LongTextsStayInTheirBoxes) {
  const std::string longFolder = "Folder " + std::string(57, 'W');    // 64 bytes
  const std::string longName = "Preset " + std::string(57, 'M');      // 64 bytes
  const std::string longText = "Described " + std::string(130, 'W');  // 140 bytes
  ASSERT_EQ(longFolder.size(), 64u);
  ASSERT_EQ(longName.size(), 64u);
  ASSERT_EQ(longText.size(), 140u);
  int count = 0;
  const FactoryPreset* bank = FactoryPresets(count);
  int longest = 0, shortest = 0;
  for (int i = 0; i < count; ++i) {
    const size_t n = std::strlen(bank[i].description);
    if (n > std::strlen(bank[longest].description)) longest = i;
    if (n < std::strlen(bank[shortest].description)) shortest = i;
  }
  struct Scene {
    const char* name;
    const char* script;
  };
  const Scene scenes[] = {{"list", "browse; click entry2; click row0"},
                          {"field", "browse; click entry2; click row0; click close"},
                          {"save", "browse; click entry2; click row0; click close; save"},
                          {"factory", ""}};
  for (const PanelLook& look :
       {PanelLook{0.75f, false, false, false}, PanelLook{2.f, true, true, false}}) {
    for (const Scene& scene : scenes) {
      SCOPED_TRACE(testing::Message() << scene.name << " " << LookName(look));
      // One rig at a time: each has the process's profile to itself.
      const bool factory = std::string(scene.name) == "factory";
      std::vector<PixelBox> allowed;
      PixelBox footer{0, 0, 0, 0};
      const auto render = [&](bool wideTexts, std::vector<uint32_t>& pixels, int& w, int& h) {
        BrowserRig rig({wideTexts ? longFolder + "/" + longName + "|BASS|" + longText
                                  : std::string("F/N|BASS|d")},
                       look);
        if (factory) {
          rig.Bar().SelectFactoryPreset(wideTexts ? longest : shortest);
          rig.Run("save");
        } else {
          rig.Run(scene.script);
        }
        rig.Run("frames 1");
        if (wideTexts) {
          const std::string file =
              TestOutputFolder() + "/browser-long-" + scene.name + "-" + LookName(look) + ".png";
          EXPECT_TRUE(rig.H().WritePng(file)) << file;
          OstrelBrowser& b = rig.Browser();
          using iplug::igraphics::IRECT;
          std::vector<IRECT> boxes;
          const IRECT body = b.BodyRect(), list = b.ListColumn();
          const float y0 = body.T + 6.f + 22.f * 2.f;  // the folder's sidebar entry
          boxes.emplace_back(body.L + 30.f, y0, body.L + 156.f, y0 + 22.f);
          boxes.emplace_back(list.L + 20.f, body.T, list.R - 46.f, body.T + 34.f);  // row 0
          boxes.push_back(b.StatusLineRect());
          const IRECT field = rig.Bar().Bounds();
          boxes.emplace_back(field.L + 72.f, field.T, field.R - 92.f, field.B);
          for (const IRECT& r : {b.NameBox(), b.DescriptionBox()})
            boxes.emplace_back(r.L + 9.f, r.T, r.R - 9.f, r.B);
          for (const IRECT& r : {b.TypeBox(), b.FolderBox()})
            boxes.emplace_back(r.L + 9.f, r.T, r.R - 18.f, r.B);
          for (const IRECT& r : boxes) allowed.push_back(Pixels(r, look.scale));
          footer = Pixels(b.FooterRect(), look.scale);
        }
        cairo_surface_t* s = rig.H().G().TargetSurface();
        w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        pixels.clear();
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) pixels.push_back(PixelAt(s, x, y));
      };
      std::vector<uint32_t> a, n;
      int w = 0, h = 0, w2 = 0, h2 = 0;
      render(true, a, w, h);
      render(false, n, w2, h2);
      ASSERT_EQ(w, w2);
      ASSERT_EQ(h, h2);
      const std::string file =
          TestOutputFolder() + "/browser-long-" + scene.name + "-" + LookName(look) + ".png";
      int outside = 0, inside = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // Two factory sounds differ on the panel and in the list: only the form is compared.
          if (factory && !footer.Contains(x, y)) continue;
          if (a[static_cast<size_t>(y * w + x)] == n[static_cast<size_t>(y * w + x)]) continue;
          bool in = false;
          for (const PixelBox& p : allowed) in = in || p.Contains(x, y);
          ++(in ? inside : outside);
        }
      }
      EXPECT_EQ(outside, 0) << file;
      EXPECT_GT(inside, 0) << file;
    }
  }
}

}  // namespace
}  // namespace ostrel::test
