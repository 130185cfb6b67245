// One short MIDI message with its sample offset in the current block.
#pragma once

#include <cstdint>

namespace iplug {

struct IMidiMsg {
  int offset = 0;  // frames from the start of the block
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;

  int StatusKind() const { return status >> 4; }  // 0x8 note off, 0x9 note on, 0xB control, ...
  int Channel() const { return status & 0x0F; }
};

using MidiMessage = IMidiMsg;

}  // namespace iplug
