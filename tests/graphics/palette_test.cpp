// Palettes: luminance and contrast, colour mixing, dark and light derivation, theme selection.
#include "editor/palette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ostrel::Color;
using ostrel::ThemePalette;

// Checks the palette functions against fixed numbers, from luminance and contrast through mixing
// to whole derived palettes and the selected theme. The derivation tests compare finished roles,
// so a change in the contrast or mixing rules can surface there as well. Colours are written alpha
// first. The last test writes the shared palette state and leaves a light theme selected; it
// presets the index before each selection, so it does not depend on what ran earlier.
const Color kWhite{255, 255, 255, 255};
const Color kBlack{255, 0, 0, 0};

TEST(Palette, LuminanceAndContrastOfWhiteAndBlack) {
  EXPECT_FLOAT_EQ(ostrel::RelativeLuminance(kWhite), 1.f);
  EXPECT_FLOAT_EQ(ostrel::RelativeLuminance(kBlack), 0.f);
  EXPECT_FLOAT_EQ(ostrel::RelativeLuminance({0, 255, 255, 255}), 1.f) << "alpha is ignored";
  // The ratio is (1 + 0.05) / (0 + 0.05) = 21, and the order of the arguments must not matter.
  EXPECT_FLOAT_EQ(ostrel::ContrastRatio(kWhite, kBlack), 21.f);
  EXPECT_FLOAT_EQ(ostrel::ContrastRatio(kBlack, kWhite), 21.f);
  EXPECT_FLOAT_EQ(ostrel::ContrastRatio({255, 232, 89, 12}, {255, 232, 89, 12}), 1.f);
  // The linear segment below 0.04045 and the power curve above it.
  EXPECT_NEAR(ostrel::RelativeLuminance({255, 10, 10, 10}), 10 / 255.0 / 12.92, 1e-6);
  // 128 / 255 is about 0.502, and ((0.502 + 0.055) / 1.055) ^ 2.4 is about 0.216.
  EXPECT_NEAR(ostrel::RelativeLuminance({255, 128, 128, 128}), 0.2158605, 1e-5);
}

TEST(Palette, LerpColorClampsAndRoundsHalvesAwayFromZero) {
  // The blue channels differ by one, so a t between 0 and 1 gives a fraction to round. Alpha is
  // mixed like the rest: halfway from 255 to 55 is 155.
  const Color a{255, 10, 20, 30}, b{55, 110, 220, 31};
  struct Case {
    float t;
    Color expected;
  };
  const Case cases[] = {{-1.f, a},
                        {0.f, a},
                        {1.f, b},
                        {7.f, b},
                        {0.5f, {155, 60, 120, 31}},  // 30.5 rounds up to 31
                        {0.25f, {205, 35, 70, 30}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    EXPECT_EQ(ostrel::LerpColor(a, b, c.t), c.expected);
  }
}

TEST(Palette, DarkThemeDerivedFromFunktional) {
  // Deriving flips the palette to the other brightness and keeps its name.
  const ThemePalette d = ostrel::DerivePalette(ostrel::MakeFunktionalPalette());
  EXPECT_EQ(d.name, "Funktional");
  EXPECT_TRUE(d.dark);
  const std::pair<Color, Color> roles[] = {
      {d.surface, {255, 27, 26, 28}},     {d.card, {255, 34, 35, 39}},
      {d.raised, {255, 28, 28, 32}},      {d.sunken, {255, 42, 47, 55}},
      {d.line, {255, 58, 65, 75}},        {d.ink, {255, 232, 236, 240}},
      {d.inkMuted, {255, 154, 164, 175}}, {d.accent, {255, 232, 89, 12}},
      {d.onAccent, {255, 27, 26, 28}},    {d.accentWash, {255, 78, 47, 33}},
      {d.accentAlt, {255, 27, 27, 25}}};
  // The index in the trace is what tells which role failed. The expected wash fits 22 percent
  // accent over the card: 34 + 0.22 * 198 = 77.56, so red is 78.
  for (size_t i = 0; i < std::size(roles); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(roles[i].first, roles[i].second);
  }
}

TEST(Palette, DerivingFromADarkPaletteStartsFromSignalAndDarkensTheAccent) {
  const ThemePalette& graphite = ostrel::GraphitePalette();
  const ThemePalette d = ostrel::DerivePalette(graphite);
  const ThemePalette& signal = ostrel::SignalPalette();
  EXPECT_EQ(d.name, "Graphite");
  EXPECT_FALSE(d.dark);
  EXPECT_EQ(d.sunken, signal.sunken);
  EXPECT_EQ(d.ink, signal.ink);
  EXPECT_EQ(d.card, (Color{255, 255, 252, 251}));
  // (255, 90, 60) has a contrast of about 2.9 on that card: one step toward black reaches 3.2.
  EXPECT_EQ(d.accent, (Color{255, 224, 79, 53}));
  EXPECT_GE(ostrel::ContrastRatio(d.accent, d.card), 3.2f);
  // White wins over the surface but stays below 4.5, and the accent contrasts more with black.
  EXPECT_EQ(d.onAccent, (Color{255, 12, 14, 18}));
  // The numbers fit 13 percent of the darkened accent over the card, not of the original one: 255
  // - 0.13 * 31 = 250.97, so red is 251.
  EXPECT_EQ(d.accentWash, (Color{255, 251, 230, 225}));
  EXPECT_EQ(d.accentAlt, graphite.accentAlt);
}

TEST(Palette, ThemeSettingOneIsTheOnlyDarkTheme) {
  for (int setting : {0, 1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(setting);
    // A value other than 0, so that the reset of the index by the selection is visible.
    ostrel::PaletteIndex = 5;
    ostrel::SelectThemePalette(setting);
    EXPECT_EQ(ostrel::PaletteIndex, 0);
    EXPECT_EQ(ostrel::CurrentPalette.name, "Funktional");
    EXPECT_EQ(ostrel::CurrentPalette.dark, setting == 1);
    EXPECT_EQ(ostrel::LightThemeActive, setting != 1);
    const Color faint = setting == 1 ? Color{255, 124, 132, 141} : Color{255, 154, 153, 146};
    EXPECT_EQ(ostrel::UiColors.textFaint, faint);
    EXPECT_EQ(ostrel::UiColors.background, ostrel::CurrentPalette.surface);
    EXPECT_EQ(ostrel::UiColors.panel, ostrel::CurrentPalette.card);
    EXPECT_EQ(ostrel::UiColors.field, ostrel::CurrentPalette.sunken);
    EXPECT_EQ(ostrel::UiColors.accent, ostrel::CurrentPalette.accent);
  }
  // The record stays light although setting 1 made the current palette dark, and an index of -3
  // yields Signal.
  EXPECT_FALSE(ostrel::PaletteRecord(ostrel::PaletteIndex).dark);
  EXPECT_EQ(ostrel::PaletteRecord(-3).name, "Signal");
}

}  // namespace
