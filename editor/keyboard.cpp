// The on-screen keyboard: key geometry, mouse playing and painting.
#include "editor/keyboard.h"

#include <algorithm>

#include "platform/graphics/igraphics.h"
#include "platform/plug/midi_message.h"

namespace ostrel {

using iplug::igraphics::IColor;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using iplug::igraphics::MakeLinearGradient;
using iplug::igraphics::MouseMods;

namespace {

// The low four bits of both status bytes are 0, so the keyboard plays on the first MIDI channel
// alone.
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
// Black keys: 0.58 of a white key wide, 0.62 of the keyboard deep.
constexpr float kBlackHalfWidth = 0.29f;
constexpr float kBlackDepth = 0.62f;

// Where a black key sits on the boundary of its white neighbours: toward the outside of its
// group of two or three.
float BlackKeyOffset(int pitchClass) {
  // Offsets are fractions of a white key's width. Pitch class 8 takes the default 0 because it is
  // the middle key of its group of three and sits squarely on the boundary.
  switch (pitchClass) {
    case 1:
    case 6:
      return -0.12f;
    case 3:
    case 10:
      return 0.12f;
    default:
      return 0.f;
  }
}

}  // namespace

bool IsBlackKey(int note) {
  // The second modulo brings negative notes into 0..11: -1 % 12 is -1 in C++, which becomes 11.
  const int pc = ((note % 12) + 12) % 12;
  return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

TzKeyboard::TzKeyboard(const IRECT& bounds) : IControl(bounds) {
  // Counted here because KeyRect divides the width by this number. Notes 41 to 88 are four full
  // octaves, which gives 28 white keys.
  for (int n = lowestNote_; n <= highestNote_; ++n)
    if (!IsBlackKey(n)) ++whiteKeyCount_;
  SetDoubleClickAsPress(true);
}

IRECT TzKeyboard::KeyRect(int note) const {
  const IRECT& b = Bounds();
  // The floor of 1 keeps the division valid even if the range held no white key.
  const float ww = b.W() / static_cast<float>(std::max(whiteKeyCount_, 1));
  // d is the number of white keys below the note. For a white key that is its own index; for a
  // black key it marks the boundary between its neighbours. Note 42 gives d = 1 and offset -0.12,
  // so its centre lies 0.88 white widths from the left edge and it spans 0.59 to 1.17.
  int d = 0;
  for (int n = lowestNote_; n < note; ++n)
    if (!IsBlackKey(n)) ++d;
  const float left = b.L + static_cast<float>(d) * ww;
  if (!IsBlackKey(note)) return IRECT(left, b.T, b.L + static_cast<float>(d + 1) * ww, b.B);
  const float centre = left + BlackKeyOffset(note % 12) * ww;
  return IRECT(centre - kBlackHalfWidth * ww, b.T, centre + kBlackHalfWidth * ww,
               b.T + kBlackDepth * b.H());
}

int TzKeyboard::KeyAtPoint(float x, float y) const {
  // A black key overlaps the upper part of its white neighbours, so all black keys are tried
  // before the first white one; in plain note order a white key could win a point that shows a
  // black one.
  for (int pass = 0; pass < 2; ++pass) {
    const bool black = pass == 0;
    for (int n = lowestNote_; n <= highestNote_; ++n)
      if (IsBlackKey(n) == black && KeyRect(n).Contains(x, y)) return n;
  }
  return -1;
}

void TzKeyboard::SendNote(uint8_t status, int note, int velocity) {
  // Without a graphics context there is no delegate to send through, and the note is dropped.
  IGraphics* g = Graphics();
  if (g == nullptr) return;
  iplug::IMidiMsg msg;
  msg.status = status;
  // MIDI data bytes have seven bits; a set top bit would make the byte a status byte.
  msg.data1 = static_cast<uint8_t>(std::clamp(note, 0, 127));
  msg.data2 = static_cast<uint8_t>(std::clamp(velocity, 0, 127));
  g->GetDelegate().SendMidiFromEditor(msg);
}

void TzKeyboard::PlayKeyboardNote(int note, float y) {
  // The new note starts before the old one stops, so a slide stays legato.
  if (note >= 0) {
    const IRECT& b = Bounds();
    // Height is measured over the whole keyboard, not the key: the top gives 40, the middle 83,
    // the bottom 127. Black keys end at 0.62 of the depth, so they reach about 93. A keyboard
    // without height plays at 40. The result is never 0, which MIDI reads as a note-off.
    const double f =
        b.H() > 0.f ? std::clamp((y - b.T) / static_cast<double>(b.H()), 0.0, 1.0) : 0.0;
    const int velocity = static_cast<int>(std::clamp(40.0 + 87.0 * f, 1.0, 127.0));
    SendNote(kNoteOn, note, velocity);
  }
  // With `note` at -1 this is the only message sent, so a press beside the keys just ends a note
  // still held.
  if (pressedNote_ >= 0) SendNote(kNoteOff, pressedNote_, 0);
  pressedNote_ = note;
  MarkDirty(false);
}

bool TzKeyboard::IsKeyLit(int note) const {
  if (note == pressedNote_) return true;
  if (note < 0 || note > 127) return false;
  // The 128 notes are spread over four 32-bit words, lowest note in the lowest bit: note 69 is bit
  // 5 of word 2.
  return ((engineHeld_[note / 32] >> (note % 32)) & 1u) != 0;
}

uint32_t TzKeyboard::HeldKeyWord(int word) const {
  return word >= 0 && word < 4 ? engineHeld_[word] : 0u;
}

void TzKeyboard::StoreHeldKeyWord(int word, uint32_t bits) {
  // Only stores the bits; no repaint is asked for here, and they show when Paint next runs.
  if (word >= 0 && word < 4) engineHeld_[word] = bits;
}

void TzKeyboard::PressAt(float x, float y, const MouseMods&) {
  PlayKeyboardNote(KeyAtPoint(x, y), y);
}

void TzKeyboard::DragBy(float x, float y, float, float, const MouseMods&) {
  // Off the keys the last note keeps sounding; within a key nothing changes.
  const int note = KeyAtPoint(x, y);
  // The test against the held note is needed: PlayKeyboardNote would send that note's start and
  // then its end, silencing it in mid-drag.
  if (note >= 0 && note != pressedNote_) PlayKeyboardNote(note, y);
}

void TzKeyboard::ReleaseAt(float, float, const MouseMods&) {
  // The position is ignored, so a note kept sounding by a drag off the keys still gets its
  // note-off.
  if (pressedNote_ >= 0) SendNote(kNoteOff, pressedNote_, 0);
  pressedNote_ = -1;
  MarkDirty(false);
}

void TzKeyboard::Paint(IGraphics& g) {
  const IRECT& b = Bounds();
  g.FillBox(IColor(255, 10, 10, 10), b);

  // White keys go first and the black ones in a second loop, because black keys lie over them.
  for (int n = lowestNote_; n <= highestNote_; ++n) {
    if (IsBlackKey(n)) continue;
    const IRECT k = KeyRect(n);
    const IRECT key(k.L + 0.9f, k.T, k.R - 0.9f, k.B);
    const bool lit = IsKeyLit(n);
    g.PathReset();
    g.PathAddRoundedBox(key, 0.f, 0.f, 3.f, 3.f);
    g.PathFillInterior(lit ? MakeLinearGradient(key.L, key.T, key.L, key.B,
                                                {{IColor(255, 200, 192, 166), 0.f},
                                                 {IColor(255, 214, 206, 180), 0.08f},
                                                 {IColor(255, 206, 197, 170), 0.9f},
                                                 {IColor(255, 205, 196, 168), 1.f}})
                           : MakeLinearGradient(key.L, key.T, key.L, key.B,
                                                {{IColor(255, 206, 198, 172), 0.f},
                                                 {IColor(255, 236, 229, 205), 0.08f},
                                                 {IColor(255, 236, 229, 205), 0.9f},
                                                 {IColor(255, 205, 196, 168), 1.f}}));
    g.FillBox(IColor(60, 0, 0, 0), IRECT(key.R - 1.f, key.T, key.R, key.B - 2.f));
  }

  for (int n = lowestNote_; n <= highestNote_; ++n) {
    if (!IsBlackKey(n)) continue;
    const IRECT k = KeyRect(n);
    const bool lit = IsKeyLit(n);
    // A lit key is pressed down: its front edge shows less.
    const float h = (lit ? 0.10f : 0.16f) * k.H();
    g.FillBox(IColor(120, 0, 0, 0), IRECT(k.L + 1.5f, k.T + 2.f, k.R + 1.5f, k.B + 2.f));
    g.FillRoundedBoxCorners(IColor(255, 20, 20, 20), k, 0.f, 0.f, 2.f, 2.f);
    // The top face stops `h` short of the key's end, leaving the body drawn before it visible as
    // the front edge. At a keyboard depth of 182 a black key is about 112.8 long, so that edge is
    // about 18 units, or 11 when lit.
    g.PathReset();
    g.PathBeginAt(k.L + 2.f, k.T);
    g.PathSegmentTo(k.R - 2.f, k.T);
    g.PathSegmentTo(k.R - 2.f, k.B - h);
    g.PathSegmentTo(k.L + 2.f, k.B - h);
    g.PathCloseFigure();
    const int grey = lit ? 46 : 38;
    g.PathFillInterior(MakeLinearGradient(k.L, k.T, k.R, k.T,
                                          {{IColor(255, 30, 30, 30), 0.f},
                                           {IColor(255, grey, grey, grey), 0.5f},
                                           {IColor(255, 22, 22, 22), 1.f}}));
    g.FillBox(IColor(255, 70, 70, 70), IRECT(k.L + 2.f, k.B - h, k.R - 2.f, k.B - h + 1.f));
  }

  // The red strip and the fading shadow come last so that they cover the tops of both kinds of
  // key.
  g.FillBox(IColor(255, 92, 20, 18), IRECT(b.L, b.T, b.R, b.T + 2.f));
  g.PathReset();
  g.PathAddRoundedBox(IRECT(b.L, b.T, b.R, b.T + 14.f), 0.f);
  g.PathFillInterior(MakeLinearGradient(b.L, b.T, b.L, b.T + 14.f,
                                        {{IColor(150, 0, 0, 0), 0.f}, {IColor(0, 0, 0, 0), 1.f}}));
}

}  // namespace ostrel
