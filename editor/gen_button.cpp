// The GEN button.
#include "editor/gen_button.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/control_tags.h"
#include "editor/fonts.h"
#include "editor/kit_painters.h"
#include "editor/palette.h"
#include "generator/kind_recipes.h"
#include "platform/graphics/igraphics.h"

namespace ostrel {

using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::ICanvas;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IPopupMenu;
using iplug::igraphics::IRECT;
using iplug::igraphics::MouseMods;
using iplug::igraphics::TextStyle;

// Paints the header's generate button and turns presses on it into MsgGenerate messages. A press
// on the body and a choice in the arrow's menu both end in GenerateCurrentKind, which ticks the
// kind in the menu and sends it through the graphics' delegate. Hover only records a zone, from
// which Paint picks its colours. The chosen kind is this one process-wide variable, while the menu
// and hover zone belong to each button.
int32_t CurrentGenKind = 0;

namespace {

// ASCII letters only: the kind names are ASCII, and any other byte is kept as it is.
std::string UpperAscii(const char* text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

TextStyle CaptionStyle() {
  return TextStyle(10.f, CurrentPalette.inkMuted, FontOfRole(MonoFont), EAlign::Near,
                   EVAlign::Middle);
}

}  // namespace

TzGenButton::TzGenButton(const IRECT& bounds)
    : IControl(bounds), kindMenu_(iplug::igraphics::NewPopupMenu()) {
  // Items go in by ascending kind, so a menu index is the kind number itself; MenuChosen and the
  // ticking loop depend on that order.
  for (int32_t k = 0; k < kGenKindCount; ++k) kindMenu_->AddMenuItem(GenKindName(k));
  SetDoubleClickAsPress(true);
  SetTooltip(
      "Generate a new sound of this kind · arrow = Bass, Lead, Scream, Weird, Coldwave, "
      "Sovietwave");
}

// The right and bottom edges are outside: with the right edge at 200 the zone takes x from 176 up
// to just below 200.
bool TzGenButton::InArrowZone(float x, float y) const {
  const IRECT& b = Bounds();
  return x >= b.R - kArrowZoneWidth && x < b.R && y >= b.T && y < b.B;
}

void TzGenButton::PressAt(float x, float y, const MouseMods&) {
  if (InArrowZone(x, y)) {
    if (IGraphics* g = Graphics()) g->ShowControlMenu(*this, *kindMenu_, Bounds().GetPadded(4.f));
    return;
  }
  GenerateCurrentKind();
}

void TzGenButton::MenuChosen(IPopupMenu* menu, int index) {
  // Checked before the kind is stored, because the stored value is later handed to GenKindName at
  // each paint and sent as the message's data.
  if (menu == nullptr || index < 0 || index >= kGenKindCount) return;
  CurrentGenKind = index;
  GenerateCurrentKind();
}

void TzGenButton::GenerateCurrentKind() {
  for (int i = 0; i < kindMenu_->ItemCount(); ++i)
    kindMenu_->ItemAt(i)->SetChecked(i == CurrentGenKind);
  if (IGraphics* g = Graphics()) {
    const int32_t kind = CurrentGenKind;
    // The data pointer refers to a local copy, so it is valid only while this call runs.
    g->GetDelegate().SendEditorMessage(MsgGenerate, -1, sizeof kind, &kind);
  }
  MarkDirty(false);
}

void TzGenButton::HoverAt(float x, float y, const MouseMods& mods) {
  const int zone = InArrowZone(x, y) ? 1 : 0;
  // Repaints only when the zone changes, so moving about inside one zone costs no redraw.
  if (zone != hoverZone_) {
    hoverZone_ = zone;
    MarkDirty(false);
  }
  IControl::HoverAt(x, y, mods);
}

void TzGenButton::Leave() {
  hoverZone_ = -1;
  IControl::Leave();
  MarkDirty(false);
}

float TzGenButton::KindNameSize(ICanvas& g) const {
  const IRECT& b = Bounds();
  const float a = g.MeasureTextBox(CaptionStyle(), "GEN") + 6.f;
  const std::string name = UpperAscii(GenKindName(CurrentGenKind));
  const float w = g.MeasureTextBox(
      TextStyle(kKindNameSize, {}, FontOfRole(MonoBoldFont), EAlign::Near, EVAlign::Middle), name);
  const float room = (b.R - 30.f) - (b.L + 26.f) - a;
  // The name shrinks in proportion to the room left after "GEN". A button 140 wide with "GEN"
  // measuring 20 leaves 140 - 56 - 26 = 58; a name 72.5 wide then gets the share 0.8 and size 8.8.
  // Room of zero or less falls to the least share, and the test on w keeps an unmeasurable name
  // from dividing by zero.
  if (w > room && w > 0.f) return kKindNameSize * std::max(room / w, kKindNameLeastShare);
  return kKindNameSize;
}

void TzGenButton::Paint(IGraphics& g) {
  const ThemePalette& p = CurrentPalette;
  const IRECT& b = Bounds();
  const IRECT o = KitOutlineRect(b);
  const float cy = (b.T + b.B) / 2.f;
  g.StrokeBox(hoverZone_ >= 0 ? p.inkMuted : p.line, o, nullptr, 1.f);
  g.StrokeLine(p.line, b.R - kArrowZoneWidth, o.T + 4.f, b.R - kArrowZoneWidth, o.B - 4.f, nullptr,
               1.f);
  g.FillBox(hoverZone_ == 0 ? p.ink : p.accent, IRECT(b.L + 9.f, cy - 5.f, b.L + 19.f, cy + 5.f));
  g.FillBox(p.onAccent, IRECT(b.L + 12.5f, cy - 1.5f, b.L + 15.5f, cy + 1.5f));

  const TextStyle caption = CaptionStyle();
  g.DrawTextInBox(caption, "GEN", IRECT(b.L + 26.f, b.T, b.R - 30.f, b.B));
  // This gap and the 26 and 30 insets match those in KindNameSize; changed in one place only, the
  // name would be fitted to a different box.
  const float a = g.MeasureTextBox(caption, "GEN") + 6.f;
  const std::string name = UpperAscii(GenKindName(CurrentGenKind));
  if (!name.empty())
    g.DrawTextInBox(
        TextStyle(KindNameSize(g), p.ink, FontOfRole(MonoBoldFont), EAlign::Near, EVAlign::Middle),
        name, IRECT(b.L + 26.f + a, b.T, b.R - 30.f, b.B));

  g.FillTriangleShape(hoverZone_ == 1 ? p.accent : p.ink, b.R - 16.f, cy - 2.f, b.R - 8.f, cy - 2.f,
                      b.R - 12.f, cy + 3.f);
}

}  // namespace ostrel
