// The panel sections, their controls and the panel's own artwork.
#include "editor/panel_sections.h"

#include <cmath>
#include <memory>
#include <utility>

#include "core/params.h"
#include "editor/fonts.h"
#include "editor/palette.h"
#include "editor/panel_controls.h"

namespace ostrel {

using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::IColor;
using iplug::igraphics::IGraphics;
using iplug::igraphics::TextStyle;
using P = PanelUnits;

namespace {

// These three are editor units and are used as they stand; the sx and sy factors of PanelUnits are
// not applied to them.
constexpr float kSectionRadius = 7.f;
constexpr float kTickThickness = 1.35f;
constexpr float kDiagramThickness = 1.2f;

// Expects editor units. PanelLettering is called here, while painting, so callers hand over both
// spellings and the pick between them is made again each time the artwork is redrawn.
void Caption(ICanvas& g, const char* cyrillic, const char* latin, float x, float y, float size) {
  DrawPanelText(g, PanelLettering(cyrillic, latin), x, y, size, kTextCentredOnAnchor,
                LetteringColor, false);
}

void DiagramLine(ICanvas& g, float x1, float y1, float x2, float y2) {
  g.StrokeLine(LetteringColor, x1, y1, x2, y2, nullptr, kDiagramThickness);
}

// Returns the parameter table's own pointer without copying the text. The control creators capture
// it and use it only when they run, so the name has to stay valid until then.
const char* NameOf(int paramIdx) {
  return GetParamInfo(paramIdx).name;
}

// Selector labels: wave glyph i for VCO position i, and the LFO's shapes in their order.
void VcoWaveLabel(ICanvas& g, int index, float x, float y, float size) {
  // The position goes through unmapped, so the order of the wave positions has to follow the glyph
  // numbering of DrawWaveGlyph.
  DrawWaveGlyph(g, index, x, y, 1.1f * size);
}
void LfoShapeLabel(ICanvas& g, int index, float x, float y, float size) {
  // The shapes are not in glyph order, so each position is looked up: position 1 draws glyph 2,
  // position 3 draws glyph 5. A change to the order of the shapes must be repeated here.
  static const int kGlyphs[4] = {0, 2, 6, 5};  // triangle, square, noise, stepped random
  // An index outside 0 to 3 draws nothing instead of reading past the table.
  if (index >= 0 && index < 4) DrawWaveGlyph(g, kGlyphs[index], x, y, 1.1f * size);
}

// Shared by the VCO and LFO selectors. The centre is in panel units, but `radius` and
// `captionBelow` are already editor units, because the callers derive them from PanelUnits
// constants that include sy.
void AddSelector(PanelSections& s, float x, float y, float radius, int paramIdx,
                 std::vector<float> angles, std::vector<std::string> labels,
                 AngleLabelPainter labelPainter, const char* cyrillic, const char* latin,
                 float captionBelow, const char* paramName) {
  const float cx = P::X(x), cy = P::Y(y);
  // Captures by value because the painter outlives this call and runs again whenever the cached
  // layer is rebuilt. The captions are captured as bare pointers, so they must live as long as the
  // panel; string literals do.
  AddDrawFunc(*s.panel, [=](ICanvas& g) {
    DrawAngleScale(g, cx, cy, radius, angles, labels, kTickThickness, labelPainter);
    DrawKnobShadow(g, cx, cy, radius);
    Caption(g, cyrillic, latin, cx, cy + captionBelow, P::kCaptionSize);
  });
  // The control gets the same centre, radius and angles as the painted scale, which keeps the
  // control and its artwork aligned. Nothing is created until AddInstrumentPanel runs the list.
  s.creators.push_back([=](IGraphics& g) {
    g.AttachUntaggedControl(
        std::make_unique<TzSelector>(cx, cy, radius, paramIdx, angles, paramName));
  });
}

struct At {
  float x, y;
};
struct GlyphAt {
  float x, y1, y2;
};

// An envelope generator's mode switch: its three-line title ending at `title`, the switch and
// the one-peak and two-peak symbols beside it (panel units).
void AddEnvelopeModeSwitch(PanelSections& s, At title, At lever, int paramIdx, GlyphAt glyph) {
  // The three lines share one right edge and step down by 14 panel units, about 13.6 editor units.
  // With a title at y 32 they sit at 32, 46 and 60.
  AddPanelLabel(s, title.x, title.y, "РЕЖИМ", "ENVELOPE", kTextEndsAtAnchor);
  AddPanelLabel(s, title.x, title.y + 14, "ГЕНЕРАТОРА", "GENERATOR", kTextEndsAtAnchor);
  AddPanelLabel(s, title.x, title.y + 28, "ОГИБАЮЩЕЙ", "MODE", kTextEndsAtAnchor);
  AddPanelSwitch(s, lever.x, lever.y, paramIdx, NameOf(paramIdx), false);
  // Only the glyph's position is converted from panel units; the strokes drawn by
  // DrawEnvelopeModeGlyph have fixed editor-unit sizes.
  AddDrawFunc(*s.panel, [glyph](ICanvas& c) {
    DrawEnvelopeModeGlyph(c, P::X(glyph.x), P::Y(glyph.y1), P::Y(glyph.y2));
  });
}

}  // namespace

void AddPanelSection(PanelSections& s, float x0, float y0, float x1, float y1,
                     const char* cyrillicTitle, const char* latinTitle, float titleX) {
  const IRECT box = P::Rect(x0, y0, x1, y1);
  // Zero counts as a real position; only a negative value selects the centre. For a box from 0 to
  // 206, titleX 112 gives 72 + 112 * sx, about 183.7, where the centre would be about 174.7.
  const float tx = titleX < 0.f ? box.MW() : P::X(titleX);
  const float ty = box.T + 11.f * P::sy;
  AddDrawFunc(*s.panel, [=](ICanvas& g) {
    DrawPanelBox(g, box, kSectionRadius);
    Caption(g, cyrillicTitle, latinTitle, tx, ty, P::kTitleSize);
  });
}

void AddPanelKnob(PanelSections& s, float x, float y, int paramIdx, int scaleType,
                  const char* cyrillicCaption, const char* latinCaption, const char* paramName) {
  // The radius already contains sy: 15.5 * 366 / 376 is about 15.1 editor units. The caption
  // offset is a multiple of it and must not be scaled again; 2.35 * r comes to about 35.5.
  const float cx = P::X(x), cy = P::Y(y), r = P::kKnobRadius;
  AddDrawFunc(*s.panel, [=](ICanvas& g) {
    DrawKnobScale(g, cx, cy, r, scaleType, kTickThickness);
    DrawKnobShadow(g, cx, cy, r);
    Caption(g, cyrillicCaption, latinCaption, cx, cy + 2.35f * r, P::kCaptionSize);
  });
  s.creators.push_back([=](IGraphics& g) {
    g.AttachUntaggedControl(std::make_unique<TzKnob>(paramIdx, cx, cy, r, paramName));
  });
}

void AddPanelSwitch(PanelSections& s, float x, float y, int paramIdx, const char* paramName,
                    bool inverted) {
  const float cx = P::X(x), cy = P::Y(y);
  // Adds only a creator and no painter, so a lever has no artwork or caption from here. Its texts
  // are placed by separate AddPanelLabel calls, which must be moved along with it.
  s.creators.push_back([=](IGraphics& g) {
    g.AttachUntaggedControl(
        std::make_unique<TzSwitch>(cx, cy, P::sy, paramIdx, paramName, inverted));
  });
}

void AddVcoSelector(PanelSections& s, float x, float y, int paramIdx, std::vector<float> angles,
                    std::vector<std::string> labels, AngleLabelPainter labelPainter,
                    const char* cyrillicCaption, const char* latinCaption, const char* paramName) {
  // The vectors arrive by value and are moved on, so a caller can reuse its own lists, as
  // AddInstrumentPanel does with `five` and `ranges`.
  AddSelector(s, x, y, P::kSelectorRadius, paramIdx, std::move(angles), std::move(labels),
              std::move(labelPainter), cyrillicCaption, latinCaption, 2.05f * P::kSelectorRadius,
              paramName);
}

void AddLfoShapeSelector(PanelSections& s, float x, float y, std::vector<float> angles,
                         std::vector<std::string> labels, AngleLabelPainter labelPainter) {
  // The caption distance is taken from the full selector radius, not the reduced one: the dial is
  // about 17.5 editor units in radius and the caption sits about 39.2 below its centre.
  AddSelector(s, x, y, 0.78f * P::kSelectorRadius, kLfoShape, std::move(angles), std::move(labels),
              std::move(labelPainter), "РЕЖИМ", "SHAPE", 1.75f * P::kSelectorRadius,
              NameOf(kLfoShape));
}

void AddPanelLabel(PanelSections& s, float x, float y, const char* cyrillic, const char* latin,
                   int alignment) {
  const float ax = P::X(x), ay = P::Y(y);
  AddDrawFunc(*s.panel, [=](ICanvas& g) {
    DrawPanelText(g, PanelLettering(cyrillic, latin), ax, ay, P::kCaptionSize, alignment,
                  LetteringColor, false);
  });
}

void DrawPanelChassis(ICanvas& g) {
  // Six faint boxes build a soft shadow. Each is larger and lower than the next: n = 6 spans 21 to
  // 1467 across and ends at 671, n = 1 spans 23.5 to 1464.5 and ends at 658.5. Their overlap makes
  // the shadow darkest close to the case.
  for (int n = 6; n >= 1; --n) {
    const float f = static_cast<float>(n);
    g.FillRoundedBox(IColor(10, 0, 0, 0),
                     IRECT(24.f - f / 2.f, 72.f + 1.5f * f, 1464.f + f / 2.f, 656.f + 2.5f * f),
                     f + 6.f);
  }
  // Has to follow the shadow boxes, since it covers the part of them that lies under the case. The
  // face, frame and wells are then painted over it in turn.
  g.FillRoundedBox(IColor(255, 12, 12, 12), IRECT(24, 72, 1464, 656), 6.f);
  g.FillBox(PanelFaceColor, IRECT(64, 72, 1424, 656));
  // Reaches 3 units beyond the control area, (72, 80)-(1364, 446), on every side. These are
  // literal editor coordinates, so a change to the PanelUnits mapping has to be carried over by
  // hand.
  g.FillRoundedBox(ControlAreaFrameColor, IRECT(69, 77, 1367, 449), 4.f);
  g.FillBox(IColor(255, 30, 31, 31), IRECT(64, 451, 1424, 468));
  g.FillBox(IColor(255, 54, 56, 55), IRECT(64, 451, 1424, 452));
  g.FillRoundedBox(IColor(255, 26, 27, 27), IRECT(1370, 77, 1422, 449), 4.f);
  g.FillBox(IColor(255, 50, 52, 51), IRECT(1371, 79, 1372, 447));
  Caption(g, "СЕТЬ", "POWER", (1370.f + 1422.f) / 2.f, 446.f - 16.f, P::kCaptionSize);
  // The grilles fill the two 40-unit strips of the case that the face, 64 to 1424, leaves
  // uncovered.
  DrawGrille(g, IRECT(24, 72, 64, 656));
  DrawGrille(g, IRECT(1424, 72, 1464, 656));
}

void DrawLogo(ICanvas& g, const IRECT& r) {
  const float s = P::sx;
  const float h = r.H();
  DrawPanelBox(g, r, 5.f);
  g.DrawTextInBox(
      TextStyle(0.66f * h, LetteringColor, "OstrelPanel-SemiBold", EAlign::Near, EVAlign::Middle),
      "OSTREL", IRECT(r.L + 18.f * s, r.T + 1.f, r.R, r.B + 1.f));
  // The emblem is placed from the right edge and the name from the left, so a wider box only
  // increases the space between them. The circle's radius follows the height: a box 52.6 high
  // gives about 15.8.
  const float cx = r.R - 32.f * s, cy = (r.T + r.B) / 2.f, radius = 0.3f * h;
  g.StrokeCircleOutline(LetteringColor, cx, cy, radius, nullptr, 3.f);
  g.PathReset();
  // Traces one sine period as 24 straight segments through 25 points, from 0.62 radius left of the
  // centre to 0.62 right. Since y grows downwards, the minus sign below puts the first half-wave
  // above the middle.
  for (int k = 0; k <= 24; ++k) {
    const float t = static_cast<float>(k) / 24.f;
    const float x = cx - 0.62f * radius + t * 1.24f * radius;
    const float y = cy - 0.42f * radius * std::sin(2.f * 3.14159265358979f * t);
    if (k == 0)
      g.PathBeginAt(x, y);
    else
      g.PathSegmentTo(x, y);
  }
  g.PathStrokeOutline(LetteringColor, 3.f);
}

void DrawFilterModeDiagram(ICanvas& g, const IRECT& r) {
  const float l = r.L, t = r.T, rr = r.R, b = r.B;
  // y0 is the height of the low-pass plateau, 35% of the way down the box. Both curves are built
  // around the middle, m, and meet in a peak 3 units below the top.
  const float m = (l + rr) / 2.f, y0 = t + 0.35f * (b - t);
  DiagramLine(g, l, b, rr, b);
  DiagramLine(g, l, b, l, t);
  DiagramLine(g, rr, b, rr - 5.f, b - 3.f);
  DiagramLine(g, rr, b, rr - 5.f, b + 3.f);
  DiagramLine(g, l, t, l - 3.f, t + 5.f);
  DiagramLine(g, l, t, l + 3.f, t + 5.f);
  DiagramLine(g, l, y0, m - 4.f, y0);
  DiagramLine(g, m - 4.f, y0, m, t + 3.f);
  // This falling edge belongs to both curves. The low-pass reaches it from the plateau, the
  // band-pass from the rising line drawn next, so moving the peak means editing all three lines
  // that meet there.
  DiagramLine(g, m, t + 3.f, m + 9.f, b);
  DiagramLine(g, m - 9.f, b, m, t + 3.f);
  DrawPanelText(g, PanelLettering("ФНЧ", "LP"), l + 4.f, y0 - 7.f, 7.5f, kTextStartsAtAnchor,
                LetteringColor, false);
  DrawPanelText(g, PanelLettering("ПФ", "BP"), m + 8.f, b - 3.f, 7.5f, kTextStartsAtAnchor,
                LetteringColor, false);
}

void DrawEnvelopeModeGlyph(ICanvas& g, float x, float y1, float y2) {
  DiagramLine(g, x - 6.f, y1 + 3.f, x - 1.8f, y1 - 3.f);
  DiagramLine(g, x - 1.8f, y1 - 3.f, x + 2.4f, y1 + 3.f);
  for (int k = 0; k < 2; ++k) {
    // The second peak is the first shifted by 6.6. Each peak is 6 wide, which leaves a gap of 0.6
    // between them, and the pair spans x - 6 to x + 6.6.
    const float o = 6.6f * static_cast<float>(k);
    DiagramLine(g, x - 6.f + o, y2 + 3.f, x - 3.f + o, y2 - 3.f);
    DiagramLine(g, x - 3.f + o, y2 - 3.f, x + o, y2 + 3.f);
  }
}

TzPanel* AddInstrumentPanel(IGraphics& g) {
  // The panel is filled with painters before it is attached. `s.panel` only borrows it and stays
  // usable until the function ends, because moving the unique_ptr hands over ownership without
  // moving the object.
  auto owned = std::make_unique<TzPanel>(g.EditorBounds());
  PanelSections s;
  s.panel = owned.get();
  // Must be the first painter: painters run in list order, and the chassis fills the whole face,
  // so it would cover any section painted before it.
  AddDrawFunc(*s.panel, DrawPanelChassis);

  // One angle for each selector position. `five` serves the range and wave selectors of both
  // oscillators, and `ranges` has to keep one label for each of its angles.
  const std::vector<float> five = {-92, -50, 0, 50, 92};
  const std::vector<float> lfo = {-92, -32, 32, 92};
  const std::vector<std::string> ranges = {"32'", "16'", "8'", "4'", "2'"};

  AddPanelSection(s, 0, 0, 206, 92, "МОДУЛЯТОР", "MODULATOR", 112);
  AddPanelKnob(s, 54, 50, kLfoRate, kScaleMinMax, "ЧАСТОТА", "RATE", NameOf(kLfoRate));
  AddLfoShapeSelector(s, 148, 50, lfo, {}, LfoShapeLabel);

  // This section has no title, so both spellings are null, and Caption hands them on as they are.
  AddPanelSection(s, 0, 98, 206, 376, nullptr, nullptr, -1);
  AddPanelKnob(s, 54, 140, kPhones, kScalePlain, "ТЛФ.", "PHONES", NameOf(kPhones));
  AddPanelKnob(s, 152, 140, kTune, kScaleBipolar, "НАСТРОЙКА", "TUNE", NameOf(kTune));
  AddPanelKnob(s, 54, 228, kGlide, kScaleMinMax, "ГЛИССАНДО", "GLIDE", NameOf(kGlide));
  AddPanelSwitch(s, 150, 226, kVoices, NameOf(kVoices), false);
  AddPanelLabel(s, 166, 206, "1-ГОЛ.", "1-VOICE", kTextStartsAtAnchor);
  AddPanelLabel(s, 150, 262, "2-ГОЛ.", "2-VOICE", kTextCentredOnAnchor);
  AddPanelKnob(s, 54, 316, kVolume, kScalePlain, "ГРОМКОСТЬ", "VOLUME", NameOf(kVolume));
  AddPanelSwitch(s, 150, 314, kOutput, NameOf(kOutput), true);
  AddPanelLabel(s, 150, 352, "ВЫХОД", "OUTPUT", kTextCentredOnAnchor);

  const IRECT logo = P::Rect(212, 0, 748, 54);
  AddDrawFunc(*s.panel, [logo](ICanvas& c) { DrawLogo(c, logo); });

  // The two oscillator blocks are one block 272 panel units apart; only the fourth knob differs.
  for (int i = 0; i < 2; ++i) {
    // The first block's box spans 212 to 478 and the second's 484 to 750. Positions written with
    // `+ o` follow this offset.
    const float o = 272.f * static_cast<float>(i);
    const int range = i == 0 ? kVco1Range : kVco2Range;
    const int wave = i == 0 ? kVco1Wave : kVco2Wave;
    const int mod = i == 0 ? kVco1Mod : kVco2Mod;
    AddPanelSection(s, 212 + o, 60, 478 + o, 262, i == 0 ? "ГЕНЕРАТОР I" : "ГЕНЕРАТОР II",
                    i == 0 ? "VCO I" : "VCO II", -1);
    // The range dial passes label texts and no painter; the wave dial below does the reverse, with
    // an empty list and VcoWaveLabel.
    AddVcoSelector(s, 280 + o, 120, range, five, ranges, nullptr, "ДИАПАЗОН", "RANGE",
                   NameOf(range));
    AddVcoSelector(s, 410 + o, 120, wave, five, {}, VcoWaveLabel, "ФОРМА", "WAVE", NameOf(wave));
    AddPanelKnob(s, 280 + o, 214, mod, kScalePlain, "МОДУЛЯЦИЯ", "MODULATION", NameOf(mod));
    // These two knobs use absolute positions: 682 is 410 with the 272 offset already added, so it
    // must be edited by hand if the spacing changes.
    if (i == 0)
      // Named after its modulation source.
      AddPanelKnob(s, 410, 214, kVco1Fm, kScalePlain, "ГЕНЕРАТОР II", "VCO II FM", NameOf(kVco1Fm));
    else
      AddPanelKnob(s, 682, 214, kVco2Detune, kScaleBipolar, "РАССТРОЙКА", "DETUNE",
                   NameOf(kVco2Detune));
  }

  AddPanelSection(s, 212, 268, 748, 376, "МИКШЕР", "MIXER", -1);
  AddPanelKnob(s, 280, 320, kMixVco1, kScalePlain, "ГЕНЕРАТОР I", "VCO I", NameOf(kMixVco1));
  AddPanelKnob(s, 413, 320, kMixVco2, kScalePlain, "ГЕНЕРАТОР II", "VCO II", NameOf(kMixVco2));
  AddPanelKnob(s, 547, 320, kMixNoise, kScalePlain, "ШУМ", "NOISE", NameOf(kMixNoise));
  AddPanelKnob(s, 680, 320, kMixExt, kScalePlain, "ВНЕШ.", "EXT", NameOf(kMixExt));

  AddPanelSection(s, 754, 0, 1098, 376, "ФИЛЬТР", "FILTER", 958);
  AddPanelKnob(s, 816, 52, kVcfAttack, kScaleMinMax, "АТАКА", "ATTACK", NameOf(kVcfAttack));
  // The title's right edge, the lever and the glyph are given separately, so the helper fixes no
  // spacing between them. The lever is 32 units from the title here and 28 in the amplifier
  // section.
  AddEnvelopeModeSwitch(s, {1012, 32}, {1044, 44}, kVcfEnvMode, {1066, 30, 74});
  AddPanelKnob(s, 816, 142, kVcfDecay, kScaleMinMax, "ЗАТУХАНИЕ", "DECAY", NameOf(kVcfDecay));
  AddPanelKnob(s, 926, 142, kVcfSustain, kScalePlain, "ПЬЕДЕСТАЛ", "SUSTAIN", NameOf(kVcfSustain));
  AddPanelKnob(s, 1036, 142, kVcfRelease, kScaleMinMax, "ПОСЛЕЗВУЧ.", "RELEASE",
               NameOf(kVcfRelease));
  AddPanelKnob(s, 816, 232, kCutoff, kScaleMinMax, "ЧАСТОТА СРЕЗА", "CUTOFF", NameOf(kCutoff));
  AddPanelKnob(s, 926, 232, kResonance, kScaleMinMax, "РЕЗОНАНС", "RESONANCE", NameOf(kResonance));
  AddPanelSwitch(s, 1036, 228, kFilterMode, NameOf(kFilterMode), true);
  AddPanelLabel(s, 1036, 202, "ПФ", "BP", kTextCentredOnAnchor);
  AddPanelLabel(s, 1036, 262, "ФНЧ", "LP", kTextCentredOnAnchor);
  AddPanelKnob(s, 816, 320, kVcfMod, kScalePlain, "МОДУЛЯЦИЯ", "MODULATION", NameOf(kVcfMod));
  AddPanelKnob(s, 926, 320, kVcfEnv, kScalePlain, "ОГИБАЮЩАЯ", "ENVELOPE", NameOf(kVcfEnv));
  // Converted to editor units once, at layout, and captured by value; DrawFilterModeDiagram
  // expects editor units.
  const IRECT diagram = P::Rect(1000, 290, 1086, 352);
  AddDrawFunc(*s.panel, [diagram](ICanvas& c) { DrawFilterModeDiagram(c, diagram); });

  AddPanelSection(s, 1104, 0, 1296, 376, "УСИЛИТЕЛЬ", "AMPLIFIER", -1);
  AddPanelKnob(s, 1152, 52, kVcaAttack, kScaleMinMax, "АТАКА", "ATTACK", NameOf(kVcaAttack));
  AddPanelKnob(s, 1250, 52, kVcaDecay, kScaleMinMax, "ЗАТУХАНИЕ", "DECAY", NameOf(kVcaDecay));
  AddPanelKnob(s, 1152, 142, kVcaSustain, kScalePlain, "ПЬЕДЕСТАЛ", "SUSTAIN", NameOf(kVcaSustain));
  AddPanelKnob(s, 1250, 142, kVcaRelease, kScaleMinMax, "ПОСЛЕЗВУЧ.", "RELEASE",
               NameOf(kVcaRelease));
  AddEnvelopeModeSwitch(s, {1222, 214}, {1250, 228}, kVcaEnvMode, {1272, 210, 256});
  AddPanelKnob(s, 1152, 320, kVcaMod, kScalePlain, "МОДУЛЯЦИЯ", "MODULATION", NameOf(kVcaMod));
  AddPanelSwitch(s, 1250, 312, kGateHold, NameOf(kGateHold), true);
  AddPanelLabel(s, 1250, 352, "ВКЛ.", "GATE ON", kTextCentredOnAnchor);

  // The artwork is attached before any control, which puts it first in the attach order. The cast
  // relies on the call returning the very control it was given.
  TzPanel* panel = static_cast<TzPanel*>(g.AttachUntaggedControl(std::move(owned)));
  // Runs the creators in placement order, so reordering the placements above also changes the
  // order in which the controls are attached. Each run makes a new control, hence a single pass.
  for (auto& create : s.creators) create(g);
  return panel;
}

}  // namespace ostrel
