// The preset bar and the preset field.
#include "browser/preset_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "browser/preset_browser.h"
#include "core/control_tags.h"
#include "editor/fonts.h"
#include "editor/kit_painters.h"
#include "editor/palette.h"
#include "platform/graphics/igraphics.h"
#include "presets/factory_presets.h"

namespace ostrel {

namespace {

using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using iplug::igraphics::MouseMods;
using iplug::igraphics::TextStyle;

constexpr const char* kEmDash = "\xE2\x80\x94";
// The second separator accepted between category and name in a title sent by the plug-in; titles
// built here use " / ".
constexpr const char* kMiddleDotSeparator = " \xC2\xB7 ";

int FactoryCount() {
  int count = 0;
  FactoryPresets(count);
  return count;
}

}  // namespace

// Until a name arrives from the plug-in, the bar stands at INIT with both indices at -1.
OstrelPresetBar::OstrelPresetBar(const IRECT& bounds) : IControl(bounds) {
  current_.init = true;
}

std::string OstrelPresetBar::FactoryPresetTitle(int index) {
  int count = 0;
  const FactoryPreset* bank = FactoryPresets(count);
  // The separator stays even with both halves empty, so the result still has the form of a title.
  if (index < 0 || index >= count) return " / ";
  return std::string(bank[index].category) + " / " + bank[index].name;
}

// INIT is tested first, then user. The factory index is clamped, so -1 shows the first factory
// preset, and an empty bank shows the dash.
std::string OstrelPresetBar::CurrentPresetLabel() const {
  if (current_.init) return "Init";
  if (current_.user) return current_.name.empty() ? kEmDash : current_.name;
  const int count = FactoryCount();
  if (count < 1) return kEmDash;
  return FactoryPresetTitle(std::clamp(current_.factoryIndex, 0, count - 1));
}

void OstrelPresetBar::SendToPlugin(int msgTag, int dataSize, const void* data) {
  IGraphics* g = Graphics();
  // A bar not attached to an editor sends nothing.
  if (g == nullptr) return;
  // The plug-in answers the tag the message carries; a bar attached untagged gets no answer.
  int tag = -1;
  if (Tag() >= 0 && g->ControlByTag(Tag()) == this) tag = Tag();
  g->GetDelegate().SendEditorMessage(msgTag, tag, dataSize, data);
}

// Called after a load has been answered, it reports what `current_` holds by then: the new preset,
// or the earlier one if the load failed.
void OstrelPresetBar::SendPresetName() {
  std::string text;
  if (current_.init) {
    text.clear();
  } else if (current_.user) {
    text = current_.folder.empty() ? current_.name : current_.folder + "/" + current_.name;
  } else {
    text = FactoryPresetTitle(std::max(current_.factoryIndex, 0));
  }
  // The terminator is part of the message, so INIT travels as a single zero byte rather than as no
  // data.
  SendToPlugin(MsgPresetName, static_cast<int>(text.size() + 1), text.c_str());
}

// Factory presets take positions 0 to f - 1 and user presets f to n - 1. With 3 factory and 2 user
// presets, the second user preset is position 4, and +1 from there wraps to 0.
void OstrelPresetBar::StepPreset(int delta) {
  const int f = FactoryCount();
  const int u = browser_ != nullptr ? static_cast<int>(browser_->store.presets.size()) : 0;
  const int n = f + u;
  if (n < 1) return;
  int p = 0;
  if (current_.user)
    p = f + std::max(current_.userIndex, 0);
  else if (current_.init)
    p = delta > 0 ? -1 : 0;
  else
    p = std::max(current_.factoryIndex, 0);
  // A preset that fails to load is passed over, so one damaged file never stops the walk; after
  // one round with nothing loading, the current sound stays.
  for (int tried = 0; tried < n; ++tried) {
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again: from 0, -1 gives 4 when n is 5.
    p = ((p + delta) % n + n) % n;
    // A failed selection has put `current_` back, but the walk continues from its own `p`, so it
    // moves on instead of retrying the same preset.
    if (p < f ? SelectFactoryPreset(p) : SelectUserPreset(p - f)) return;
  }
}

// At most one of the two marks is set afterwards. The suggested name is dropped because it
// belonged to the preset being replaced; OpenWith sets it again when needed.
void OstrelPresetBar::SetBrowserMarks(const PresetBarState& state) {
  if (browser_ == nullptr) return;
  if (state.init) {
    browser_->currentFactory = -1;
    browser_->currentUser = -1;
  } else if (state.user) {
    browser_->currentFactory = -1;
    browser_->currentUser = state.userIndex;
  } else {
    browser_->currentFactory = state.factoryIndex;
    browser_->currentUser = -1;
  }
  browser_->suggestedName.clear();
}

// The answer reaches HandlePluginMessage during the send and sets the flag there. The flag is
// cleared before, so an old failure cannot count, and again after. No answer at all counts as
// loaded.
bool OstrelPresetBar::SendLoad(const std::string& what) {
  loadFailed_ = false;
  SendToPlugin(MsgLoadPreset, static_cast<int>(what.size() + 1), what.c_str());
  const bool loaded = !loadFailed_;
  loadFailed_ = false;
  return loaded;
}

bool OstrelPresetBar::SelectFactoryPreset(int index) {
  if (index < 0 || index >= FactoryCount()) return false;
  // The state must be saved before it is changed: a failure answer copies it back, and that is the
  // whole undo.
  RememberBarState();
  current_ = PresetBarState{};
  current_.factoryIndex = index;
  SetBrowserMarks(current_);
  char text[32];
  std::snprintf(text, sizeof text, "factory://%d", index);
  const bool loaded = SendLoad(text);
  // Sent after the load on purpose: following a failure this names the restored preset, not the
  // one that was asked for.
  SendPresetName();
  MarkDirty(false);
  return loaded;
}

void OstrelPresetBar::SelectInitPreset() {
  RememberBarState();
  current_ = PresetBarState{};
  current_.init = true;
  SetBrowserMarks(current_);
  // No result is awaited here, so unlike the two load paths this one has nothing to report.
  SendToPlugin(MsgInitPatch, 0, nullptr);
  SendPresetName();
  MarkDirty(false);
}

bool OstrelPresetBar::SelectUserPreset(int index) {
  if (browser_ == nullptr || index < 0 || index >= static_cast<int>(browser_->store.presets.size()))
    return false;
  RememberBarState();
  // A reference into the store, good until the next rescan; everything needed from it is read
  // before the load is sent.
  const UserPreset& preset = browser_->store.presets[static_cast<size_t>(index)];
  const int factoryIndex = current_.factoryIndex;
  current_ = PresetBarState{true, false, index, factoryIndex, preset.name, preset.folder};
  SetBrowserMarks(current_);
  const std::string path = preset.path;  // the answer may rescan the store
  const bool loaded = SendLoad(path);
  SendPresetName();
  MarkDirty(false);
  return loaded;
}

// Changes the name and folder but leaves `userIndex` alone, because the file has no place in the
// store until FinishSave has rescanned it.
void OstrelPresetBar::RequestSave(const std::string& path, const std::string& name,
                                  const std::string& description, const std::string& category) {
  // If the save fails, the answer brings back this state and with it the old name.
  RememberBarState();
  current_.user = true;
  current_.init = false;
  current_.name = name;
  current_.folder = browser_ != nullptr ? browser_->pendingFolder : std::string();
  // Three zero-terminated strings in a row: path, description, category. An empty description
  // still leaves its zero, so the category stays third.
  std::string payload = path;
  payload.push_back('\0');
  payload += description;
  payload.push_back('\0');
  payload += category;
  payload.push_back('\0');
  SendToPlugin(MsgSavePreset, static_cast<int>(payload.size()), payload.data());
  MarkDirty(false);
}

// Hands the bar's state to the browser before showing it, since ShowBrowser picks the sidebar
// entry and fills the save form from these marks.
void OstrelPresetBar::OpenWith(bool save) {
  if (browser_ == nullptr) return;
  // A suggestion is made just for a user preset the store does not hold; a stored one supplies its
  // own name and folder through its index.
  browser_->suggestedName = current_.user && current_.userIndex < 0 ? current_.name : std::string();
  browser_->currentFactory =
      current_.init || current_.user ? -1 : std::max(current_.factoryIndex, 0);
  browser_->currentUser = current_.user ? current_.userIndex : -1;
  browser_->ShowBrowser(save);
}

void OstrelPresetBar::OpenBrowser() {
  OpenWith(false);
}
void OstrelPresetBar::OpenBrowserToSave() {
  OpenWith(true);
}

void OstrelPresetBar::StoreRescanned() {
  if (browser_ == nullptr) return;
  // The remembered state is renumbered too, because a later failure may bring it back and its old
  // index could then point at another preset.
  for (PresetBarState* state : {&current_, &remembered_})
    if (state->user) state->userIndex = FindUserPreset(browser_->store, state->name, state->folder);
  MarkDirty(false);
}

// Handles two messages: the result of a load or save, and a preset name that replaces the bar's
// state. Data of the wrong shape is dropped before any state changes.
void OstrelPresetBar::HandlePluginMessage(int msgTag, int dataSize, const void* data) {
  if (data == nullptr) return;
  if (msgTag == MsgPresetResult) {
    if (dataSize != 4) return;
    int32_t r = 0;
    std::memcpy(&r, data, sizeof r);
    if (r == 0) {
      // Restored before the browser is told, since SetBrowserMarks below reads `current_`.
      current_ = remembered_;
      MarkDirty(false);
    }
    // A result does not say what it answers. A pending name in the browser marks it as a save;
    // otherwise it is a load.
    if (browser_ != nullptr && !browser_->pendingName.empty()) {
      browser_->FinishSave(r != 0);
      if (r != 0) {
        // The browser found the saved preset by its name and folder.
        current_.userIndex = browser_->currentUser;
        SendPresetName();
      }
    } else if (r == 0) {
      loadFailed_ = true;
      if (browser_ != nullptr) {
        // A failed load: the marks go back with the bar, and an open browser says so.
        SetBrowserMarks(current_);
        if (browser_->open) browser_->ShowStatus(kStatusCouldNotLoad, kFailureStatusFrames);
        browser_->RepaintPanel();
      }
    }
    return;
  }
  if (msgTag != MsgPresetName) return;
  if (dataSize < 1) return;
  const char* bytes = static_cast<const char*>(data);
  // The terminator is looked for within the given size, so the string is never read past the end
  // of the message.
  const void* nul = std::memchr(bytes, 0, static_cast<size_t>(dataSize));
  if (nul == nullptr) return;
  const std::string text(bytes, static_cast<const char*>(nul));
  current_ = PresetBarState{};
  if (text.empty() || text == "Init") {
    current_.init = true;
  } else {
    int count = 0;
    const FactoryPreset* bank = FactoryPresets(count);
    // Factory titles are tried first; text that matches none is taken as a user preset. The first
    // match wins.
    for (int i = 0; i < count; ++i) {
      const std::string category = bank[i].category;
      if (text == category + " / " + bank[i].name ||
          text == category + kMiddleDotSeparator + bank[i].name) {
        current_.factoryIndex = i;
        break;
      }
    }
    if (current_.factoryIndex < 0) {
      current_.user = true;
      // Split at the first slash: "Live/Pad" gives folder "Live" and name "Pad", and without a
      // slash the preset lies at the top of "User".
      const size_t slash = text.find('/');
      if (slash == std::string::npos) {
        current_.name = text;
      } else {
        current_.folder = text.substr(0, slash);
        current_.name = text.substr(slash + 1);
      }
      if (browser_ != nullptr) {
        current_.userIndex = FindUserPreset(browser_->store, current_.name, current_.folder);
        if (current_.userIndex < 0) {
          // The folder in the message may not match the store, so the name alone is tried next,
          // and a hit takes over the folder the store has. With no hit the index stays -1 and the
          // name is still shown.
          current_.userIndex = FindUserPresetByName(browser_->store, current_.name);
          if (current_.userIndex >= 0)
            current_.folder =
                browser_->store.presets[static_cast<size_t>(current_.userIndex)].folder;
        }
      }
    }
  }
  SetBrowserMarks(current_);
  MarkDirty(false);
}

// ---- ZrPresetField ----

ZrPresetField::ZrPresetField(const IRECT& bounds) : OstrelPresetBar(bounds) {
  SetDoubleClickAsPress(true);
}

// Edges are half-open, so no point is in two zones. From 0 to 300 they run: previous 0-24, INIT
// 26-64, name 64-248, save 248-274, next 276-300; the two-unit strips beside the arrows belong to
// none.
int ZrPresetField::ZoneAt(float x, float y) const {
  const IRECT& r = Bounds();
  if (y < r.T || y >= r.B) return ZoneNone;
  if (x >= r.L && x < r.L + 24) return ZonePrevious;
  if (x >= r.R - 24 && x < r.R) return ZoneNext;
  if (x >= r.L + 26 && x < r.L + 64) return ZoneInit;
  if (x >= r.R - 52 && x < r.R - 26) return ZoneSave;
  if (x >= r.L + 64 && x < r.R - 52) return ZoneName;
  return ZoneNone;
}

void ZrPresetField::PressAt(float x, float y, const MouseMods&) {
  switch (ZoneAt(x, y)) {
    case ZonePrevious:
      StepPreset(-1);
      break;
    case ZoneNext:
      StepPreset(+1);
      break;
    case ZoneInit:
      SelectInitPreset();
      break;
    case ZoneSave:
      OpenBrowserToSave();
      break;
    case ZoneName:
      OpenBrowser();
      break;
    default:
      break;
  }
}

// Moving within one zone repaints nothing; a repaint is asked for when the pointer enters or the
// zone changes.
void ZrPresetField::HoverAt(float x, float y, const MouseMods&) {
  if (!IsMouseOver()) {
    SetMouseOver(true);
    MarkDirty(false);
  }
  const int zone = ZoneAt(x, y);
  if (zone != hoverZone_) {
    hoverZone_ = zone;
    MarkDirty(false);
  }
}

void ZrPresetField::Leave() {
  if (IsMouseOver()) SetMouseOver(false);
  hoverZone_ = ZoneNone;
  MarkDirty(false);
}

void ZrPresetField::Paint(IGraphics& g) {
  const IRECT& r = Bounds();
  const ThemePalette& p = CurrentPalette;
  DrawKitButton(g, IRECT(r.L, r.T, r.L + 24, r.B), {}, KitIconPrevious, false,
                hoverZone_ == ZonePrevious, true, 11.f);
  DrawKitButton(g, IRECT(r.R - 24, r.T, r.R, r.B), {}, KitIconNext, false, hoverZone_ == ZoneNext,
                true, 11.f);
  g.FillBox(p.surface, IRECT(r.L + 26, r.T, r.R - 26, r.B));
  // INIT, name and save share one outline, so hovering over any of them highlights the whole
  // middle box.
  const bool hoverInside =
      hoverZone_ == ZoneInit || hoverZone_ == ZoneName || hoverZone_ == ZoneSave;
  g.StrokeBox(hoverInside ? p.inkMuted : p.line,
              KitOutlineRect(IRECT(r.L + 26, r.T, r.R - 26, r.B)));
  const std::string label = CurrentPresetLabel();
  const bool isInit = label == "Init";
  const IRECT initBox(r.L + 26, r.T, r.L + 64, r.B);
  if (isInit)
    g.DrawTextInBox(TextStyle(9.f, p.accent, FontOfRole(MonoBoldFont)), "INIT", initBox);
  else
    g.DrawTextInBox(
        TextStyle(9.f, hoverZone_ == ZoneInit ? p.ink : p.inkMuted, FontOfRole(MonoFont)), "INIT",
        initBox);
  // The half unit puts a one-unit line in the middle of a pixel column instead of across two.
  const float dividerX = std::floor(r.L + 64) + 0.5f;
  g.StrokeLine(p.line, dividerX, r.T + 5, dividerX, r.B - 5);
  std::string shown = label, counter;
  // A " / " marks a factory title: the field then shows the name without its category, and a
  // counter from 1, so index 0 of 64 reads "1/64".
  const size_t separator = label.find(" / ");
  if (separator != std::string::npos) {
    shown = label.substr(separator + 3);
    char text[24];
    std::snprintf(text, sizeof text, "%d/%d", std::max(Current().factoryIndex, 0) + 1,
                  FactoryCount());
    counter = text;
  } else if (!isInit) {
    counter = "user";
  }
  if (isInit) shown = "Init";
  const TextStyle counterStyle(9.f, p.inkMuted, FontOfRole(MonoFont), EAlign::Far, EVAlign::Middle);
  const IRECT counterBox(r.L + 64, r.T, r.R - 56, r.B);
  // A long name ends in an ellipsis short of the counter.
  IRECT nameBox(r.L + 72, r.T, r.R - 92, r.B);
  if (!counter.empty()) {
    // Measured on a copy, because the call narrows the rectangle to the text while the full box is
    // still needed for drawing.
    IRECT counterInk = counterBox;
    g.MeasureTextBox(counterStyle, counter, counterInk);
    // From 0 to 300 the name ends at 208 at most. A counter 40 units wide starts at 204, which
    // pulls the name's end back to 198.
    nameBox.R = std::min(nameBox.R, counterInk.L - 6.f);
  }
  const TextStyle nameStyle(12.f, p.ink, FontOfRole(MonoFont), EAlign::Near, EVAlign::Middle);
  g.DrawTextInBox(nameStyle, g.ElideText(nameStyle, shown, nameBox.W()), nameBox);
  if (!counter.empty()) g.DrawTextInBox(counterStyle, counter, counterBox);
  DrawKitIcon(g, KitIconSave, IRECT(r.R - 52, r.T, r.R - 26, r.B),
              hoverZone_ == ZoneSave ? p.accent : p.inkMuted);
}

}  // namespace ostrel
