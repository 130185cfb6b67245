// The panel painters.
#include "editor/panel_painters.h"

#include <algorithm>
#include <cmath>

#include "editor/fonts.h"

namespace ostrel {

using iplug::igraphics::EAlign;
using iplug::igraphics::EVAlign;
using iplug::igraphics::IColor;
using iplug::igraphics::MakeLinearGradient;
using iplug::igraphics::TextStyle;

namespace {

// Draws the panel's lettering, boxes, scales and glyphs from plain coordinates, mostly as
// fractions of a radius or size so that they grow with the control. Text goes through
// DrawPanelText, and the lines of scales and glyphs through Line, which fixes their colour;
// PointAtAngle finds where a leader starts. Opaque fills cover what lies beneath, so the order of
// calls within a painter is part of the picture.
constexpr float kPi = 3.14159265358979f;
constexpr const char* kPanelRegular = "OstrelPanel-Regular";
constexpr const char* kPanelSemiBold = "OstrelPanel-SemiBold";
// A panel text box is this much wider than any text on either side of its anchor.
constexpr float kTextBoxReach = 800.f;

// A scale or selector label, centred on its point.
void DrawScaleLabel(ICanvas& g, const char* text, float x, float y, float size) {
  DrawPanelText(g, text, x, y, size, kTextCentredOnAnchor, LetteringColor, false);
}

void Line(ICanvas& g, float x1, float y1, float x2, float y2, float thickness) {
  g.StrokeLine(LetteringColor, x1, y1, x2, y2, nullptr, thickness);
}

}  // namespace

PanelPoint PointAtAngle(float cx, float cy, float rho, float angleDegrees) {
  const float a = angleDegrees * kPi / 180.f;
  // The minus is there because y grows downwards: at rho 10, angle 0 is 10 above the centre and 90
  // is 10 to its right.
  return {cx + rho * std::sin(a), cy - rho * std::cos(a)};
}

void DrawPanelText(ICanvas& g, const char* text, float x, float y, float size, int alignment,
                   const Color& colour, bool semibold) {
  if (text == nullptr || *text == '\0') return;
  // The box only carries the anchor: its edge or middle lies on x, and it reaches one text size
  // above and below y. Centred on 100 it runs from -300 to 500.
  IRECT box;
  EAlign align = EAlign::Far;
  if (alignment == kTextCentredOnAnchor) {
    box = IRECT(x - kTextBoxReach / 2, y - size, x + kTextBoxReach / 2, y + size);
    align = EAlign::Center;
  } else if (alignment == kTextStartsAtAnchor) {
    box = IRECT(x, y - size, x + kTextBoxReach, y + size);
    align = EAlign::Near;
  } else {
    box = IRECT(x - kTextBoxReach, y - size, x, y + size);
  }
  const TextStyle style(size, colour, semibold ? kPanelSemiBold : kPanelRegular, align,
                        EVAlign::Middle);
  g.DrawTextInBox(style, text, box);
}

void DrawPanelBox(ICanvas& g, const IRECT& r, float radius) {
  g.FillRoundedBox(IColor(120, 0, 0, 0), IRECT(r.L, r.T + 1.5f, r.R, r.B + 1.5f), radius);
  g.FillRoundedBox(PanelBoxColor, r, radius);
  // Inset by half a unit, the 1-unit stroke stays inside r. The middle of the gradient matches the
  // fill, so only its light top and dark bottom show, as a bevel.
  g.PathReset();
  g.PathAddRoundedBox(IRECT(r.L + 0.5f, r.T + 0.5f, r.R - 0.5f, r.B - 0.5f), radius);
  g.PathStrokeOutline(MakeLinearGradient(r.L, r.T, r.L, r.B,
                                         {{IColor(255, 60, 62, 61), 0.f},
                                          {PanelBoxColor, 0.2f},
                                          {PanelBoxColor, 0.8f},
                                          {IColor(255, 18, 19, 18), 1.f}}),
                      1.f);
}

void DrawKnobScale(ICanvas& g, float cx, float cy, float r, int scaleType, float thickness) {
  static const char* const kPlain[7] = {"0", "1", "2", "3", "4", "5", "6"};
  // The bipolar minus is an en dash.
  static const char* const kBipolar[7] = {"\u2013", "2", "1", "0", "1", "2", "+"};
  const char* const* labels = scaleType == kScaleBipolar ? kBipolar : kPlain;
  const float e = 1.08f * r;
  const float reach = 2.3f * r;
  // Label size with a floor of 7: a radius of 10 gives 7, one of 20 gives 11.2.
  const float d = std::max(0.56f * r, 7.f);
  for (int i = 0; i < 7; ++i) {
    const float a = -135.f + 45.f * static_cast<float>(i);
    const float s = a >= 0.f ? 1.f : -1.f;
    if (i == 3) {
      Line(g, cx, cy - e, cx, cy - e - 0.42f * r, thickness);
      DrawScaleLabel(g, labels[3], cx, cy - e - 0.42f * r - 0.62f * d, d);
      continue;
    }
    float row = cy;
    if (i == 1 || i == 5) {
      Line(g, cx + s * e, cy, cx + s * reach, cy, thickness);
    } else {
      row = (i == 0 || i == 6) ? cy + e : cy - e;
      const PanelPoint p = PointAtAngle(cx, cy, e, a);
      // Going sideways by the height still missing makes a 45 degree slant. For r = 100 the leader
      // starts 76.4 across, has 31.6 to go, and so turns flat 108 from the centre line.
      const float cornerX = p.x + s * std::fabs(row - p.y);
      Line(g, p.x, p.y, cornerX, row, thickness);
      Line(g, cornerX, row, cx + s * reach, row, thickness);
    }
    // Only the two end labels change; marks 1 to 5 keep their numbers. The words hang below their
    // leaders, while the other labels stand above theirs.
    if (scaleType == kScaleMinMax && (i == 0 || i == 6)) {
      const char* end = i == 0 ? PanelLettering("МИН.", "MIN") : PanelLettering("МАКС.", "MAX");
      DrawScaleLabel(g, end, cx + s * reach - s * 0.55f * r, row + 0.85f * d, 0.92f * d);
    } else {
      DrawScaleLabel(g, labels[i], cx + s * reach - s * 0.45f * d, row - 0.72f * d, d);
    }
  }
}

void DrawAngleScale(ICanvas& g, float cx, float cy, float r, const std::vector<float>& angles,
                    const std::vector<std::string>& labels, float thickness,
                    AngleLabelPainter labelPainter) {
  const float d = std::max(0.42f * r, 7.f);
  for (size_t k = 0; k < angles.size(); ++k) {
    const float a = angles[k];
    const PanelPoint p = PointAtAngle(cx, cy, 1.06f * r, a);
    float lx = p.x, ly = 0.f;
    // Leaders run sideways, away from the centre line; within 12 degrees of straight up they go up
    // instead, with the label on top.
    if (std::fabs(a) >= 12.f) {
      const float s = a >= 0.f ? 1.f : -1.f;
      Line(g, p.x, p.y, p.x + s * 0.62f * r, p.y, thickness);
      lx = p.x + s * 0.34f * r;
      ly = p.y - 0.68f * d;
    } else {
      Line(g, p.x, p.y, p.x, p.y - 0.18f * r, thickness);
      ly = p.y - 0.18f * r - 0.65f * d;
    }
    // Positions past the end of labels keep their leader but get no text.
    if (labelPainter)
      labelPainter(g, static_cast<int>(k), lx, ly, d);
    else if (k < labels.size())
      DrawScaleLabel(g, labels[k].c_str(), lx, ly, d);
  }
  // A by-value parameter may live until the caller's full expression ends; clearing it lets go of
  // its captures now.
  labelPainter = nullptr;
}

void DrawWaveGlyph(ICanvas& g, int glyph, float cx, float cy, float size) {
  // The switch sends any index it does not list to the noise branch, so this check is what keeps
  // other indices blank.
  if (glyph < 0 || glyph > 6) return;
  const float w = 0.62f * size, h = 0.42f * size;
  const float l = cx - w, r = cx + w, t = cy - h, b = cy + h;
  const float thickness = std::max(0.11f * size, 1.f);
  auto seg = [&](float x1, float y1, float x2, float y2) { Line(g, x1, y1, x2, y2, thickness); };
  // High for the duty share of the width, then low, with short tails at the base: for w = 10 and a
  // duty of 0.3, 6 of the 20 units are high.
  auto pulse = [&](float duty) {
    const float xf = l + (r - l) * duty;
    seg(l - 0.25f * w, b, l, b);
    seg(l, b, l, t);
    seg(l, t, xf, t);
    seg(xf, t, xf, b);
    seg(xf, b, r + 0.25f * w, b);
  };
  switch (glyph) {
    case 0:
      seg(l, b, cx, t);
      seg(cx, t, r, b);
      break;
    case 1:
      seg(l, b, r - 0.15f * w, t);
      seg(r - 0.15f * w, t, r - 0.15f * w, b);
      break;
    case 2:
      pulse(0.5f);
      break;
    case 3:
      pulse(0.3f);
      break;
    case 4:
      pulse(0.14f);
      break;
    case 5: {
      // Fractions of h, positive downwards. Five levels make four treads; the last level only ends
      // the final riser.
      static const float kLevels[5] = {0.2f, -0.8f, 0.6f, -0.3f, 0.9f};
      float x0 = l;
      for (int k = 1; k <= 4; ++k) {
        const float xk = l + static_cast<float>(k) * (r - l) / 4.f;
        const float y0 = cy + kLevels[k - 1] * h;
        seg(x0, y0, xk, y0);
        seg(xk, y0, xk, cy + kLevels[k] * h);
        x0 = xk;
      }
      break;
    }
    default: {
      static const float kLevels[9] = {0.1f, -0.9f, 0.7f, -0.4f, 1.0f, -0.7f, 0.3f, -1.0f, 0.5f};
      for (int j = 0; j < 8; ++j) {
        seg(l + static_cast<float>(j) * (r - l) / 8.f, cy + kLevels[j] * h,
            l + static_cast<float>(j + 1) * (r - l) / 8.f, cy + kLevels[j + 1] * h);
      }
      break;
    }
  }
}

void DrawGrille(ICanvas& g, const IRECT& r) {
  g.FillRoundedBox(PanelFaceColor, r, 6.f);
  const float height = r.H();
  // As many 24-unit pitches as fit with at least 12 units to spare, centred by y0: a height of 100
  // gives 3, starting 14 down, each an 18-unit slat with 3 units free above and below. Under 36
  // only the base and the edge line are drawn.
  const int n = height < 36.f ? 0 : static_cast<int>((height - 12.f) / 24.f);
  const float y0 = r.T + (height - 24.f * static_cast<float>(n)) / 2.f;
  for (int j = 0; j < n; ++j) {
    const IRECT slat(r.L + 5.f, y0 + 24.f * static_cast<float>(j) + 3.f, r.R - 5.f,
                     y0 + 24.f * static_cast<float>(j + 1) - 3.f);
    g.FillRoundedBox(IColor(255, 30, 32, 31), slat, 2.5f);
    g.FillBox(IColor(255, 58, 60, 59), IRECT(slat.L + 2.f, slat.T, slat.R - 2.f, slat.T + 1.f));
    g.FillBox(IColor(255, 8, 8, 8), IRECT(slat.L + 1.f, slat.B, slat.R - 1.f, slat.B + 1.5f));
  }
  g.FillBox(IColor(255, 52, 54, 53), IRECT(r.L + 1.f, r.T + 4.f, r.L + 2.f, r.B - 4.f));
}

void DrawKnobShadow(ICanvas& g, float cx, float cy, float r) {
  // Five faint ovals, each smaller and less displaced than the one before, build up a soft edge:
  // the horizontal radius shrinks from 1.3 r to 1.06 r, and the shadow is about a third opaque
  // where all five overlap.
  for (int k = 5; k >= 1; --k) {
    const float kf = static_cast<float>(k);
    g.FillOval(IColor(20, 0, 0, 0), cx + 0.05f * r * kf, cy + 0.1f * r + 0.07f * r * kf,
               (1.f + 0.06f * kf) * r, (0.98f + 0.06f * kf) * r, 0.f);
  }
}

}  // namespace ostrel
