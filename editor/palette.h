// Theme palettes: the colour roles, the three palettes, dark-from-light derivation by contrast,
// the palette in use and the flat UiColors the themed painters read.
#pragma once

#include <string>

#include "platform/graphics/canvas_types.h"

namespace ostrel {

// A, R, G, B, each 0..255, not premultiplied.
using Color = iplug::igraphics::IColor;

// Each palette names its roles field by field, so a role cannot land in its neighbour's place.
struct ThemePalette {
  std::string name;
  bool dark = false;
  Color surface, card, raised, sunken, line, ink, inkMuted, accent, onAccent, accentWash, accentAlt;
};

// The ten themed colours of the browser, menus and themed helpers, taken from CurrentPalette.
struct UiColorSet {
  Color background, panel, line, field, text, textMuted, textFaint, onAccent, raised, accent;
};

// Fixed panel colours, the same in both themes.
inline constexpr Color LetteringColor{255, 232, 230, 220};    // panel texts, scale and glyph lines
inline constexpr Color PanelBoxColor{255, 31, 32, 32};        // fill of a section box
inline constexpr Color PanelFaceColor{255, 20, 21, 21};       // the panel face, a grille's base
inline constexpr Color SwitchLeverColor{255, 226, 222, 208};  // lever of a lever switch
inline constexpr Color ControlAreaFrameColor{255, 178, 180, 181};

// The light palette the layout builds at every build.
ThemePalette MakeFunktionalPalette();
// The constant dark base for deriving from a light palette.
const ThemePalette& GraphitePalette();
// The constant light base for deriving from a dark palette; palette record 0.
const ThemePalette& SignalPalette();
// The palette records PaletteIndex selects (0 = "Signal", 1 = "Graphite"); an index out of
// range gives record 0.
const ThemePalette& PaletteRecord(int index);

// Process-wide, shared by every instance; [ui-thread] only (written by the layout at
// every build).
extern ThemePalette CurrentPalette;  // "Signal" at load
extern bool LightThemeActive;        // !CurrentPalette.dark
extern int PaletteIndex;             // 0 after every build
extern UiColorSet UiColors;

// sRGB relative luminance of R, G, B (alpha ignored), single precision: white 1, black 0.
float RelativeLuminance(const Color& c);
// (max(L1, L2) + 0.05) / (min(L1, L2) + 0.05): 1 for equal colours, 21 for white on black.
float ContrastRatio(const Color& a, const Color& b);
// Channel-wise a + (b - a) t with t clamped to 0..1, rounded halves away from zero.
Color LerpColor(const Color& a, const Color& b, float t);
// A palette of the opposite brightness built on "Signal" or "Graphite" by contrast rules.
ThemePalette DerivePalette(const ThemePalette& in);
// The UiColors of a palette.
UiColorSet UiColorsFor(const ThemePalette& p);

// The layout's theme selection: builds "Funktional", sets PaletteIndex to 0, takes its derived
// dark palette when themeSetting is 1 (else "Funktional"), and sets CurrentPalette,
// LightThemeActive and UiColors from it. [ui-thread]
void SelectThemePalette(int themeSetting);

}  // namespace ostrel
