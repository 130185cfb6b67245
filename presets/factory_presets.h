// The factory bank: 257 presets built into the module, in 15 categories, in a fixed order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/patch.h"

namespace ostrel {

// One parameter of a preset, in its own range as the parameter table declares it (0..1 for
// most, -1..1 for "VCO II Detune", the item number for lists, 2..8 for "Poly Voices").
struct FactoryPresetValue {
  int32_t param;  // a ParamIndex
  double value;
};

// One record. Loading it puts every sound parameter at its default, then sets these values;
// each parameter appears at most once and the order has no effect on the sound.
struct FactoryPreset {
  const char* category;     // static UTF-8, upper case
  const char* name;         // static UTF-8, unique in the bank
  const char* description;  // static UTF-8, one line of at most 140 bytes
  std::vector<FactoryPresetValue> values;
};

constexpr int kFactoryPresetCount = 257;

// The first record of the bank (read-only, lives until the module unloads); sets count to 257.
// Callers check their index against count. [any-thread] the first call builds the bank once.
const FactoryPreset* FactoryPresets(int& count);

// The sound a record loads as: every parameter at its default, then the record's values, each
// stored as a load stores it (constrained, through its normalised value), in engine form.
// [any-thread]
Patch FactoryPresetPatch(const FactoryPreset& preset);

}  // namespace ostrel
