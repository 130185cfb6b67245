// The real instrument's editor with its preset field and browser, in a profile of its own, driven
// by event scripts: "browse; type bass; key Down; click b1". Keys go in with the pointer
// outside the editor unless a script moves it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "browser/preset_bar.h"
#include "browser/preset_browser.h"
#include "tests/editor/panel_editor.h"
#include "tests/support/scratch_profile.h"

namespace ostrel::test {

class BrowserRig {
 public:
  // The presets are written as files before the editor opens: "Folder/Name" or "Name", with an
  // optional category after a "|" ("Bass/Growl|BASS") and an optional description after a
  // second one ("Growl|BASS|A low growl"; "about" and the name without).
  explicit BrowserRig(const std::vector<std::string>& presets = {}, PanelLook look = {});
  ~BrowserRig();

  Ostrel& Plug() { return editor_->Plug(); }
  EditorHarness& H() { return editor_->H(); }
  ZrPresetField& Bar();
  OstrelBrowser& Browser();
  std::string UserFolder() const;
  // Writes one preset file through the plug-in's save handler; true on success.
  bool WritePreset(const std::string& spec);

  // Runs a script of steps separated by ";":
  //   browse | save                   the preset field's name or save zone
  //   click|rclick|dclick|shift TARGET  TARGET: name desc type folder b0 b1 search close outside
  //                                   rowN entryN prev next init (the field's zones)
  //   type TEXT                       each character as a key (letters with their key code)
  //   key NAME                        Enter Esc Tab Back Del Up Down PgUp PgDn
  //   erase                           Backspace until the focused field is empty
  //   frames N                        N painted frames
  //   pointer TARGET                  where the next keys are pressed (outside by default)
  void Run(const std::string& script);

  // Loads the plug-in has answered so far (its undo steps count them).
  size_t UndoSteps() { return Plug().UndoStack.size(); }

 private:
  void Point(const std::string& target, float& x, float& y);

  ScratchProfile profile_;
  std::unique_ptr<PanelEditor> editor_;
  float keyX_ = -5.f, keyY_ = -5.f;
};

}  // namespace ostrel::test
