// The on-screen keyboard on a headless editor: key geometry, velocities, slides, releases and
// the keys the engine holds, as the MIDI the editor sends and the pixels it paints.
#include "editor/keyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/editor/editor_harness.h"
#include "tests/graphics/pixel_probe.h"

namespace ostrel::test {
namespace {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;

const IRECT kKeyboardArea(70, 468, 1418, 650);

struct KeyboardEditor {
  TzKeyboard* keys = nullptr;
  EditorHarness h{[this](IGraphics& g) {
    keys = static_cast<TzKeyboard*>(
        g.AttachTaggedControl(std::make_unique<TzKeyboard>(kKeyboardArea), 41));
  }};
  // The MIDI lines of the log since the last call.
  std::vector<std::string> Midi() {
    std::vector<std::string> out;
    for (const std::string& line : h.Delegate().log)
      if (line.rfind("midi", 0) == 0) out.push_back(line);
    h.Delegate().log.clear();
    return out;
  }
};

TEST(Keyboard, HasTwentyEightWhiteAndTwentyBlackKeysFromFToE) {
  KeyboardEditor e;
  int white = 0, black = 0;
  for (int n = TzKeyboard::kLowestNote; n <= TzKeyboard::kHighestNote; ++n)
    (IsBlackKey(n) ? black : white)++;
  EXPECT_EQ(white, 28);
  EXPECT_EQ(black, 20);
  EXPECT_EQ(e.keys->WhiteKeyCount(), 28);
  // The first white key starts at the left edge, the last ends at the right edge.
  EXPECT_FLOAT_EQ(e.keys->KeyRect(41).L, kKeyboardArea.L);
  EXPECT_FLOAT_EQ(e.keys->KeyRect(88).R, kKeyboardArea.R);
  EXPECT_EQ(e.keys->KeyAtPoint(kKeyboardArea.L + 1, kKeyboardArea.B - 1), 41);
  EXPECT_EQ(e.keys->KeyAtPoint(kKeyboardArea.R - 1, kKeyboardArea.B - 1), 88);
  EXPECT_EQ(e.keys->KeyAtPoint(kKeyboardArea.R, kKeyboardArea.B - 1), -1);
}

TEST(Keyboard, PressesSendTheNoteWithAVelocityFromTheHeight) {
  const float ww = kKeyboardArea.W() / 28.f;
  // Middle C (60) is the eleventh white key from F: its lower part is free of black keys.
  const float cx = kKeyboardArea.L + 11.f * ww + ww * 0.5f;
  const float h = kKeyboardArea.H();
  const struct {
    const char* what;
    float x, y;
    std::vector<std::string> midi;
  } cases[] = {
      {"top edge of a black key",
       kKeyboardArea.L + 12.f * ww - 0.12f * ww,
       kKeyboardArea.T,
       {"midi 90 3d 28", "midi 80 3d 00"}},
      {"halfway down", cx, kKeyboardArea.T + 0.5f * h, {"midi 90 3c 53", "midi 80 3c 00"}},
      {"just above the bottom edge",
       cx,
       kKeyboardArea.B - 0.01f,
       {"midi 90 3c 7e", "midi 80 3c 00"}},
      {"the bottom edge is outside", cx, kKeyboardArea.B, {}},
      {"black key over the white ones",
       kKeyboardArea.L + 12.f * ww,
       kKeyboardArea.T + 20.f,
       {"midi 90 3d 31", "midi 80 3d 00"}},  // 40 + 87 x 20 / 182
      {"outside every key", 40.f, 560.f, {}},
  };
  for (const auto& c : cases) {
    KeyboardEditor e;
    e.Midi();
    e.h.Click(c.x, c.y);
    EXPECT_EQ(e.Midi(), c.midi) << c.what;
  }
}

TEST(Keyboard, BlackKeyWinsWhereItOverlapsAndSitsOffTheBoundary) {
  KeyboardEditor e;
  const float ww = kKeyboardArea.W() / 28.f;
  // C#4 (61) straddles the C/D boundary, pulled toward C; D#4 (63) toward E.
  const IRECT cs = e.keys->KeyRect(61);
  const IRECT ds = e.keys->KeyRect(63);
  const float boundaryCD = kKeyboardArea.L + 12.f * ww;
  EXPECT_NEAR(cs.MW(), boundaryCD - 0.12f * ww, 1e-3);
  EXPECT_NEAR(ds.MW(), boundaryCD + ww + 0.12f * ww, 1e-3);
  EXPECT_NEAR(cs.W(), 0.58f * ww, 1e-3);
  EXPECT_NEAR(cs.H(), 0.62f * kKeyboardArea.H(), 1e-3);
  EXPECT_EQ(e.keys->KeyAtPoint(cs.R - 0.5f, cs.T + 5), 61);     // over D's left part
  EXPECT_EQ(e.keys->KeyAtPoint(cs.R - 0.5f, cs.B + 1), 62);     // below the black key: D
  EXPECT_EQ(e.keys->KeyAtPoint(cs.L + 0.5f, cs.B - 0.5f), 61);  // over C's right part
}

TEST(Keyboard, SlidingStartsTheNewNoteBeforeEndingTheOld) {
  KeyboardEditor e;
  const IRECT c = e.keys->KeyRect(60);
  const IRECT d = e.keys->KeyRect(62);
  const float y = kKeyboardArea.B - 10.f;
  e.h.Press(c.MW(), y);
  iplug::igraphics::IGraphics& g = e.h.G();
  g.OnMouseMove(d.MW(), y, EditorHarness::Left());
  g.OnMouseMove(d.MW() + 3.f, y - 30.f, EditorHarness::Left());  // within 62: nothing
  g.OnMouseMove(800.f, 300.f, EditorHarness::Left());            // off the keys: 62 sounds on
  EXPECT_EQ(e.keys->PressedNote(), 62);
  e.h.Release(800.f, 300.f);  // released outside the keyboard: still the note off
  EXPECT_EQ(e.Midi(), (std::vector<std::string>{"midi 90 3c 7a", "midi 90 3e 7a", "midi 80 3c 00",
                                                "midi 80 3e 00"}));
  EXPECT_EQ(e.keys->PressedNote(), -1);
}

TEST(Keyboard, DoubleClickPlaysTheKeyAgain) {
  KeyboardEditor e;
  const IRECT c = e.keys->KeyRect(60);
  e.Midi();
  e.h.DoubleClick(c.MW(), c.B - 10.f);
  EXPECT_EQ(e.Midi().size(), 4u);
}

TEST(Keyboard, AKeyTheEngineHoldsIsDrawnAsThePressedOne) {
  for (int note : {60, 61}) {
    KeyboardEditor mouse, engine;
    const IRECT k = mouse.keys->KeyRect(note);
    mouse.h.Press(k.MW(), k.T + 5.f);
    engine.keys->StoreHeldKeyWord(note / 32, 1u << (note % 32));
    engine.keys->MarkDirty(false);
    mouse.h.Frames(1);
    engine.h.Frames(1);
    IGraphics& a = mouse.h.G();
    IGraphics& b = engine.h.G();
    int lit = 0;
    for (float y = k.T + 1.f; y < k.B; y += 3.f) {
      const auto pa = CanvasPixel(a, k.MW(), y);
      const auto pb = CanvasPixel(b, k.MW(), y);
      EXPECT_TRUE(Near(pa, pb, 0)) << note << " at " << y;
      // Lit and unlit differ somewhere down the key.
      KeyboardEditor idle;
      idle.h.Frames(1);
      if (!Near(CanvasPixel(idle.h.G(), k.MW(), y), pa, 0)) ++lit;
    }
    EXPECT_GT(lit, 0) << note;
  }
}

}  // namespace
}  // namespace ostrel::test
