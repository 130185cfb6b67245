// GEN through the plug-in's own VST 3 interfaces, in-process: a host whose component handler
// records edits and whose run loop drives the idle timer.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/control_tags.h"
#include "core/ostrel.h"
#include "core/settings.h"
#include "generator/audition.h"
#include "generator/generate_patch.h"
#include "module/plugin_entry.h"
#include "tests/support/fake_run_loop.h"
#include "tests/support/gen_wait.h"
#include "tests/support/scratch_profile.h"
#include "tools/host/plugin_host.h"

namespace ostrel::test {
namespace {

using namespace Steinberg;

std::vector<double> HostValues(host::HostInstance& inst) {
  std::vector<double> v;
  for (int i = 0; i < ParamCount; ++i)
    v.push_back(inst.Controller()->getParamNormalized(static_cast<Vst::ParamID>(i)));
  return v;
}

// The host's values of 0..49 as the engine sees them, the unit settings at their defaults.
Patch PatchFromHost(const std::vector<double>& normalised) {
  std::array<iplug::IParam, ParamCount> params;
  DeclareParameters(params);
  for (int i = 0; i < SoundParamCount; ++i)
    params[i].StoreRawValue(params[i].ParamUnitToValue(normalised[i]));
  Patch patch;
  ParamsToPatch(params.data(), patch);
  return patch;
}

TEST(GenThroughVst3, BassArrivesNamedLevelMatchedAndUndoable) {
  ScratchProfile profile;
  std::string error;
  IPluginFactory* factory = GetPluginFactory();
  auto inst = host::HostInstance::Create(factory, ProcessorClassInfo().cid, error);
  factory->release();
  ASSERT_TRUE(inst) << error;
  ASSERT_TRUE(inst->Prepare(48000.0, 512, true));
  HandlerWithRunLoop handler;
  ASSERT_EQ(inst->Controller()->setComponentHandler(&handler), kResultOk);
  ASSERT_EQ(handler.loop.timers.size(), 1u);
  inst->Controller()->setParamNormalized(kUnit, 5.0 / 11.0);
  const std::vector<double> before = HostValues(*inst);

  auto& plug = *dynamic_cast<Ostrel*>(inst->Component());
  const int32_t bass = 0;
  ASSERT_TRUE(plug.SendEditorMessage(MsgGenerate, -1, sizeof bass, &bass));
  for (int i = 0; i < kMaxGenTicks && plug.GenState.load() != 0; ++i) {
    handler.loop.Fire();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(plug.GenState.load(), 0);

  const std::vector<double> after = HostValues(*inst);
  EXPECT_NE(after, before);
  // Every changed sound parameter reached the host as an edit with its new value; the unit
  // settings neither changed nor were edited.
  for (int i = 0; i < ParamCount; ++i) {
    if (i >= SoundParamCount) {
      EXPECT_EQ(handler.performed.count(i), 0u) << i;
      EXPECT_EQ(after[i], before[i]) << i;
    } else if (after[i] != before[i]) {
      ASSERT_EQ(handler.performed.count(i), 1u) << i;
      EXPECT_EQ(handler.performed[i], after[i]) << i;
    }
  }
  std::vector<uint8_t> state;
  ASSERT_TRUE(inst->SaveState(state));
  const std::string bytes(state.begin(), state.end());
  EXPECT_NE(bytes.find("bass-001"), std::string::npos);

  // The host's values give back the level the normalisation chose.
  Patch heard = PatchFromHost(after);
  const double applied = heard.volume;
  ASSERT_TRUE(NormalizePatchLevel(heard, true));
  EXPECT_EQ(heard.volume, applied);

  handler.performed.clear();
  ASSERT_TRUE(plug.SendEditorMessage(MsgUndo, -1, 0, nullptr));
  EXPECT_EQ(HostValues(*inst), before);
  for (int i = 0; i < SoundParamCount; ++i) {
    if (after[i] == before[i]) continue;
    ASSERT_EQ(handler.performed.count(i), 1u) << i;
    EXPECT_EQ(handler.performed[i], before[i]) << i;
  }
  inst.reset();
}

}  // namespace
}  // namespace ostrel::test
