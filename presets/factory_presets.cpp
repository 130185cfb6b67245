// The factory bank, built once from its literal record table on the first call.
#include "presets/factory_presets.h"

#include <array>
#include <span>

#include "core/params.h"

namespace ostrel {

namespace {

struct BankPair {
  int32_t param;
  double value;
};

struct BankRecord {
  const char* category;
  const char* name;
  const char* description;
  std::span<const BankPair> values;
};

#include "presets/factory_presets_bank.inc"

using Bank = std::array<FactoryPreset, kFactoryPresetCount>;
static_assert(std::size(kBankRecords) == kFactoryPresetCount);

Bank BuildBank() {
  Bank bank;
  for (int i = 0; i < kFactoryPresetCount; ++i) {
    const BankRecord& record = kBankRecords[i];
    FactoryPreset& preset = bank[i];
    preset.category = record.category;
    preset.name = record.name;
    preset.description = record.description;
    preset.values.reserve(record.values.size());
    for (const BankPair& pair : record.values) {
      preset.values.push_back({pair.param, pair.value});
    }
  }
  return bank;
}

}  // namespace

const FactoryPreset* FactoryPresets(int& count) {
  // Function-local static: built exactly once, thread-safe, released at unload.
  static const Bank bank = BuildBank();
  count = kFactoryPresetCount;
  return bank.data();
}

Patch FactoryPresetPatch(const FactoryPreset& preset) {
  std::array<iplug::IParam, ParamCount> params;
  DeclareParameters(params);
  for (const FactoryPresetValue& pair : preset.values) {
    if (pair.param < 0 || pair.param >= SoundParamCount) continue;
    // Stored as a load stores it: through the normalised value, as the host sees it.
    iplug::IParam& param = params[pair.param];
    param.SetParamValue(param.ParamUnitToValue(param.ParamValueToUnit(pair.value)));
  }
  Patch patch;
  ParamsToPatch(params.data(), patch);
  return patch;
}

}  // namespace ostrel
