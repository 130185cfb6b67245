// The on-screen keyboard under the panel: four octaves from F (41) to E (88), played with the
// mouse through the editor's MIDI path, lighting every key the engine holds.
#pragma once

#include <cstdint>

#include "core/held_keys_display.h"
#include "platform/graphics/icontrol.h"

namespace ostrel {

// [ui-thread] The held-key words come from the idle tick's copy of the meter snapshot; the
// keyboard only reads them when it paints.
class TzKeyboard final : public iplug::igraphics::IControl, public HeldKeysDisplay {
 public:
  static constexpr int kLowestNote = 41;
  static constexpr int kHighestNote = 88;

  explicit TzKeyboard(const iplug::igraphics::IRECT& bounds);

  // The rectangle of a key from lowest to highest note (editor units).
  iplug::igraphics::IRECT KeyRect(int note) const;
  // The note under the point, black keys first; -1 when none.
  int KeyAtPoint(float x, float y) const;
  // Starts `note` (when >= 0) with a velocity from the height `y`, then ends the held one.
  void PlayKeyboardNote(int note, float y);

  int WhiteKeyCount() const { return whiteKeyCount_; }
  int PressedNote() const { return pressedNote_; }
  // Lit: held by the mouse or by the engine.
  bool IsKeyLit(int note) const;

  // HeldKeysDisplay
  uint32_t HeldKeyWord(int word) const override;
  void StoreHeldKeyWord(int word, uint32_t bits) override;

  void PressAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void ReleaseAt(float x, float y, const iplug::igraphics::MouseMods& mods) override;
  void DragBy(float x, float y, float dx, float dy,
              const iplug::igraphics::MouseMods& mods) override;
  void Paint(iplug::igraphics::IGraphics& g) override;

 private:
  void SendNote(uint8_t status, int note, int velocity);

  int lowestNote_ = kLowestNote;
  int highestNote_ = kHighestNote;
  int whiteKeyCount_ = 0;
  int pressedNote_ = -1;
  uint32_t engineHeld_[4] = {};
};

// Black keys: pitch classes 1, 3, 6, 8 and 10.
bool IsBlackKey(int note);

}  // namespace ostrel
