// Host-side MIDI-controller parameters: their IDs and the MIDI message a value change stands for.
#pragma once

#include <cstdint>

#include "platform/plug/midi_message.h"

namespace iplug {

// Host parameter IDs: controller c (0..127, 128 channel pressure, 129 pitch bend) on channel ch.
inline constexpr uint32_t kBypassParamId = 65536;
inline constexpr uint32_t kFirstControllerParamId = 65538;
inline constexpr int kControllersPerChannel = 130;
inline constexpr int kChannelPressureController = 128;
inline constexpr int kPitchBendController = 129;

constexpr uint32_t ControllerParamId(int channel, int controller) {
  return kFirstControllerParamId +
         static_cast<uint32_t>(kControllersPerChannel * channel + controller);
}
constexpr bool IsControllerParamId(uint32_t id) {
  return id >= kFirstControllerParamId &&
         id < kFirstControllerParamId + static_cast<uint32_t>(16 * kControllersPerChannel);
}

// The message for value v (0..1, clamped) of controller parameter `id` at `offset`; false when
// `id` is no controller parameter. [audio-thread] no allocation.
bool ControllerValueToMidi(uint32_t id, double v, int offset, IMidiMsg& msg);

// A host note velocity 0..1 as MIDI 0..127, rounded to nearest.
uint8_t NoteVelocityToMidi(float velocity);

}  // namespace iplug
