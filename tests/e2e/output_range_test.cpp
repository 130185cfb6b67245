// What the bundle hands the host at the end of a release: never a subnormal number of the host's
// sample size, and otherwise exactly what it rendered.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/params.h"
#include "presets/factory_presets.h"
#include "tests/support/built_bundle.h"
#include "tests/support/host_take.h"
#include "tests/support/signal_measures.h"

namespace ostrel::test {
namespace {

// A bundle instance at `use64` bits playing factory preset `index`: every sound parameter at its
// default, then the record's values, as a host sets them.
std::unique_ptr<host::HostInstance> PresetInstance(const host::HostModule& module, int index,
                                                   bool use64) {
  auto inst = NewBundleInstance(module);
  if (!inst) return nullptr;
  EXPECT_TRUE(inst->Prepare(48000.0, 512, use64));
  int count = 0;
  const FactoryPreset& preset = FactoryPresets(count)[index];
  Steinberg::Vst::IEditController& c = *inst->Controller();
  for (int id = 0; id < SoundParamCount; ++id) {
    Steinberg::Vst::ParameterInfo info{};
    c.getParameterInfo(id, info);
    c.setParamNormalized(static_cast<Steinberg::Vst::ParamID>(id), info.defaultNormalizedValue);
  }
  for (const FactoryPresetValue& v : preset.values) {
    const auto id = static_cast<Steinberg::Vst::ParamID>(v.param);
    c.setParamNormalized(id, c.plainParamToNormalized(id, v.value));
  }
  return inst;
}

// A short note and its whole release, long enough for the tail to sink below the smallest
// normal float and on to nothing.
Take ReleaseTake(host::HostInstance& inst) {
  return Play(inst, 48000 * 12, {NoteOn(0, 48), NoteOff(4800, 48)});
}

// Samples whose magnitude lies between zero and the smallest normal number.
int Tiny(const std::vector<double>& samples, double smallestNormal) {
  int n = 0;
  for (double s : samples) n += s != 0.0 && std::fabs(s) < smallestNormal;
  return n;
}

// What a 64-bit sample becomes at 32 bits: its float, or zero of its sign where that float
// would be subnormal.
uint32_t AsHostFloat(double s) {
  const float f = static_cast<float>(s);
  return std::fabs(f) < FLT_MIN ? std::bit_cast<uint32_t>(std::copysign(0.f, f))
                                : std::bit_cast<uint32_t>(f);
}

TEST(OutputRange, AReleaseEndsInZerosNotSubnormalsAtBothSampleSizes) {
  auto module = LoadBuiltBundle();
  ASSERT_TRUE(module);
  // Rubber Sub, Acid Squelch and a pad: tails that cross the float's subnormal range.
  for (const int index : {2, 4, 37}) {
    SCOPED_TRACE(index);
    auto at64 = PresetInstance(*module, index, true);
    auto at32 = PresetInstance(*module, index, false);
    ASSERT_TRUE(at64 && at32);
    const Take wide = ReleaseTake(*at64);
    const Take narrow = ReleaseTake(*at32);
    // The tail really passes through the range: at 32 bits these would be subnormal.
    int wouldBeTiny = 0;
    for (double s : wide.left) wouldBeTiny += s != 0.0 && std::fabs(s) < FLT_MIN;
    EXPECT_GT(wouldBeTiny, 100);
    for (const auto* side : {&wide.left, &wide.right}) EXPECT_EQ(Tiny(*side, DBL_MIN), 0);
    for (const auto* side : {&narrow.left, &narrow.right}) EXPECT_EQ(Tiny(*side, FLT_MIN), 0);
    // Everything else is the rendered sound to the bit.
    int differing = 0;
    for (size_t i = 0; i < wide.left.size(); ++i) {
      differing +=
          AsHostFloat(wide.left[i]) != std::bit_cast<uint32_t>(static_cast<float>(narrow.left[i]));
      differing += AsHostFloat(wide.right[i]) !=
                   std::bit_cast<uint32_t>(static_cast<float>(narrow.right[i]));
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(Rms(wide.left), 1e-3);
  }
}

}  // namespace
}  // namespace ostrel::test
