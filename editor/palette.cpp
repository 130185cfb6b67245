// Palettes and the derivation of a dark palette from a light one (and back) by contrast.
#include "editor/palette.h"

#include <algorithm>
#include <cmath>

namespace ostrel {
namespace {

// Defines the colour palettes, derives one of opposite brightness from another, and holds the
// palette in use. SelectThemePalette starts from the light palette, passes it through
// DerivePalette when the dark theme is set, and flattens the result into UiColors. DerivePalette
// starts from a constant base palette, mixes in the accent with LerpColor and uses ContrastRatio
// to decide how far to adjust the accent and which colour goes on it.
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kBlack{255, 0, 0, 0};

// Undoes the sRGB transfer curve, which is a straight line near black and a power above it:
// channel 10 gives about 0.003, channel 128 about 0.216.
float Linear(int channel) {
  const float c = static_cast<float>(channel) / 255.0f;
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

int LerpChannel(int a, int b, float t) {
  // The difference is signed, so b may be below a: from 200 to 100 at 0.25 gives 175.
  const float v = static_cast<float>(a) + static_cast<float>(b - a) * t;
  return static_cast<int>(std::lround(v));
}

}  // namespace

ThemePalette MakeFunktionalPalette() {
  // Designated initialisers must keep the order in which ThemePalette declares its members.
  return ThemePalette{.name = "Funktional",
                      .dark = false,
                      .surface = {255, 217, 215, 208},
                      .card = {255, 236, 235, 229},
                      .raised = {255, 228, 226, 219},
                      .sunken = {255, 201, 199, 191},
                      .line = {255, 27, 27, 25},
                      .ink = {255, 27, 27, 25},
                      .inkMuted = {255, 127, 125, 118},
                      .accent = {255, 232, 89, 12},
                      .onAccent = {255, 255, 255, 255},
                      .accentWash = {255, 246, 220, 203},
                      .accentAlt = {255, 27, 27, 25}};
}

const ThemePalette& GraphitePalette() {
  static const ThemePalette p{.name = "Graphite",
                              .dark = true,
                              .surface = {255, 21, 24, 28},
                              .card = {255, 30, 34, 40},
                              .raised = {255, 24, 27, 32},
                              .sunken = {255, 42, 47, 55},
                              .line = {255, 58, 65, 75},
                              .ink = {255, 232, 236, 240},
                              .inkMuted = {255, 154, 164, 175},
                              .accent = {255, 255, 90, 60},
                              .onAccent = {255, 21, 24, 28},
                              .accentWash = {255, 59, 37, 32},
                              .accentAlt = {255, 122, 184, 255}};
  return p;
}

const ThemePalette& SignalPalette() {
  // Made on the first call, so the globals below can be initialised from it at load.
  static const ThemePalette p{.name = "Signal",
                              .dark = false,
                              .surface = {255, 231, 235, 239},
                              .card = {255, 255, 255, 255},
                              .raised = {255, 248, 250, 251},
                              .sunken = {255, 232, 237, 241},
                              .line = {255, 209, 216, 223},
                              .ink = {255, 20, 32, 46},
                              .inkMuted = {255, 95, 107, 120},
                              .accent = {255, 209, 62, 39},
                              .onAccent = {255, 255, 255, 255},
                              .accentWash = {255, 251, 232, 227},
                              .accentAlt = {255, 20, 32, 46}};
  return p;
}

const ThemePalette& PaletteRecord(int index) {
  return index == 1 ? GraphitePalette() : SignalPalette();
}

ThemePalette CurrentPalette = SignalPalette();
bool LightThemeActive = true;
int PaletteIndex = 0;
UiColorSet UiColors = UiColorsFor(SignalPalette());

float RelativeLuminance(const Color& c) {
  return 0.2126f * Linear(c.R) + 0.7152f * Linear(c.G) + 0.0722f * Linear(c.B);
}

float ContrastRatio(const Color& a, const Color& b) {
  const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
  // The 0.05 keeps the divisor above zero for black, and max over min makes the order of the
  // arguments irrelevant.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color LerpColor(const Color& a, const Color& b, float t) {
  // NaN is tested first because clamp would let it through to the rounding, whose result would
  // then be unspecified.
  t = std::isnan(t) ? 0.f : std::clamp(t, 0.f, 1.f);
  return {LerpChannel(a.A, b.A, t), LerpChannel(a.R, b.R, t), LerpChannel(a.G, b.G, t),
          LerpChannel(a.B, b.B, t)};
}

ThemePalette DerivePalette(const ThemePalette& in) {
  // Roles not assigned below (sunken, line, ink, inkMuted) stay those of the base, and so does
  // `dark`, which is therefore the opposite of in.dark.
  ThemePalette out = in.dark ? SignalPalette() : GraphitePalette();
  out.name = in.name;
  // A slight tint: Graphite's 21, 24, 28 pulled towards Funktional's accent becomes 27, 26, 28.
  out.surface = LerpColor(out.surface, in.accent, 0.03f);
  out.card = LerpColor(out.card, in.accent, 0.02f);
  out.raised = LerpColor(out.raised, in.accent, 0.02f);

  out.accent = in.accent;
  // Moves the accent away from the card's brightness, 12 % of the remaining way per step. The step
  // limit ends the loop even if 3.2 is not reached.
  for (int step = 0; step < 12 && ContrastRatio(out.accent, out.card) < 3.2f; ++step) {
    out.accent = LerpColor(out.accent, out.dark ? kWhite : kBlack, 0.12f);
  }

  // Funktional's accent has a contrast of about 3.6 with white and 4.8 with the derived dark
  // surface, so it takes the surface, which also passes the 4.5 test below.
  if (ContrastRatio(out.accent, kWhite) >= ContrastRatio(out.accent, out.surface)) {
    out.onAccent = kWhite;
  } else {
    out.onAccent = out.dark ? out.surface : in.ink;
  }
  if (ContrastRatio(out.onAccent, out.accent) < 4.5f) {
    // Contrast with black times contrast with white is 21, so the better of them reaches at least
    // 4.58. The dark choice is a near-black, slightly below the ratio compared here.
    out.onAccent = ContrastRatio(out.accent, kBlack) > ContrastRatio(out.accent, kWhite)
                       ? Color{255, 12, 14, 18}
                       : kWhite;
  }

  // Mixed from the final card and accent, so it has to come after both.
  out.accentWash = LerpColor(out.card, out.accent, out.dark ? 0.22f : 0.13f);
  out.accentAlt = in.accentAlt;
  return out;
}

UiColorSet UiColorsFor(const ThemePalette& p) {
  return {.background = p.surface,
          .panel = p.card,
          .line = p.line,
          .field = p.sunken,
          .text = p.ink,
          .textMuted = p.inkMuted,
          .textFaint = LerpColor(p.inkMuted, p.card, 0.25f),
          .onAccent = p.onAccent,
          .raised = p.raised,
          .accent = p.accent};
}

void SelectThemePalette(int themeSetting) {
  const ThemePalette funktional = MakeFunktionalPalette();
  PaletteIndex = 0;
  CurrentPalette = themeSetting == 1 ? DerivePalette(funktional) : funktional;
  LightThemeActive = !CurrentPalette.dark;
  // UiColors is a copy, so it must be computed again whenever CurrentPalette changes.
  UiColors = UiColorsFor(CurrentPalette);
}

}  // namespace ostrel
