// The welcome card and its onboarding marker.
#include "editor/welcome_card.h"

#include <cstdio>

#include "core/plugin_config.h"
#include "core/settings.h"
#include "editor/fonts.h"
#include "editor/palette.h"
#include "platform/graphics/igraphics.h"
#include "platform/os/files.h"

namespace ostrel {

using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::IColor;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using iplug::igraphics::MouseMods;
using iplug::igraphics::TextStyle;

namespace {

// Draws a modal welcome card and keeps its "show at start" choice as the presence or absence of a
// marker file. The base constructor looks for that marker once and hides the card if it is there.
// Painting and hit testing both take their geometry from the same rectangle methods, so what is
// drawn and what reacts stay aligned. Presses change showAtStart_ and pass it to SetOnboarded as
// `reset`; hovering only changes hoverZone_, which Paint reads for its highlights.
constexpr float kCardHalfWidth = 390.f;
constexpr float kCardHalfHeight = 216.f;

// `first` and `second` are one body text broken by hand: Paint gives each its own box, so a longer
// wording has to be split again here.
struct Hint {
  const char* number;
  const char* heading;
  const char* first;
  const char* second;
};

// Paint loops over exactly four entries in a two by two grid, so a change in their number needs a
// change there too.
constexpr Hint kHints[4] = {
    {"01", "TWO VOICES", "1-VOICE: the lowest key wins, like the original.",
     "2-VOICE: two keys split, VCO I on top, VCO II below."},
    {"02", "THE FILTER", "Resonance past 4 makes it scream and sing on its own.",
     "Mixer levels drive it: the louder in, the dirtier out."},
    {"03", "GEN", "A new sound in one click: Bass, Lead, Scream, Weird,",
     "Coldwave, Sovietwave. Levelled, never silent. Undo takes it back."},
    {"04", "PRESETS", "Arrows step through the bank, the tray saves your own",
     "with a type. REAR PANEL: what the original never had."},
};

TextStyle Left(float size, const IColor& color, const std::string& font) {
  return TextStyle(size, color, font, EAlign::Near, EVAlign::Middle);
}

}  // namespace

std::string OnboardingMarkerPath() {
  return DocumentPath(".onboarded");
}

// Opening is the whole test and the contents go unread, so a marker that exists but can't be
// opened also brings the card up.
bool NeedsWelcome() {
  const std::string path = OnboardingMarkerPath();
  std::FILE* f = iplug::OpenFileUtf8(path.c_str(), "rb");
  if (f == nullptr) return true;
  std::fclose(f);
  return false;
}

// The sense is inverted for callers: a ticked "Show at start" arrives as reset = true and deletes
// the marker, an unticked one writes it.
void SetOnboarded(bool reset) {
  const std::string path = OnboardingMarkerPath();
  if (path.empty()) return;
  if (reset) {
    iplug::RemoveFileUtf8(path.c_str());
    return;
  }
  // The folder has to exist before a file can be placed in it.
  CreateDocumentsFolder();
  // Replaced, never written through: a link planted under the name is replaced, not followed.
  iplug::ReplaceFileUtf8(path.c_str(), "1", 1);
}

OstrelWelcomeCard::OstrelWelcomeCard(const IRECT& bounds) : IControl(bounds) {
  SetDoubleClickAsPress(true);
  // Decided only at construction; a later SetOnboarded neither shows nor hides a card that already
  // exists.
  if (!NeedsWelcome()) SetHidden(true);
}

// showAtStart only seeds the tick box; the base has already settled visibility from the marker.
Qo88Welcome::Qo88Welcome(const IRECT& bounds, bool showAtStart)
    : OstrelWelcomeCard(bounds), showAtStart_(showAtStart) {}

// Worked out from Bounds() on each call, so the card stays centred if the control's bounds change.
IRECT Qo88Welcome::CardRect() const {
  const float cx = Bounds().MW();
  const float cy = Bounds().MH();
  return IRECT(cx - kCardHalfWidth, cy - kCardHalfHeight, cx + kCardHalfWidth,
               cy + kCardHalfHeight);
}

// 180 x 34 units: with the card's corner at 0, 0 it spans x 560 to 740 and y 362 to 396, clear of
// the box zone, which ends at x 260.
IRECT Qo88Welcome::ButtonRect() const {
  const IRECT c = CardRect();
  return IRECT(c.R - 220.f, c.B - 70.f, c.R - 40.f, c.B - 36.f);
}

IRECT Qo88Welcome::BoxZone() const {
  const IRECT c = CardRect();
  return IRECT(c.L + 40.f, c.B - 64.f, c.L + 260.f, c.B - 42.f);
}

void Qo88Welcome::PressAt(float x, float y, const MouseMods&) {
  if (BoxZone().Contains(x, y)) {
    showAtStart_ = !showAtStart_;
    SetOnboarded(showAtStart_);
    MarkDirty(false);
  } else if (ButtonRect().Contains(x, y)) {
    Dismiss();
  }
}

void Qo88Welcome::Dismiss() {
  // Stored here as well, because a user who never touches the box has not yet had a choice
  // written.
  SetOnboarded(showAtStart_);
  SetHidden(true);
  // The scrim covered the whole control, so everything beneath it must be drawn again.
  if (IGraphics* g = Graphics()) g->MarkAllControlsDirty();
}

void Qo88Welcome::HoverAt(float x, float y, const MouseMods& mods) {
  const int zone = ButtonRect().Contains(x, y) ? HoverButton
                   : BoxZone().Contains(x, y)  ? HoverBox
                                               : HoverNone;
  // Repaints only when the zone changes, not on each movement within one.
  if (zone != hoverZone_) {
    hoverZone_ = zone;
    MarkDirty(false);
  }
  IControl::HoverAt(x, y, mods);
}

void Qo88Welcome::Leave() {
  // Without this reset the last highlight would stay after the pointer has gone.
  hoverZone_ = HoverNone;
  IControl::Leave();
  MarkDirty(false);
}

void Qo88Welcome::Paint(IGraphics& g) {
  const ThemePalette& p = CurrentPalette;
  const IRECT c = CardRect();
  const float L = c.L, T = c.T, R = c.R, B = c.B;
  g.FillBox(IColor(150, 20, 20, 18), Bounds());
  // Four faint boxes overlap into a soft shadow, densest next to the card and reaching 3 x 4 = 12
  // units below it. They must come before the surface fill, which covers their inner part.
  for (int i = 4; i >= 1; --i) {
    const float d = static_cast<float>(i);
    g.FillBox(IColor(14, 0, 0, 0), IRECT(L - d, T + d, R + d, B + 3.f * d));
  }
  g.FillBox(p.surface, c);
  // Inset by 1, half the stroke width, so a stroke centred on this rectangle stays within the
  // card.
  g.StrokeBox(p.ink, IRECT(L + 1.f, T + 1.f, R - 1.f, B - 1.f), nullptr, 2.f);
  g.FillBox(p.accent, IRECT(L + 40.f, T + 40.f, L + 54.f, T + 54.f));

  const std::string& mono = FontOfRole(MonoFont);
  const std::string& monoBold = FontOfRole(MonoBoldFont);
  const std::string& sans = FontOfRole(SansFont);
  g.DrawTextInBox(Left(30.f, p.ink, "OstrelPanel-SemiBold"), "OSTREL",
                  IRECT(L + 66.f, T + 28.f, L + 380.f, T + 66.f));
  const std::string version = std::string("v") + OstrelConfig().versionText;
  g.DrawTextInBox(TextStyle(11.f, p.inkMuted, mono, EAlign::Far, EVAlign::Middle), version,
                  IRECT(R - 160.f, T + 34.f, R - 40.f, T + 50.f));
  // The two literals differ only in the instrument's name; any other rewording belongs in both.
  g.DrawTextInBox(Left(12.5f, p.ink, sans),
                  LatinLettering ? "A reconstruction of the Krelvona, the Soviet duophonic "
                                   "synthesizer of 1982: its panel, its voice logic, its "
                                   "screaming filter."
                                 : "A reconstruction of the Крелвона, the Soviet duophonic "
                                   "synthesizer of 1982: its panel, its voice logic, its "
                                   "screaming filter.",
                  IRECT(L + 40.f, T + 72.f, R - 40.f, T + 92.f));
  g.FillBox(p.ink, IRECT(L + 40.f, T + 106.f, R - 40.f, T + 108.f));

  // Column width: 780 less two 40 unit margins and a 40 unit gutter, halved, gives 330.
  const float F = ((R - 40.f) - (L + 40.f) - 40.f) / 2.f;
  for (int k = 0; k < 4; ++k) {
    const Hint& h = kHints[k];
    // k % 2 picks the column and k / 2, an integer division, the row: k = 3 lands at L + 410, T +
    // 236, and its column ends on the right margin at L + 740.
    const float x0 = L + 40.f + static_cast<float>(k % 2) * (F + 40.f);
    const float y0 = T + 132.f + static_cast<float>(k / 2) * 104.f;
    g.DrawTextInBox(Left(22.f, p.accent, monoBold), h.number, IRECT(x0, y0, x0 + 40.f, y0 + 26.f));
    g.DrawTextInBox(Left(13.f, p.ink, monoBold), h.heading,
                    IRECT(x0 + 46.f, y0, x0 + F, y0 + 26.f));
    g.FillBox(p.line, IRECT(x0, y0 + 32.f, x0 + F, y0 + 33.f));
    g.DrawTextInBox(Left(12.f, p.ink, sans), h.first, IRECT(x0, y0 + 42.f, x0 + F, y0 + 60.f));
    g.DrawTextInBox(Left(12.f, p.ink, sans), h.second, IRECT(x0, y0 + 61.f, x0 + F, y0 + 79.f));
  }

  // The 14 unit square is centred on the height of BoxZone(), and the tick sits 3 units inside it.
  // Moving the zone means moving these and the label by hand.
  g.StrokeBox(hoverZone_ == HoverBox ? p.ink : p.inkMuted,
              IRECT(L + 40.f, B - 60.f, L + 54.f, B - 46.f), nullptr, 1.5f);
  if (showAtStart_) g.FillBox(p.accent, IRECT(L + 43.f, B - 57.f, L + 51.f, B - 49.f));
  g.DrawTextInBox(Left(11.5f, p.ink, mono), "Show at start",
                  IRECT(L + 64.f, B - 64.f, L + 260.f, B - 42.f));
  const IRECT button = ButtonRect();
  g.FillBox(hoverZone_ == HoverButton ? p.ink : p.accent, button);
  g.DrawTextInBox(TextStyle(12.f, p.onAccent, monoBold, EAlign::Center, EVAlign::Middle),
                  "START PLAYING", button);
  g.DrawTextInBox(Left(9.5f, p.inkMuted, sans),
                  "Not affiliated with the makers of the original instrument or the owners of "
                  "its name.",
                  IRECT(L + 40.f, B - 28.f, R - 40.f, B - 12.f));
}

}  // namespace ostrel
