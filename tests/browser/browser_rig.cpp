// The browser rig: the real editor in its own profile, driven by event scripts.
#include "tests/browser/browser_rig.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/control_tags.h"
#include "core/settings.h"
#include "platform/os/files.h"
#include "platform/text/utf8.h"
#include "presets/user_presets.h"

namespace ostrel::test {

using iplug::IKeyPress;

// Turns script text into pointer and key events on a real editor and lets tests reach its bar and
// browser. Run splits a script into steps, Point finds a named target in the browser's present
// layout, and the harness delivers the click or key. WritePreset makes files through the plug-in's
// own save message, so the constructor has to build the editor before it writes presets. The key
// position set by a pointer step lasts across Run calls on the same rig.
BrowserRig::BrowserRig(const std::vector<std::string>& presets, PanelLook look) {
  EnsurePresetFolders();
  editor_ = std::make_unique<PanelEditor>(look);
  for (const std::string& spec : presets) EXPECT_TRUE(WritePreset(spec)) << spec;
  // The browser scanned at the build; the files written since are seen at its next opening.
  RescanUserPresets(Browser().store);
}

BrowserRig::~BrowserRig() {
  // The editor goes first, while profile_ still exists and before the globals change under it. The
  // three values outlive the rig, so without the reset a changed one would carry over into the
  // next test.
  editor_.reset();
  LatinLettering = false;
  ThemeSetting = 0;
  UiScale = 1.f;
}

ZrPresetField& BrowserRig::Bar() {
  return dynamic_cast<ZrPresetField&>(*editor_->G().ControlByTag(TagPresetField));
}

OstrelBrowser& BrowserRig::Browser() {
  return dynamic_cast<OstrelBrowser&>(*editor_->G().ControlByTag(TagBrowser));
}

std::string BrowserRig::UserFolder() const {
  return std::string(GetPresetsFolder()) + "/User";
}

bool BrowserRig::WritePreset(const std::string& spec) {
  std::string name = spec, category, description;
  const size_t bar = name.find('|');
  if (bar != std::string::npos) {
    // The tail is copied out before resize cuts it off. "Bass/Growl|BASS|A low growl" gives the
    // name "Bass/Growl", the category "BASS" and the description "A low growl".
    category = name.substr(bar + 1);
    name.resize(bar);
    if (const size_t second = category.find('|'); second != std::string::npos) {
      description = category.substr(second + 1);
      category.resize(second);
    }
  }
  if (description.empty()) description = "about " + name;
  const size_t slash = name.find('/');
  if (slash != std::string::npos)
    iplug::CreateFolderUtf8((UserFolder() + "/" + name.substr(0, slash)).c_str());
  std::string payload = UserFolder() + "/" + name + ".ostrel";
  // The message is three zero-terminated strings in the order path, description, category, which
  // is not the order of the spec. The zeros need push_back, because appending "\0" as a C string
  // would add nothing.
  payload.push_back('\0');
  payload += description;
  payload.push_back('\0');
  payload += category;
  payload.push_back('\0');
  // Sent untagged, so nothing answers: only the file is made.
  Plug().SendEditorMessage(MsgSavePreset, -1, static_cast<int>(payload.size()), payload.data());
  return iplug::PathExistsUtf8((UserFolder() + "/" + name + ".ostrel").c_str());
}

void BrowserRig::Point(const std::string& target, float& x, float& y) {
  OstrelBrowser& b = Browser();
  const auto centre = [&x, &y](const iplug::igraphics::IRECT& r) {
    x = r.MW();
    y = r.MH();
  };
  const iplug::igraphics::IRECT field = Bar().Bounds();
  if (target == "name")
    centre(b.NameBox());
  else if (target == "desc")
    centre(b.DescriptionBox());
  else if (target == "type")
    centre(b.TypeBox());
  else if (target == "folder")
    centre(b.FolderBox());
  else if (target == "b0")
    centre(b.FooterButton(0));
  else if (target == "b1")
    centre(b.FooterButton(1));
  else if (target == "search")
    centre(b.SearchBox());
  else if (target == "close")
    centre(b.CloseBox());
  else if (target == "outside")
    x = 100.f, y = 20.f;
  else if (target == "prev")
    x = field.L + 10.f, y = field.MH();
  else if (target == "next")
    x = field.R - 10.f, y = field.MH();
  else if (target == "init")
    x = field.L + 40.f, y = field.MH();
  else if (target.rfind("row", 0) == 0) {
    // Row numbers count from the top of the whole list, so the scroll comes off: row15 at
    // listScroll 1 sits at position 14, centred 34 * 14 + 17 = 493 below the body's top.
    const int row = std::stoi(target.substr(3)) - b.listScroll;
    x = b.ListColumn().MW();
    y = b.BodyRect().T + 34.f * static_cast<float>(row) + 17.f;
  } else if (target.rfind("entry", 0) == 0) {
    const int entry = std::stoi(target.substr(5)) - b.sidebarScroll;
    x = b.SidebarColumn().MW();
    y = b.BodyRect().T + 6.f + 22.f * static_cast<float>(entry) + 11.f;
  } else {
    ADD_FAILURE() << "no target " << target;
  }
}

void BrowserRig::Run(const std::string& script) {
  std::stringstream steps(script);
  std::string step;
  while (std::getline(steps, step, ';')) {
    // Only leading spaces go, and the argument starts after the first space, so "type   a" types
    // two spaces and an "a". Spaces at the end are typed too, and a blank step is skipped.
    step.erase(0, step.find_first_not_of(' '));
    const size_t space = step.find(' ');
    const std::string command = step.substr(0, space);
    const std::string arg = space == std::string::npos ? std::string() : step.substr(space + 1);
    float x = 0.f, y = 0.f;
    const iplug::igraphics::IRECT field = Bar().Bounds();
    if (command == "browse") {
      H().Click(field.MW(), field.MH());
    } else if (command == "save") {
      H().Click(field.R - 39.f, field.MH());
    } else if (command == "click" || command == "rclick" || command == "shift") {
      Point(arg, x, y);
      iplug::igraphics::MouseMods mods =
          command == "rclick" ? EditorHarness::Right() : EditorHarness::Left();
      mods.shift = command == "shift";
      H().Click(x, y, mods);
    } else if (command == "dclick") {
      Point(arg, x, y);
      H().DoubleClick(x, y);
    } else if (command == "pointer") {
      // Sends no event: the point is stored for later keys and does not follow its target if the
      // layout moves.
      Point(arg, keyX_, keyY_);
    } else if (command == "erase") {
      // Backspace until the focused field is surely empty (no field takes more than 123 bytes).
      for (int i = 0; i < 124; ++i) H().Key(keyX_, keyY_, IKeyPress(iplug::kVK_BACK, ""));
    } else if (command == "frames") {
      for (int i = 0; i < std::stoi(arg); ++i) {
        // Marked dirty so that each frame has something to paint, as the status countdown runs on
        // paints.
        editor_->G().MarkAllControlsDirty();
        H().Frames(1);
      }
    } else if (command == "type") {
      size_t pos = 0;
      while (pos < arg.size()) {
        const size_t start = pos;
        iplug::DecodeUtf8(arg, pos, iplug::Utf8Errors::Lenient);
        const std::string ch = arg.substr(start, pos - start);
        int vk = 0;
        const char c = ch[0];
        // A letter's key code is its capital, so "b" and "B" both give 66 and differ in text and
        // shift flag. Characters such as "&" or "é" keep code 0 and are carried by their text
        // alone.
        if (c >= 'a' && c <= 'z') vk = c - 'a' + 'A';
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) vk = c;
        if (c == ' ') vk = iplug::kVK_SPACE;
        H().Key(keyX_, keyY_, IKeyPress(vk, ch.c_str(), c >= 'A' && c <= 'Z'));
      }
    } else if (command == "key") {
      const struct {
        const char* name;
        int vk;
      } keys[] = {
          {"Enter", iplug::kVK_RETURN}, {"Esc", iplug::kVK_ESCAPE}, {"Tab", iplug::kVK_TAB},
          {"Back", iplug::kVK_BACK},    {"Del", iplug::kVK_DELETE}, {"Up", iplug::kVK_UP},
          {"Down", iplug::kVK_DOWN},    {"PgUp", iplug::kVK_PRIOR}, {"PgDn", iplug::kVK_NEXT}};
      bool found = false;
      for (const auto& k : keys)
        if (arg == k.name) {
          H().Key(keyX_, keyY_, IKeyPress(k.vk, ""));
          found = true;
        }
      EXPECT_TRUE(found) << "no key " << arg;
    } else if (!command.empty()) {
      ADD_FAILURE() << "no step " << step;
    }
  }
}

}  // namespace ostrel::test
