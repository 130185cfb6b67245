// The built bundle through our host: loading, instances, silence, state, bypass, reloading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/built_bundle.h"
#include "tools/host/host_objects.h"
#include "tools/host/plugin_host.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using ostrel::host::HostInstance;
using ostrel::host::HostModule;

// Renders `seconds` in host blocks; returns the largest absolute sample (NaN counts as huge).
double RenderPeak(HostInstance& inst, double seconds, int connected = 2) {
  // The product is truncated to whole samples. Prepare has to come first, because the rate and the
  // block size are read from the instance, and a block size of zero would leave pos at 0 and the
  // loop running.
  const int total = static_cast<int>(seconds * inst.SampleRate());
  // One pair of buffers serves all the blocks, so each block is scanned before the next Process
  // call overwrites it.
  std::vector<double> l(static_cast<size_t>(inst.MaxBlock())), r(l.size());
  double peak = 0.0;
  for (int pos = 0; pos < total; pos += inst.MaxBlock()) {
    // The last block is cut to what remains: 0.05 s at 48000 Hz is 2400 samples, so with blocks of
    // 256 there are nine full ones (2304 samples) and a last one of 96.
    const int n = std::min(inst.MaxBlock(), total - pos);
    // EXPECT rather than ASSERT, since gtest's fatal asserts return without a value and this
    // function returns a double. A failed block is reported and rendering goes on.
    EXPECT_EQ(inst.Process(n, l.data(), r.data(), connected), kResultOk);
    for (int i = 0; i < n; ++i)
      for (double s : {l[static_cast<size_t>(i)], r[static_cast<size_t>(i)]})
        peak = std::isfinite(s) ? std::max(peak, std::fabs(s)) : 1e30;
  }
  // A NaN or infinity leaves 1e30 here, and later finite samples cannot lower it because std::max
  // keeps the larger value. Callers therefore catch bad samples with a plain upper bound or a
  // comparison with 0.0.
  return peak;
}

TEST(Bundle, HostSeesOneInstrumentWithNoInputsStereoOutAndMidiIn) {
  auto module = ostrel::test::LoadBuiltBundle();
  ASSERT_TRUE(module);
  const auto classes = module->Classes();
  // Fatal, because the lines below index classes[0]; the same goes for outs further down.
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_STREQ(classes[0].name, "Ostrel");
  EXPECT_STREQ(classes[0].subCategories, "Instrument|Synth");
  auto inst = ostrel::test::NewBundleInstance(*module);
  ASSERT_TRUE(inst);
  EXPECT_TRUE(inst->Buses(kAudio, kInput).empty());
  const auto outs = inst->Buses(kAudio, kOutput);
  ASSERT_EQ(outs.size(), 1u);
  EXPECT_EQ(outs[0].channels, 2);
  EXPECT_EQ(inst->Buses(kEvent, kInput).size(), 1u);
  EXPECT_TRUE(inst->Buses(kEvent, kOutput).empty());
  EXPECT_EQ(inst->Processor()->getLatencySamples(), 0u);
  const auto params = inst->Params();
  // 61 in total. The parameter round-trip test relies on the same split, treating ids below 55 as
  // a group of their own.
  EXPECT_EQ(params.size(), 55u + 6u);
  // 65536 is the id the bypass test sends its change to, so the plug-in answers to it although it
  // must not appear in the list shown to the host.
  for (const auto& p : params) EXPECT_NE(p.info.id, 65536u) << "no host bypass parameter";
}

// One row of the rate and sample size table; the values go straight into Prepare.
struct SilenceCase {
  double rate;
  bool use64;
};

class BundleSilence : public ::testing::TestWithParam<SilenceCase> {};

// The instances come from one module and live side by side, so state shared between them by
// mistake would show up in the sound or in the saved bytes.
TEST_P(BundleSilence, ThreeInstancesAtOncePlayASecondAndKeepTheirState) {
  const SilenceCase& c = GetParam();
  auto module = ostrel::test::LoadBuiltBundle();
  ASSERT_TRUE(module);
  std::vector<std::unique_ptr<HostInstance>> insts;
  // The whole set is created and prepared before the first one renders, so they really do coexist.
  for (int i = 0; i < 3; ++i) {
    insts.push_back(ostrel::test::NewBundleInstance(*module));
    ASSERT_TRUE(insts.back());
    ASSERT_TRUE(insts.back()->Prepare(c.rate, 512, c.use64));
  }
  for (auto& inst : insts) {
    Event on = ostrel::host::MakeNoteOn(100, 60, 0.8f);
    // The event has to be queued before RenderPeak, whose Process calls consume it.
    inst->NextEvents().addEvent(on);
    const double peak = RenderPeak(*inst, 1.0);
    EXPECT_GT(peak, 0.01);
    EXPECT_LT(peak, 4.0);  // finite and in a sane range
  }
  // Each instance's state goes to the next one round the ring and comes back unchanged.
  std::vector<std::vector<uint8_t>> states(3);
  // Parameters 0, 1 and 2 get about 0.1, 0.2 and 0.3, one in each instance, so that the three
  // states differ. Saving is finished before the first restore, because restoring into instance 1
  // replaces the settings its own state is taken from.
  for (int i = 0; i < 3; ++i) {
    insts[static_cast<size_t>(i)]->Controller()->setParamNormalized(static_cast<ParamID>(i),
                                                                    0.1 * (i + 1));
    ASSERT_TRUE(insts[static_cast<size_t>(i)]->SaveState(states[static_cast<size_t>(i)]));
  }
  // State 0 goes into instance 1, state 1 into instance 2 and state 2 into instance 0, since (2 +
  // 1) % 3 is 0. No instance gets its own state back, so a restore that did nothing would fail the
  // comparison.
  for (int i = 0; i < 3; ++i) {
    HostInstance& next = *insts[static_cast<size_t>((i + 1) % 3)];
    ASSERT_EQ(next.RestoreState(states[static_cast<size_t>(i)]), kResultOk);
    std::vector<uint8_t> back;
    ASSERT_TRUE(next.SaveState(back));
    EXPECT_EQ(back, states[static_cast<size_t>(i)]);
    // A short render after the restore shows that the instance still processes and that its output
    // stays finite and bounded.
    EXPECT_LT(RenderPeak(next, 0.01), 4.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, BundleSilence,
                         ::testing::Values(SilenceCase{44100.0, false}, SilenceCase{44100.0, true},
                                           SilenceCase{96000.0, false}, SilenceCase{96000.0, true}),
                         [](const ::testing::TestParamInfo<SilenceCase>& info) {
                           // gtest allows just letters, digits and underscores in these names, and
                           // they must be unique. The cast to int removes the decimal point that
                           // std::to_string gives a double; 96000.0 with use64 becomes
                           // 96000Hz64Bit.
                           return std::to_string(static_cast<int>(info.param.rate)) +
                                  (info.param.use64 ? "Hz64Bit" : "Hz32Bit");
                         });

TEST(Bundle, ChannelsTheHostLeftOutAreNeverWrittenAndChannelZeroAlwaysIs) {
  auto module = ostrel::test::LoadBuiltBundle();
  ASSERT_TRUE(module);
  auto inst = ostrel::test::NewBundleInstance(*module);
  ASSERT_TRUE(inst);
  ASSERT_TRUE(inst->Prepare(48000.0, 256, false));
  // No note is queued, so a single non-zero sample in the returned buffers fails the check. The
  // same instance runs with 0, 1 and then 2 connected channels, so it also has to cope with the
  // count changing between blocks.
  for (int connected : {0, 1, 2}) EXPECT_EQ(RenderPeak(*inst, 0.05, connected), 0.0) << connected;
}

TEST(Bundle, StateSavedFromOneInstanceRestoresIntoAnother) {
  auto module = ostrel::test::LoadBuiltBundle();
  ASSERT_TRUE(module);
  auto a = ostrel::test::NewBundleInstance(*module);
  auto b = ostrel::test::NewBundleInstance(*module);
  ASSERT_TRUE(a && b);
  const ParamID ids[] = {1, 8, 21, 40};
  // Set through the controller, with no processing before the save, so the saved state has to pick
  // up controller changes by itself.
  for (ParamID id : ids) a->Controller()->setParamNormalized(id, 0.25);
  std::vector<uint8_t> state;
  ASSERT_TRUE(a->SaveState(state));
  ASSERT_EQ(b->RestoreState(state), kResultOk);
  // The values are compared through b's controller first, then the bytes b saves. The second check
  // also covers whatever the state holds beyond these four parameters.
  for (ParamID id : ids)
    EXPECT_DOUBLE_EQ(b->Controller()->getParamNormalized(id),
                     a->Controller()->getParamNormalized(id))
        << id;
  std::vector<uint8_t> again;
  ASSERT_TRUE(b->SaveState(again));
  EXPECT_EQ(again, state);
}

TEST(Bundle, DamagedStatesChangeNothing) {
  auto module = ostrel::test::LoadBuiltBundle();
  ASSERT_TRUE(module);
  auto inst = ostrel::test::NewBundleInstance(*module);
  ASSERT_TRUE(inst);
  // Moves a parameter first, so that a restore which reset it to another value would change the
  // saved bytes.
  inst->Controller()->setParamNormalized(1, 0.3);
  std::vector<uint8_t> good;
  ASSERT_TRUE(inst->SaveState(good));

  std::vector<std::vector<uint8_t>> damaged;
  damaged.push_back({});
  damaged.push_back({0x01, 0x02, 0x03});
  std::vector<uint8_t> badMagic = good;
  // Inverts all the bits of the first byte, so it is certain to differ from the good one while the
  // length stays valid.
  badMagic[0] ^= 0xFF;
  damaged.push_back(badMagic);
  std::vector<uint8_t> badCount = good;
  // Bytes 4 to 7 become FF FF FF 7F, which read as a little-endian 32-bit integer is 2147483647,
  // far more entries than the data could hold.
  badCount[4] = 0xFF, badCount[5] = 0xFF, badCount[6] = 0xFF, badCount[7] = 0x7F;
  damaged.push_back(badCount);
  damaged.push_back(std::vector<uint8_t>(100000, 0xAB));
  // The cases run in turn on the same instance, so damage left by one would also show in the next.
  // What counts is the state saved afterwards; the result of RestoreState is not compared. In the
  // failure message 0 is the empty state and 4 the long run of 0xAB.
  for (size_t i = 0; i < damaged.size(); ++i) {
    inst->RestoreState(damaged[i]);
    std::vector<uint8_t> after;
    ASSERT_TRUE(inst->SaveState(after));
    EXPECT_EQ(after, good) << "damaged state " << i;
  }
}

TEST(Bundle, BypassedInstanceOutputsZerosAndKeepsItInItsState) {
  auto module = ostrel::test::LoadBuiltBundle();
  ASSERT_TRUE(module);
  auto inst = ostrel::test::NewBundleInstance(*module);
  ASSERT_TRUE(inst);
  ASSERT_TRUE(inst->Prepare(48000.0, 128, true));
  // The bypass change is queued for the next Process call instead of being set on the controller.
  // RenderPeak must therefore run before SaveState, or the component would not have received the
  // change yet.
  inst->NextChanges().Add(65536, 0, 1.0);
  EXPECT_EQ(RenderPeak(*inst, 0.01), 0.0);
  std::vector<uint8_t> state;
  ASSERT_TRUE(inst->SaveState(state));
  // Keeps the index below from wrapping round, since size() is unsigned. Bypass is looked for at a
  // fixed distance from the end, so appending fields to the state format would break this check.
  ASSERT_GE(state.size(), 4u);
  EXPECT_EQ(state[state.size() - 4], 1);
}

TEST(Bundle, LoadsReleasesAndLoadsAgain) {
  for (int round = 0; round < 3; ++round) {
    auto module = ostrel::test::LoadBuiltBundle();
    ASSERT_TRUE(module) << round;
    auto inst = ostrel::test::NewBundleInstance(*module);
    ASSERT_TRUE(inst);
    ASSERT_TRUE(inst->Prepare(44100.0, 64, false));
    EXPECT_EQ(RenderPeak(*inst, 0.01), 0.0);
    // The instance goes before the module, because its code and virtual tables live in the loaded
    // library and releasing it after unloading would call into memory that is gone.
    inst.reset();
    module.reset();
  }
}

TEST(Bundle, FactoryThreeAnswersInUnicodeAndGivesBackTheHostContext) {
  // Declared outside the inner block so that it outlives the factory and the module, and its count
  // can be read once both have gone.
  ostrel::host::HostApplication app;
  {
    auto module = ostrel::test::LoadBuiltBundle();
    ASSERT_TRUE(module);
    IPluginFactory3* f3 = QueryInterfaceOf<IPluginFactory3>(module->Factory());
    ASSERT_NE(f3, nullptr);
    PClassInfo2 narrow{};
    ASSERT_EQ(f3->getClassInfo2(0, &narrow), kResultOk);
    PClassInfoW wide{};
    ASSERT_EQ(f3->getClassInfoUnicode(0, &wide), kResultOk);
    // The cid is raw bytes that may contain zeros, so it is compared with memcmp and not as a
    // string.
    EXPECT_EQ(std::memcmp(wide.cid, narrow.cid, sizeof wide.cid), 0);
    EXPECT_EQ(wide.cardinality, narrow.cardinality);
    EXPECT_STREQ(wide.category, "Audio Module Class");
    EXPECT_EQ(ostrel::host::ToUtf8(wide.name), "Ostrel");
    EXPECT_EQ(wide.classFlags, 2u);
    EXPECT_STREQ(wide.subCategories, "Instrument|Synth");
    EXPECT_EQ(ostrel::host::ToUtf8(wide.vendor), "");
    EXPECT_EQ(ostrel::host::ToUtf8(wide.version), "1.1.1");
    EXPECT_EQ(ostrel::host::ToUtf8(wide.sdkVersion), "VST 3.8.0");
    // With a single class, 0 is the one valid index: -1 lies just below the range and 1 just past
    // it.
    for (int32 index : {-1, 1, 1000}) {
      EXPECT_EQ(f3->getClassInfoUnicode(index, &wide), kInvalidArgument) << index;
      EXPECT_EQ(f3->getClassInfo2(index, &narrow), kInvalidArgument) << index;
    }
    EXPECT_EQ(f3->getClassInfoUnicode(0, nullptr), kInvalidArgument);
    PFactoryInfo info{};
    ASSERT_EQ(f3->getFactoryInfo(&info), kResultOk);
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);

    ASSERT_EQ(f3->setHostContext(static_cast<IHostApplication*>(&app)), kResultOk);
    // One reference is the test's own and the second the factory's. Passing null must drop the
    // latter, which brings the count back to 1.
    EXPECT_EQ(app.refs_, 2u);
    ASSERT_EQ(f3->setHostContext(nullptr), kResultOk);
    EXPECT_EQ(app.refs_, 1u);
    // Held until the factory goes with the module.
    ASSERT_EQ(f3->setHostContext(static_cast<IHostApplication*>(&app)), kResultOk);
    // Gives back the reference from QueryInterfaceOf while the module is still loaded. Left out,
    // it would keep the factory alive, and with it the host context checked below.
    f3->release();
  }
  // The context was set again and not cleared, so a count of 1 shows that the factory released it
  // when it was destroyed.
  EXPECT_EQ(app.refs_, 1u);
}

// The component as Ardour drives it, with host objects that count what the plug-in holds.
TEST(Bundle, InterfacesAndHostObjectsAreReferenceCountedToTheEnd) {
  auto module = ostrel::test::LoadBuiltBundle();
  ASSERT_TRUE(module);
  PClassInfo2 cls{};
  ASSERT_TRUE(module->FirstAudioClass(cls));
  ostrel::host::HostApplication app;
  ostrel::host::ComponentHandler handler;
  {
    void* obj = nullptr;
    ASSERT_EQ(module->Factory()->createInstance(cls.cid, IComponent::iid.bytes, &obj), kResultOk);
    auto* component = static_cast<IComponent*>(obj);
    // Reads the reference count without changing it: addRef raises it by one, and release returns
    // the value after lowering it again.
    const auto refs = [component] {
      component->addRef();
      return component->release();
    };
    EXPECT_EQ(refs(), 1u);
    ASSERT_EQ(component->initialize(static_cast<IHostApplication*>(&app)), kResultOk);

    const FUID* offered[] = {&FUnknown::iid,     &IAudioProcessor::iid, &IEditController::iid,
                             &IMidiMapping::iid, &IUnitInfo::iid,       &IInfoListener::iid};
    // These interfaces must share the component's count: a query takes it from 1 to 2 and the
    // release brings it back to 1. An interface on a separate object with its own count would
    // leave refs() at 1.
    for (const FUID* iid : offered) {
      void* other = nullptr;
      ASSERT_EQ(component->queryInterface(iid->bytes, &other), kResultOk);
      EXPECT_EQ(refs(), 2u);
      EXPECT_EQ(static_cast<FUnknown*>(other)->release(), 1u);
    }
    // Starts as a non-null value, so the null check below proves that the failed query cleared the
    // pointer itself.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(component->queryInterface(IConnectionPoint::iid.bytes, &none), kNoInterface);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(refs(), 1u);

    IEditController* controller = QueryInterfaceOf<IEditController>(component);
    ASSERT_NE(controller, nullptr);
    // The controller is the same object as the component, so this is its second initialize, and it
    // must succeed as well. The teardown matches it with two terminate calls.
    EXPECT_EQ(controller->initialize(static_cast<IHostApplication*>(&app)), kResultOk);
    EXPECT_EQ(controller->setComponentHandler(&handler), kResultOk);
    IMidiMapping* mapping = QueryInterfaceOf<IMidiMapping>(component);
    ASSERT_NE(mapping, nullptr);
    ParamID id = 0;
    // The arguments are bus, channel, controller number and the id to fill in. Controller 1 on bus
    // 0, channel 0 is mapped; the three calls after it change one argument at a time, and each
    // change must give no mapping.
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, 1, id), kResultTrue);
    EXPECT_EQ(id, 65539u);
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 0, 7, id), kResultFalse);
    EXPECT_EQ(mapping->getMidiControllerAssignment(0, 1, 1, id), kResultFalse);
    EXPECT_EQ(mapping->getMidiControllerAssignment(1, 0, 1, id), kResultFalse);
    mapping->release();
    IUnitInfo* units = QueryInterfaceOf<IUnitInfo>(component);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->getUnitCount(), 3);
    units->release();

    // Ardour's scan: no setActive(1) before these.
    IAudioProcessor* processor = QueryInterfaceOf<IAudioProcessor>(component);
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(processor->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(processor->canProcessSampleSize(kSample64), kResultTrue);
    // kSample32 is 0 and kSample64 is 1, so 2 is the first value that names no sample size.
    EXPECT_EQ(processor->canProcessSampleSize(2), kResultFalse);
    EXPECT_EQ(processor->setProcessing(0), kResultOk);
    EXPECT_EQ(component->setActive(0), kResultOk);

    // Shows that the plug-in does hold references to both host objects. Without this, the final
    // counts of 1 would also pass for a plug-in that had never taken a reference.
    EXPECT_GT(app.refs_, 1u);
    EXPECT_GT(handler.refs_, 1u);
    // The handler is detached and the extra interfaces are released before the component's last
    // release, which must then return 0. A reference leaked earlier in the test would show up
    // there.
    controller->setComponentHandler(nullptr);
    controller->terminate();
    controller->release();
    processor->release();
    component->terminate();
    EXPECT_EQ(component->release(), 0u);
  }
  EXPECT_EQ(app.refs_, 1u);
  EXPECT_EQ(handler.refs_, 1u);
}

// Counting the loader's own entry as one, the depth goes to 2, back to 1, to 0 and then to 1
// again, so the loader's later exit has an entry to match.
TEST(Bundle, FactoryOutlivesModuleExitWhileTheHostHoldsIt) {
  auto module = ostrel::test::LoadBuiltBundle();
  ASSERT_TRUE(module);
#ifdef _WIN32
  // A Windows host's entry and exit: InitDll and ExitDll, which take nothing.
  auto init = reinterpret_cast<bool (*)()>(module->Symbol("InitDll"));
  auto exit = reinterpret_cast<bool (*)()>(module->Symbol("ExitDll"));
  // InitDll takes no argument, so this wrapper gives it the shape of ModuleEntry and the calls
  // below are the same on both platforms.
  auto entry = [init](void*) { return init(); };
  // Taken from the raw pointer, because a lambda with a capture cannot be tested for null.
  const bool found = init != nullptr;
#else
  auto entry = reinterpret_cast<bool (*)(void*)>(module->Symbol("ModuleEntry"));
  auto exit = reinterpret_cast<bool (*)()>(module->Symbol("ModuleExit"));
  const bool found = entry != nullptr;
#endif
  auto get = reinterpret_cast<IPluginFactory* (*)()>(module->Symbol("GetPluginFactory"));
  ASSERT_TRUE(found && exit && get);

  // Entered twice: the first exit keeps the module's factory.
  ASSERT_TRUE(entry(nullptr));
  IPluginFactory* first = get();
  ASSERT_TRUE(exit());
  IPluginFactory* second = get();
  EXPECT_EQ(first, second);
  second->release();

  // The last exit drops the module's reference; the host's own (ours and the loader's) keep the
  // factory usable.
  ASSERT_TRUE(exit());
  EXPECT_EQ(first->countClasses(), 1);
  PClassInfo info{};
  EXPECT_EQ(first->getClassInfo(0, &info), kResultOk);
  // This gives up the test's reference and leaves the loader's. The pointer stays usable below
  // because the loader still holds the factory.
  EXPECT_EQ(first->release(), 1u);
  ASSERT_EQ(first, module->Factory());

  // Entered again: a new factory, beside the old one the loader still holds, and both make
  // working instances.
  ASSERT_TRUE(entry(nullptr));
  IPluginFactory* fresh = get();
  ASSERT_NE(fresh, nullptr);
  // The old factory is still alive, so its address cannot have been reused and different pointers
  // do mean different objects.
  EXPECT_NE(fresh, first);
  // The class id in info was read from the old factory, so the new one must accept the same id.
  for (IPluginFactory* factory : {fresh, first}) {
    void* obj = nullptr;
    ASSERT_EQ(factory->createInstance(info.cid, IAudioProcessor::iid.bytes, &obj), kResultOk);
    auto* processor = static_cast<IAudioProcessor*>(obj);
    EXPECT_EQ(processor->canProcessSampleSize(kSample32), kResultTrue);
    // Nothing else holds the new object, so this release destroys it and returns 0.
    EXPECT_EQ(processor->release(), 0u);
  }
  EXPECT_EQ(fresh->release(), 1u);  // the module's own reference stays until the loader's exit
}

TEST(Bundle, EveryHostParameterShowsTextAndRoundTripsItsPlainValue) {
  auto module = ostrel::test::LoadBuiltBundle();
  ASSERT_TRUE(module);
  auto inst = ostrel::test::NewBundleInstance(*module);
  ASSERT_TRUE(inst);
  IEditController* controller = inst->Controller();
  const auto params = inst->Params();
  ASSERT_FALSE(params.empty());
  for (const auto& p : params) {
    const ParamID id = p.info.id;
    EXPECT_FALSE(p.defaultText.empty()) << p.title;
    // Steps of 0.05 from 0 to 1, both ends included.
    for (int k = 0; k <= 20; ++k) {
      const double normalised = k / 20.0;
      String128 text{};
      ASSERT_EQ(controller->getParamStringByValue(id, normalised, text), kResultOk) << p.title;
      const double plain = controller->normalizedParamToPlain(id, normalised);
      ASSERT_TRUE(std::isfinite(plain)) << p.title;
      const double back = controller->plainParamToNormalized(id, plain);
      ASSERT_GE(back, 0.0) << p.title;
      ASSERT_LE(back, 1.0) << p.title;
      // The plain value has to survive the round trip, not the normalised one: a parameter with
      // steps may map several positions to one plain value and return a different position for it.
      ASSERT_DOUBLE_EQ(controller->normalizedParamToPlain(id, back), plain)
          << p.title << " at " << normalised;
      // A stepCount of 0 means a continuous parameter, where the position itself must come back
      // too, within rounding. Ids from 55 upwards are left out of this stricter check.
      if (p.info.stepCount == 0 && id < 55) {
        ASSERT_NEAR(back, normalised, 1e-9) << p.title;
      }
    }
  }
}

// Values no host should send still convert into each parameter's range, both ways.
TEST(Bundle, OutOfRangeValuesConvertIntoTheParametersRange) {
  auto module = ostrel::test::LoadBuiltBundle();
  ASSERT_TRUE(module);
  auto inst = ostrel::test::NewBundleInstance(*module);
  ASSERT_TRUE(inst);
  IEditController* controller = inst->Controller();
  for (const auto& p : inst->Params()) {
    for (double odd :
         {-1.0, 2.0, 1e308, -1e308, double{INFINITY}, double{-INFINITY}, std::nan("")}) {
      const double plain = controller->normalizedParamToPlain(p.info.id, odd);
      EXPECT_TRUE(std::isfinite(plain)) << p.title << " " << odd;
      // Out-of-range input must give the same result as its clamped value: 2.0 acts as 1.0 and
      // -1e308 as 0.0. NaN is handled separately as 0.0, because std::clamp would pass it through.
      EXPECT_EQ(plain, controller->normalizedParamToPlain(
                           p.info.id, std::isnan(odd) ? 0.0 : std::clamp(odd, 0.0, 1.0)))
          << p.title << " " << odd;
      // Here the same number is used as a plain value. Just the range is checked, since 2.0 may be
      // a legitimate plain value for some parameters. A NaN result fails too, as comparisons with
      // NaN are false.
      const double normalised = controller->plainParamToNormalized(p.info.id, odd);
      EXPECT_GE(normalised, 0.0) << p.title << " " << odd;
      EXPECT_LE(normalised, 1.0) << p.title << " " << odd;
    }
  }
}

}  // namespace
