// The reference scene drawn for the image comparison test and the render-scene tool.
#include "tests/graphics/reference_scene.h"

namespace ostrel::test {

using namespace iplug::igraphics;

namespace {

// Draws one fixed picture, which the image comparison relies on being the same on every run.
// DrawReferenceScene registers the fonts, opens a frame, paints the background and lets four
// helpers draw their own areas in turn. The cached layer is handed back to it and so lives until
// the frame has ended. Moving a coordinate or colour here changes the picture, and the committed
// images must then change with it.
const IColor kInk{255, 232, 230, 220};
const IColor kGuide{255, 90, 96, 104};
const IColor kAccent{255, 232, 89, 12};

void DrawShapes(ICanvas& g) {
  g.FillBox({255, 60, 62, 61}, {10, 10, 50, 40});
  // With edges on half pixels, a stroke one pixel wide fills whole pixels at 1x: the left edge at
  // 60.5 covers 60 to 61.
  g.StrokeBox(kInk, {60.5f, 10.5f, 99.5f, 39.5f}, nullptr, 1);
  g.FillRoundedBox(kAccent, {110, 10, 150, 40}, 6);
  g.FillRoundedBoxCorners({255, 122, 184, 255}, {160, 10, 200, 40}, 12, 0, 12, 0);
  g.StrokeRoundedBox(kInk, {210, 10, 250, 40}, 8, nullptr, 2);
  g.StrokeLine(kInk, 260, 12, 300, 38, nullptr, 1.5f);
  g.StrokeLine(kInk, 260, 38, 300, 38, nullptr, 1);
  const IBlend half{0.5f};
  g.FillDisc(kAccent, 320, 25, 14);
  // The discs overlap between x = 320 and 334, so the half blend shows over both the first disc
  // and the background.
  g.FillDisc({255, 122, 184, 255}, 332, 25, 12, &half);
  g.StrokeCircleOutline(kInk, 370, 25, 14, nullptr, 1.2f);
  g.FillOval({200, 200, 200, 190}, 400, 25, 14, 7, 30);
  g.FillTriangleShape(kInk, 10, 90, 30, 55, 50, 90);
}

void DrawGradients(ICanvas& g) {
  g.PathReset();
  g.PathAddRoundedBox({60, 55, 160, 90}, 5);
  g.PathFillInterior(MakeLinearGradient(
      80, 0, 140, 0,
      {{{255, 255, 90, 60}, 0.f}, {{255, 30, 34, 40}, 0.5f}, {{255, 122, 184, 255}, 1.f}}));
  g.PathReset();
  // This is the top of the circle, 72.5 - 17.5 = 55, so the path begins on the circle itself.
  g.PathBeginAt(195, 55);
  g.PathAddArc(195, 72.5f, 17.5f, 0, 360);
  g.PathCloseFigure();
  g.PathFillInterior(
      MakeRadialGradient(188, 65, 25, {{{255, 255, 255, 250}, 0.f}, {{255, 20, 21, 21}, 1.f}}));
  // A gradient stroke along an open path with miter joins.
  g.PathReset();
  g.PathBeginAt(225, 88);
  g.PathSegmentTo(245, 58);
  g.PathSegmentTo(265, 88);
  g.PathSegmentTo(285, 58);
  g.PathStrokeOutline(MakeLinearGradient(225, 58, 285, 88, {{kAccent, 0.f}, {kInk, 1.f}}), 3);
}

void DrawLayerAndImage(ICanvas& g, ILayerPtr& cached) {
  // A knob-like cached layer: drawn once, then placed twice.
  g.BeginOffscreenLayer(nullptr, {300, 50, 340, 95}, true);
  g.FillDisc({255, 16, 16, 16}, 320, 72, 18);
  for (int i = 0; i < 12; ++i) {
    // Each mark needs its own matrix. Without the push and pop the turns would add up, and the
    // third mark would stand at 90 degrees instead of 60.
    g.PushPathMatrix();
    // Moving comes before turning, so the marks turn about the knob's centre and not about the
    // canvas origin.
    g.TranslatePathMatrix(320, 72);
    g.RotatePathMatrix(float(i) * 30.f);
    g.StrokeLine({120, 200, 200, 190}, 0, -13, 0, -17, nullptr, 1);
    g.PopPathMatrix();
  }
  cached = g.EndOffscreenLayer();
  g.DrawCachedLayer(cached);

  // A pointer image turned 45 degrees clockwise about its centre.
  g.BeginOffscreenLayer(nullptr, {355, 52, 395, 92}, false);
  g.FillRoundedBox({255, 252, 250, 244}, {372, 54, 378, 72}, 2);
  g.FillDisc(kAccent, 375, 72, 4);
  ILayerPtr pointer = g.EndOffscreenLayer();
  // The pivot is the centre of the layer's bounds. The layer must stay alive during this call,
  // since the bitmap is taken from it.
  g.DrawRotatedImage(pointer->GetBitmap(), 375, 72, 45);
}

void DrawTexts(ICanvas& g) {
  struct Row {
    const char* font;
    const char* text;
    float size;
  };
  const Row rows[] = {{"Text", "Hello, Ostrel", 14},
                      {"Label", "ГЕНЕРАТОР · ВЫХОД", 12},
                      {"Panel", "VCO I → ФИЛЬТР", 13},
                      {"Mono", "PRESET 042 · ПРЕСЕТ", 11}};
  const EAlign aligns[] = {EAlign::Near, EAlign::Center, EAlign::Far};
  const EVAlign valigns[] = {EVAlign::Top, EVAlign::Middle, EVAlign::Bottom};
  float top = 105;
  for (const Row& row : rows) {
    for (int i = 0; i < 3; ++i) {
      // The last column ends at 389, and the fourth row runs from 219 to 253, inside the scene's
      // height of 260.
      const IRECT box{10.f + 128.f * float(i), top, 133.f + 128.f * float(i), top + 34};
      g.StrokeBox(kGuide, box.GetPadded(-0.5f), nullptr, 1);
      g.StrokeLine(kGuide, box.L, box.MH(), box.R, box.MH(), nullptr, 0.5f);
      // Horizontal and vertical alignment advance together, so each row shows three pairs and not
      // all nine.
      const TextStyle style(row.size, kInk, row.font, aligns[i], valigns[i]);
      g.DrawTextInBox(style, row.text, box);
    }
    top += 38;
  }
  const TextStyle turned(12, kAccent, "Text", EAlign::Center, EVAlign::Middle, -90);
  g.DrawTextInBox(turned, "ABC АБВ", {392, 105, 416, 253});
}

}  // namespace

bool DrawReferenceScene(ICanvas& g) {
  bool ok = g.RegisterFont("Text", "OstrelText-Regular.ttf");
  // The call stands before ok, so the remaining fonts are still registered after one has failed.
  ok = g.RegisterFont("Label", "OstrelLabel-Regular.ttf") && ok;
  ok = g.RegisterFont("Panel", "OstrelPanel-Regular.ttf") && ok;
  ok = g.RegisterFont("Mono", "ZrMono-Regular.ttf") && ok;
  g.BeginFrame();
  g.FillBox({255, 31, 32, 32}, {0, 0, kSceneWidth, kSceneHeight});
  DrawShapes(g);
  DrawGradients(g);
  ILayerPtr cached;
  DrawLayerAndImage(g, cached);
  DrawTexts(g);
  g.EndFrame();
  return ok;
}

}  // namespace ostrel::test
