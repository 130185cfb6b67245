// The controllers the instrument listens to, offered to the host as parameters.
#include "core/midi_mapping.h"

namespace ostrel {

namespace {

using iplug::ControllerParamId;

// One table serves both sides: SetupControllerParameters declares a host parameter per row, and
// MapMidiController searches the same rows, so the two cannot disagree. Pitch bend rests at 0.5,
// the middle of the normalised range; the others rest at 0.
constexpr ControllerParam kControllerParams[] = {
    {1, ControllerParamId(0, 1), "Modulation", 0.0},
    {64, ControllerParamId(0, 64), "Damper Ped", 0.0},
    {120, ControllerParamId(0, 120), "Contr. 120", 0.0},
    {123, ControllerParamId(0, 123), "AllNoteOff", 0.0},
    {iplug::kChannelPressureController, ControllerParamId(0, iplug::kChannelPressureController),
     "Channel Aftertouch", 0.0},
    {iplug::kPitchBendController, ControllerParamId(0, iplug::kPitchBendController), "Pitch Bend",
     0.5},
};

// Each parent stands before its child (0, then 1, then 2), because units are added in this order.
constexpr HostUnit kHostUnits[] = {
    {kRootUnitId, -1, "Root"},
    {1, kRootUnitId, "MIDI CCs"},
    {kChannelUnitId, 1, "CH1"},
};

}  // namespace

std::span<const ControllerParam> ControllerParams() {
  return kControllerParams;
}

std::span<const HostUnit> HostUnits() {
  return kHostUnits;
}

// On false, id is left as the caller had it.
bool MapMidiController(int32_t bus, int32_t channel, int32_t controller, uint32_t& id) {
  if (bus != 0 || channel != 0) return false;
  for (const ControllerParam& param : kControllerParams) {
    if (param.controller == controller) {
      id = param.id;
      return true;
    }
  }
  return false;
}

}  // namespace ostrel
