// Parameter changes made from the plug-in side reach the value, the host and the notification.
#include <gtest/gtest.h>

#include <vector>

#include "core/params.h"
#include "platform/plug/plugin_base.h"

namespace ostrel {
namespace {

// Records what the host and the notification would see.
class RecordingPlug : public iplug::IPlugAPIBase {
 public:
  // The base is built first, from MakeConfig's parameter count, so Params() already has its
  // ParamCount slots when DeclareParameters fills them.
  RecordingPlug() : iplug::IPlugAPIBase(MakeConfig()) { DeclareParameters(Params()); }

  struct Inform {
    int index;
    double normalised;
  };
  void InformHostParamValue(int index, double normalised) override {
    informed.push_back({index, normalised});
  }
  void OnParamChange(int index, iplug::EParamSource source, int) override {
    notified.push_back(index);
    sources.push_back(source);
  }

  // Calls are kept in arrival order; notified and sources grow together, so the same position in
  // both describes one notification.
  std::vector<Inform> informed;
  std::vector<int> notified;
  std::vector<iplug::EParamSource> sources;

 private:
  // Static because it runs while the base class is still being initialised, before this object's
  // own members exist.
  static iplug::Config MakeConfig() {
    iplug::Config config;
    config.nParams = ParamCount;
    config.plugType = iplug::EPlugType::Instrument;
    return config;
  }
};

TEST(SetParamAndNotify, ConstrainsStoresInformsAndNotifies) {
  struct Case {
    int index;
    double given;
    double stored;
    double normalised;
  };
  // The host gets (stored - min) / (max - min), worked out after rounding and clamping: 2.5 voices
  // round to 3, and in the range 2 to 8 that gives (3 - 2) / 6. Tune at -3 clamps to -1, the
  // bottom of its range, hence 0.
  const Case cases[] = {
      {kVco1Range, 2.6, 3.0, 0.75},
      {kTune, -3.0, -1.0, 0.0},
      {kCutoff, 0.1234567, 0.1234567, 0.1234567},
      {kBendRange, 3.5, 3.5, 3.5 / 12.0},
      {kPolyVoices, 2.5, 3.0, 1.0 / 6.0},
  };
  for (const Case& c : cases) {
    // A fresh plug for each case, so the counts of one below cover a single call.
    RecordingPlug plug;
    SetParamAndNotify(plug, c.index, c.given);
    EXPECT_DOUBLE_EQ(plug.GetParam(c.index)->Value(), c.stored) << c.index;
    ASSERT_EQ(plug.informed.size(), 1u);
    EXPECT_EQ(plug.informed[0].index, c.index);
    EXPECT_DOUBLE_EQ(plug.informed[0].normalised, c.normalised) << c.index;
    ASSERT_EQ(plug.notified, std::vector<int>{c.index});
    EXPECT_EQ(plug.sources[0], iplug::EParamSource::UI);
  }
  // ParamCount is one past the last valid index, and -1 one before the first.
  RecordingPlug plug;
  SetParamAndNotify(plug, ParamCount, 1.0);  // no such parameter
  SetParamAndNotify(plug, -1, 1.0);
  EXPECT_TRUE(plug.informed.empty());
}

TEST(PatchToParams, SetsTheSoundAndLeavesPowerAndUnitSettings) {
  RecordingPlug plug;
  // Set directly on the parameters, which leaves the recorded lists empty for the order check
  // below.
  plug.GetParam(kPowerOff)->SetParamValue(1.0);
  plug.GetParam(kDriftRange)->SetParamValue(1.0);
  plug.GetParam(kWarmUp)->SetParamValue(0.4);
  plug.GetParam(kUncalibrated)->SetParamValue(0.3);
  plug.GetParam(kUnit)->SetParamValue(7.0);
  Patch patch;
  PatchDefaults(patch);
  patch.cutoff = 0.9;
  patch.volume = 0.2;
  patch.vco2Wave = kNarrowPulse;
  patch.bendRange = 7.5;
  patch.cutoffLaw = kExponentialCutoff;
  // Power, unit and warm-up differ here from the values set above, so copying them over would show
  // at the end.
  patch.powerOff = false;
  patch.unit = 3;
  patch.warmUp = 0.0;
  PatchToParams(plug, patch);

  // The sound parameters occupy the indices below SoundParamCount, which equals kPowerOff; each
  // must be notified once, in ascending order.
  std::vector<int> expectedOrder;
  for (int i = 0; i < SoundParamCount; ++i) expectedOrder.push_back(i);
  EXPECT_EQ(plug.notified, expectedOrder);
  ASSERT_EQ(plug.informed.size(), static_cast<size_t>(SoundParamCount));
  for (int i = 0; i < SoundParamCount; ++i) {
    EXPECT_EQ(plug.GetParam(i)->Value(), PatchFieldValue(patch, i)) << plug.GetParam(i)->Name();
  }
  EXPECT_EQ(plug.GetParam(kPowerOff)->Value(), 1.0);
  EXPECT_EQ(plug.GetParam(kDriftRange)->Value(), 1.0);
  EXPECT_EQ(plug.GetParam(kWarmUp)->Value(), 0.4);
  EXPECT_EQ(plug.GetParam(kUncalibrated)->Value(), 0.3);
  EXPECT_EQ(plug.GetParam(kUnit)->Value(), 7.0);
}

}  // namespace
}  // namespace ostrel
