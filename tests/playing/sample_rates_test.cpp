// Sample rates through the built bundle: the set-up refuses rates the engine is not defined for,
// and every rate it takes renders finite sound with any patch, the power switched either way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/params.h"
#include "tests/support/built_bundle.h"
#include "tools/host/plugin_host.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using ostrel::host::HostInstance;
using ostrel::host::HostModule;

struct Loaded {
  std::unique_ptr<HostModule> module;
  std::unique_ptr<HostInstance> inst;
  Loaded() {
    module = ostrel::test::LoadBuiltBundle();
    if (module) inst = ostrel::test::NewBundleInstance(*module);
  }
  ~Loaded() {
    inst.reset();
    module.reset();
  }
};

tresult SetUpAt(HostInstance& inst, double rate) {
  ProcessSetup setup{kRealtime, kSample64, 512, rate};
  return inst.Processor()->setupProcessing(setup);
}

TEST(SampleRates, RatesOutsideTheEngineRangeAreRefused) {
  Loaded p;
  ASSERT_TRUE(p.inst);
  struct Case {
    double rate;
    tresult expected;
  };
  const Case cases[] = {{1.0, kResultFalse},      {10.0, kResultFalse}, {3999.0, kResultFalse},
                        {4000.0, kResultOk},      {8000.0, kResultOk},  {768000.0, kResultOk},
                        {768001.0, kResultFalse}, {1e9, kResultFalse}};
  for (const Case& c : cases) EXPECT_EQ(SetUpAt(*p.inst, c.rate), c.expected) << c.rate;
  // A refused set-up leaves the instance usable at a good rate.
  ASSERT_TRUE(p.inst->Prepare(48000.0, 512, true));
  std::vector<double> left(512), right(512);
  EXPECT_EQ(p.inst->Process(512, left.data(), right.data()), kResultOk);
}

// Random patches at rates across the range, "Power Off" going on and off while notes play:
// never a non-finite sample.
TEST(SampleRates, EveryAcceptedRateRendersFiniteSound) {
  const double rates[] = {4000.0,  6173.0,  8000.0,  11025.0,  22050.0,  44100.0,  48000.0,
                          50001.0, 63211.5, 96000.0, 192000.0, 384000.0, 517333.0, 768000.0};
  Loaded p;
  ASSERT_TRUE(p.inst);
  std::mt19937 random(20261226u);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  constexpr int kBlock = 256;
  constexpr int kBlocks = 24;
  std::vector<double> left(kBlock), right(kBlock);
  for (double rate : rates) {
    for (bool startOff : {true, false}) {
      ASSERT_TRUE(p.inst->Prepare(rate, kBlock, true)) << rate;
      for (int i = 0; i < ostrel::ParamCount; ++i)
        p.inst->NextChanges().Add(static_cast<ParamID>(i), 0, unit(random));
      p.inst->NextChanges().Add(ostrel::kPowerOff, 0, startOff ? 1.0 : 0.0);
      int nonFinite = 0;
      for (int b = 0; b < kBlocks; ++b) {
        if (b % 4 == 0) {
          Event on = ostrel::host::MakeNoteOn(b % kBlock, 36 + b, 0.9f);
          p.inst->NextEvents().addEvent(on);
        }
        if (b == kBlocks / 2) p.inst->NextChanges().Add(ostrel::kPowerOff, 7, startOff ? 0.0 : 1.0);
        ASSERT_EQ(p.inst->Process(kBlock, left.data(), right.data()), kResultOk);
        for (int i = 0; i < kBlock; ++i)
          nonFinite += (std::isfinite(left[i]) ? 0 : 1) + (std::isfinite(right[i]) ? 0 : 1);
      }
      EXPECT_EQ(nonFinite, 0) << rate << " Hz, power off first: " << startOff;
    }
  }
}

}  // namespace
