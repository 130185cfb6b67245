// Controller parameter values to MIDI messages.
#include "platform/plug/controller_midi.h"

#include <algorithm>
#include <cmath>

namespace iplug {

// Splits a parameter ID into channel and controller, then scales the clamped value to 14 bits for
// pitch bend or 7 bits otherwise. A rejected ID leaves msg untouched.
bool ControllerValueToMidi(uint32_t id, double v, int offset, IMidiMsg& msg) {
  if (!IsControllerParamId(id)) return false;
  if (!(v >= 0.0)) v = 0.0;  // also NaN
  if (v > 1.0) v = 1.0;
  // ID 65799 gives rel 261: controller 1 on zero-based channel 2.
  const uint32_t rel = id - kFirstControllerParamId;
  const int controller = static_cast<int>(rel % kControllersPerChannel);
  const int channel = static_cast<int>(rel / kControllersPerChannel);
  msg.offset = offset;
  if (controller == kPitchBendController) {
    // 0.5 gives the centre 8192, sent as 0 and 64; 1.0 reaches 16384, which the clamp holds at
    // 16383.
    const int h =
        std::clamp(8192 + static_cast<int>(std::trunc((2.0 * v - 1.0) * 8192.0)), 0, 16383);
    msg.status = static_cast<uint8_t>(0xE0 | channel);
    msg.data1 = static_cast<uint8_t>(h % 128);
    msg.data2 = static_cast<uint8_t>(h / 128);
  } else if (controller == kChannelPressureController) {
    msg.status = static_cast<uint8_t>(0xD0 | channel);
    msg.data1 = static_cast<uint8_t>(std::trunc(127.0 * v));
    msg.data2 = 0;
  } else {
    msg.status = static_cast<uint8_t>(0xB0 | channel);
    msg.data1 = static_cast<uint8_t>(controller);
    // Rounds to nearest, so 0.5 gives 64, where channel pressure truncates to 63.
    msg.data2 =
        static_cast<uint8_t>(std::clamp(static_cast<int>(std::trunc(127.0 * v + 0.5)), 0, 127));
  }
  return true;
}

uint8_t NoteVelocityToMidi(float velocity) {
  // Written so that NaN also gives 0.
  if (!(velocity > 0.0f)) return 0;
  const double scaled = std::round(static_cast<double>(velocity) * 127.0);
  return static_cast<uint8_t>(std::min(scaled, 127.0));
}

}  // namespace iplug
