// Host-side MIDI-controller parameters: which controllers the host may ask for, and their units.
#pragma once

#include <cstdint>
#include <span>

#include "platform/plug/controller_midi.h"

namespace ostrel {

// IDs, the ID law and the value-to-message conversion are the framework's
// (platform/plug/controller_midi.h); channel 0 only is offered.

struct ControllerParam {
  int32_t controller;
  uint32_t id;
  const char* title;
  double defaultNormalised;
};

// The six controller parameters in ID order: continuous (step count 0), no units text, not
// automatable, in the channel unit.
std::span<const ControllerParam> ControllerParams();

struct HostUnit {
  int32_t id;
  int32_t parentId;  // -1 for none
  const char* name;
};

constexpr int32_t kRootUnitId = 0;
constexpr int32_t kChannelUnitId = 2;
// "Root", "MIDI CCs" and the channel unit "CH1", in the order they are added.
std::span<const HostUnit> HostUnits();

// The host's question: which parameter stands for this controller? True with the ID for bus 0,
// channel 0 and controllers 1, 64, 120, 123, 128 and 129; false for anything else.
bool MapMidiController(int32_t bus, int32_t channel, int32_t controller, uint32_t& id);

}  // namespace ostrel
