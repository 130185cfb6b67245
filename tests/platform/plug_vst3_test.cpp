// The framework's VST 3 plug-in driven through its interfaces: notes, controllers, parameter
// changes, bypass, 32/64-bit output, missing channels, host edits and state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/platform/test_plug.h"
#include "tests/support/case_name.h"
#include "tools/host/host_objects.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using ostrel::host::ComponentHandler;
using ostrel::host::EventList;
using ostrel::host::MakeNoteOff;
using ostrel::host::MakeNoteOn;
using ostrel::host::MemoryStream;
using ostrel::host::ParameterChanges;

// One plug-in, prepared for processing; released at the end.
struct Fixture {
  // Follows the host's call order: initialise, set up while inactive, activate, then start
  // processing. Tests can call Run at once on the result.
  explicit Fixture(int sampleSize = kSample32, int maxBlock = 256) {
    plug = new testplug::TestPlug();
    plug->initialize(nullptr);
    ProcessSetup setup{kRealtime, sampleSize, maxBlock, 48000.0};
    EXPECT_EQ(plug->setupProcessing(setup), kResultOk);
    EXPECT_EQ(plug->setActive(1), kResultOk);
    plug->setProcessing(1);
  }
  // The plug-in is reference counted, so it is given up through release and not delete; terminate
  // has to come first, while the object surely still exists.
  ~Fixture() {
    plug->terminate();
    plug->release();
  }
  // Processes `n` frames into float or double buffers filled with garbage first.
  tresult Run(int n, int connected = 2, bool is64 = false) {
    // Any sample the plug-in fails to write keeps the value 99 and shows up in a comparison.
    // Sizing the buffers by n, not by maxBlock, lets a test run blocks longer than the set-up
    // announced.
    for (int c = 0; c < 2; ++c) {
      f32[c].assign(static_cast<size_t>(n), 99.0f);
      f64[c].assign(static_cast<size_t>(n), 99.0);
    }
    // Taken after the assigns, which may reallocate and would leave earlier pointers dangling.
    float* p32[2] = {f32[0].data(), f32[1].data()};
    double* p64[2] = {f64[0].data(), f64[1].data()};
    AudioBusBuffers out;
    out.numChannels = connected;
    if (is64)
      out.channelBuffers64 = p64;
    else
      out.channelBuffers32 = p32;
    ProcessData data;
    data.symbolicSampleSize = is64 ? kSample64 : kSample32;
    data.numSamples = n;
    // A negative count means no output bus at all, while 0 means a bus that has no channels; the
    // plug-in must cope with both.
    data.numOutputs = connected < 0 ? 0 : 1;
    data.outputs = connected < 0 ? nullptr : &out;
    data.inputEvents = &events;
    data.inputParameterChanges = &changes;
    const tresult r = plug->process(data);
    // The process data points at these members, so they are emptied only after the call. Each Run
    // therefore delivers just what was queued since the previous one.
    events.Clear();
    changes.Clear();
    return r;
  }
  // Holds the reference from construction, which the destructor gives back.
  testplug::TestPlug* plug;
  EventList events;
  ParameterChanges changes;
  std::vector<float> f32[2];
  std::vector<double> f64[2];
};

// Velocity is scaled by 127 and rounded: 0.5 gives 63.5 and so 64, while 0.003 gives 0.381 and so
// 0, which must go out as a note-off.
TEST(PlugVst3, NotesBecomeMidiWithRoundedVelocity) {
  Fixture f;
  const struct {
    Event e;
    uint8_t status, data1, data2;
  } cases[] = {
      {MakeNoteOn(3, 60, 1.0f), 0x90, 60, 127}, {MakeNoteOn(4, 61, 0.5f), 0x90, 61, 64},
      {MakeNoteOn(5, 62, 0.003f), 0x80, 62, 0},  // rounds to 0: a note-off
      {MakeNoteOn(6, 63, 0.0f), 0x80, 63, 0},   {MakeNoteOff(7, 60), 0x80, 60, 0},
  };
  for (const auto& c : cases) {
    // addEvent takes a non-const reference, so the constant table entry is copied first.
    Event e = c.e;
    f.events.addEvent(e);
  }
  ASSERT_EQ(f.Run(64), kResultOk);
  ASSERT_EQ(f.plug->midi.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(f.plug->midi[i].status, cases[i].status) << i;
    EXPECT_EQ(f.plug->midi[i].data1, cases[i].data1) << i;
    EXPECT_EQ(f.plug->midi[i].data2, cases[i].data2) << i;
    EXPECT_EQ(f.plug->midi[i].offset, cases[i].e.sampleOffset) << i;
  }
}

// Both points lie in one block, and only the last one becomes a message: the 0.0 at frame 10 is
// dropped.
TEST(PlugVst3, ControllerParameterSendsItsLastValueAtItsOffset) {
  Fixture f;
  f.changes.Add(65667, 10, 0.0);
  f.changes.Add(65667, 50, 1.0);
  ASSERT_EQ(f.Run(64), kResultOk);
  ASSERT_EQ(f.plug->midi.size(), 1u);
  EXPECT_EQ(f.plug->midi[0].status, 0xE0);
  // Full bend is the 14-bit value 16383, which is 127 * 128 + 127, so both data bytes are 127.
  EXPECT_EQ(f.plug->midi[0].data1, 127);
  EXPECT_EQ(f.plug->midi[0].data2, 127);
  EXPECT_EQ(f.plug->midi[0].offset, 50);
}

// TestPlug records the level inside ProcessBlock, so seeing 0.8 there shows that the last point
// applies to the whole block, although it lies at frame 30.
TEST(PlugVst3, ParameterChangesAreStoredBeforeTheBlock) {
  Fixture f;
  f.changes.Add(0, 0, 0.1);
  f.changes.Add(0, 30, 0.8);
  f.changes.Add(2, 0, 0.6);  // Tune: -2 + 0.6 * 4 = 0.4 -> 0
  ASSERT_EQ(f.Run(64), kResultOk);
  EXPECT_DOUBLE_EQ(f.plug->levelSeen, 0.8);
  EXPECT_DOUBLE_EQ(f.plug->GetParam(2)->Value(), 0.0);
  // Reading back gives the stepped value, not the 0.6 that was sent: (0 + 2) / 4 = 0.5.
  EXPECT_DOUBLE_EQ(f.plug->getParamNormalized(2), 0.5);
}

TEST(PlugVst3, BypassSkipsTheBlockAndZeroesOutputs) {
  Fixture f;
  // The change takes effect in the block that carries it, both when bypass goes on and when it
  // goes off below. ProcessBlock is not called while bypassed, so the zeros must come from the
  // framework, over the 99s written by Run.
  f.changes.Add(65536, 0, 1.0);
  ASSERT_EQ(f.Run(64), kResultOk);
  EXPECT_EQ(f.plug->blocks, 0);
  for (int c = 0; c < 2; ++c)
    for (float s : f.f32[c]) ASSERT_EQ(s, 0.0f);
  f.changes.Add(65536, 0, 0.0);
  ASSERT_EQ(f.Run(64), kResultOk);
  EXPECT_EQ(f.plug->blocks, 1);
  EXPECT_EQ(f.f32[0][0], 0.25f);
}

// A connected count of -1 stands for no output bus, as in Run, and frames may exceed the 256 that
// the fixture announces.
struct OutputCase {
  const char* what;
  int sampleSize;
  int connected;
  int frames;
};

class PlugVst3Output : public ::testing::TestWithParam<OutputCase> {};

// TestPlug writes outputs[0] whatever is connected, so the rows without channels also need the
// framework to hand it a usable buffer.
TEST_P(PlugVst3Output, RendersEveryConnectedChannel) {
  const OutputCase& c = GetParam();
  Fixture f(c.sampleSize, 256);
  const bool is64 = c.sampleSize == kSample64;
  ASSERT_EQ(f.Run(c.frames, c.connected, is64), kResultOk) << c.what;
  // The plug-in adds up its frames over calls, so the total holds even if a long block is
  // delivered in pieces.
  EXPECT_EQ(f.plug->frames, c.frames) << c.what;
  EXPECT_EQ(f.plug->connectedSeen, std::max(c.connected, 0)) << c.what;
  // Both levels are exact in float as well as double, so the samples can be compared without a
  // tolerance.
  const double expected[2] = {0.25, -0.5};
  for (int ch = 0; ch < std::max(c.connected, 0); ++ch)
    for (int i = 0; i < c.frames; ++i) {
      const double got =
          is64 ? f.f64[ch][static_cast<size_t>(i)] : f.f32[ch][static_cast<size_t>(i)];
      ASSERT_EQ(got, expected[ch]) << c.what << " channel " << ch << " frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlugVst3Output,
    ::testing::Values(OutputCase{"32-bit stereo", kSample32, 2, 256},
                      OutputCase{"64-bit stereo", kSample64, 2, 256},
                      OutputCase{"32-bit one channel", kSample32, 1, 100},
                      OutputCase{"64-bit one channel", kSample64, 1, 100},
                      OutputCase{"no channels", kSample32, 0, 128},
                      OutputCase{"no output bus", kSample64, -1, 128},
                      OutputCase{"block far above the set-up", kSample32, 2, 20000},
                      OutputCase{"64-bit block above the set-up", kSample64, 2, 9000}),
    ostrel::test::NameFromWhat());

TEST(PlugVst3, EditorMidiReachesTheNextBlockFirst) {
  Fixture f;
  // Offset 40 lies beyond the 32-frame block that follows. The message still arrives in that
  // block, moved to offset 0 and ahead of the host's note at 8.
  ASSERT_TRUE(f.plug->SendMidiFromEditor({40, 0x90, 72, 90}));
  Event e = MakeNoteOn(8, 60, 1.0f);
  f.events.addEvent(e);
  ASSERT_EQ(f.Run(32), kResultOk);
  ASSERT_EQ(f.plug->midi.size(), 2u);
  EXPECT_EQ(f.plug->midi[0].data1, 72);
  EXPECT_EQ(f.plug->midi[0].offset, 0);
  EXPECT_EQ(f.plug->midi[1].data1, 60);
}

// With a host that supports groups, three parameters give 3 * 3 edits plus the two group calls, 11
// in all; without that support the same 9 edits go out bare.
TEST(PlugVst3, GroupedDirtyFallsBackToSingleEdits) {
  for (bool group : {true, false}) {
    Fixture f;
    ComponentHandler handler(group);
    f.plug->setComponentHandler(&handler);
    f.plug->DirtyAllParamsFromEditor();
    std::vector<std::string> kinds;
    for (const auto& call : handler.calls) kinds.push_back(call.what);
    std::vector<std::string> expected;
    if (group) expected.push_back("startGroup");
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), {"begin", "perform", "end"});
    if (group) expected.push_back("finishGroup");
    EXPECT_EQ(kinds, expected) << (group ? "grouped" : "single");
    // The handler is declared after the fixture and so is destroyed before it; detaching it here
    // keeps the plug-in from holding a dangling pointer during terminate. The other tests with a
    // handler end the same way.
    f.plug->setComponentHandler(nullptr);
  }
}

TEST(PlugVst3, EditorEditInformsHostAndStoresValue) {
  Fixture f;
  ComponentHandler handler;
  f.plug->setComponentHandler(&handler);
  f.plug->BeginEditGesture(1);
  // The editor passes normalised values: 1.0 over three labels is index 2, which the parameter
  // stores, while the host is told 1.0.
  f.plug->SetParamFromEditor(1, 1.0);
  f.plug->EndEditGesture(1);
  EXPECT_DOUBLE_EQ(f.plug->GetParam(1)->Value(), 2.0);
  ASSERT_EQ(handler.calls.size(), 3u);
  EXPECT_EQ(handler.calls[1].what, "perform");
  EXPECT_EQ(handler.calls[1].id, 1u);
  EXPECT_DOUBLE_EQ(handler.calls[1].value, 1.0);
  f.plug->setComponentHandler(nullptr);
}

TEST(PlugVst3, EditorEditOutsideAGestureIsAHostEditOfItsOwn) {
  Fixture f;
  ComponentHandler handler;
  f.plug->setComponentHandler(&handler);
  // Clears the log after reading it, so each expectation covers only the calls made since the last
  // one.
  auto kinds = [&] {
    std::vector<std::string> k;
    for (const auto& call : handler.calls) k.push_back(call.what + " " + std::to_string(call.id));
    handler.calls.clear();
    return k;
  };
  // A wheel turn or a reset: its own begin, perform, end.
  f.plug->SetParamFromEditor(1, 0.5);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"begin 1", "perform 1", "end 1"}));
  // Inside a drag's gesture only the performs; another parameter's value still gets its own.
  f.plug->BeginEditGesture(1);
  f.plug->SetParamFromEditor(1, 0.6);
  f.plug->SetParamFromEditor(2, 0.1);
  f.plug->SetParamFromEditor(1, 0.7);
  f.plug->EndEditGesture(1);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"begin 1", "perform 1", "begin 2", "perform 2",
                                               "end 2", "perform 1", "end 1"}));
  // An unmatched end leaves no gesture open behind it.
  f.plug->EndEditGesture(1);
  // Discards whatever the unmatched end reported; the test cares only that the next edit gets its
  // own begin and end.
  kinds();
  f.plug->SetParamFromEditor(1, 0.2);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"begin 1", "perform 1", "end 1"}));
  f.plug->setComponentHandler(nullptr);
}

TEST(PlugVst3, StateIsChunkThenBypassFlag) {
  Fixture f;
  f.plug->GetParam(0)->SetParamValue(0.3);
  f.changes.Add(65536, 0, 1.0);
  // Bypass arrives as a parameter change, so a block has to run before the state can contain it.
  f.Run(16);
  MemoryStream saved;
  ASSERT_EQ(f.plug->getState(&saved), kResultOk);
  // Eight bytes for the one double that TestPlug writes, then four for the bypass flag.
  ASSERT_EQ(saved.Bytes().size(), 12u);
  int32_t bypass = 0;
  std::memcpy(&bypass, saved.Bytes().data() + 8, 4);
  EXPECT_EQ(bypass, 1);

  Fixture g;
  // Saving left the stream's position at the end, and the restore reads from the current position.
  saved.Rewind();
  ASSERT_EQ(g.plug->setState(&saved), kResultOk);
  EXPECT_DOUBLE_EQ(g.plug->GetParam(0)->Value(), 0.3);
  EXPECT_TRUE(g.plug->IsBypassed());

  // Without its bypass flag the restore fails.
  std::vector<uint8_t> cut(saved.Bytes().begin(), saved.Bytes().begin() + 10);
  MemoryStream damaged(cut);
  EXPECT_EQ(g.plug->setState(&damaged), kResultFalse);
  EXPECT_EQ(g.plug->setState(nullptr), kInvalidArgument);
}

TEST(PlugVst3, OffersNoConnectionPointAndSurvivesRepeatedLifecycleCalls) {
  Fixture f;
  // Starts non-null, so that the refused query can be seen to clear it.
  void* obj = reinterpret_cast<void*>(1);
  EXPECT_EQ(f.plug->queryInterface(IConnectionPoint::iid.bytes, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  IEditController* controller = QueryInterfaceOf<IEditController>(static_cast<IComponent*>(f.plug));
  ASSERT_NE(controller, nullptr);
  // The same object serves as component and controller, so a host that handles them as two calls
  // these methods twice on it. The fixture has already initialised it once and will terminate it
  // again; the repeats must succeed and leave the count at three.
  EXPECT_EQ(controller->initialize(nullptr), kResultOk);
  EXPECT_EQ(controller->getParameterCount(), 3);
  EXPECT_EQ(controller->terminate(), kResultOk);
  EXPECT_EQ(controller->terminate(), kResultOk);
  // The query added a reference; without this, the fixture's own release would not be the last
  // one.
  controller->release();
}

TEST(PlugVst3, RefusesBadSetUpAndBuses) {
  Fixture f;
  // Each row spoils one field: no sample rate, no block size, and a sample size that is neither 32
  // nor 64 bit.
  ProcessSetup bad[] = {{kRealtime, kSample32, 512, 0.0},
                        {kRealtime, kSample32, 0, 48000.0},
                        {kRealtime, 7, 512, 48000.0}};
  for (ProcessSetup& s : bad) EXPECT_EQ(f.plug->setupProcessing(s), kInvalidArgument);
  // Only an arrangement with no input and one stereo output is accepted; mono output or an added
  // input is refused.
  SpeakerArrangement mono = SpeakerArr::kMono, stereo = SpeakerArr::kStereo;
  EXPECT_EQ(f.plug->setBusArrangements(nullptr, 0, &mono, 1), kResultFalse);
  EXPECT_EQ(f.plug->setBusArrangements(&stereo, 1, &stereo, 1), kResultFalse);
  EXPECT_EQ(f.plug->setBusArrangements(nullptr, 0, &stereo, 1), kResultTrue);
  EXPECT_EQ(f.plug->getBusCount(kAudio, kInput), 0);
  EXPECT_EQ(f.plug->getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(f.plug->getBusCount(kEvent, kInput), 1);
  BusInfo info{};
  EXPECT_EQ(f.plug->getBusInfo(kAudio, kInput, 0, info), kInvalidArgument);
  ASSERT_EQ(f.plug->getBusInfo(kAudio, kOutput, 0, info), kResultOk);
  EXPECT_EQ(info.channelCount, 2);
}

TEST(PlugVst3, HostTextAndValuesGoThroughTheParameter) {
  Fixture f;
  String128 text{};
  // Three labels sit at 0, 0.5 and 1, so 0.5 is Saw, and typing Square below must give 1.0.
  ASSERT_EQ(f.plug->getParamStringByValue(1, 0.5, text), kResultOk);
  EXPECT_EQ(ostrel::host::ToUtf8(text), "Saw");
  String128 typed{};
  Utf8ToUtf16Field("Square", typed, 128);
  ParamValue n = -1;
  ASSERT_EQ(f.plug->getParamValueByString(1, typed, n), kResultOk);
  EXPECT_DOUBLE_EQ(n, 1.0);
  EXPECT_DOUBLE_EQ(f.plug->normalizedParamToPlain(2, 0.875), 2.0);  // 1.5 -> 2
  // The host interface refuses NaN with an error, whereas IParam itself maps it to the minimum.
  EXPECT_EQ(f.plug->setParamNormalized(0, std::nan("")), kInvalidArgument);
  EXPECT_EQ(f.plug->setParamNormalized(999, 0.5), kInvalidArgument);
  EXPECT_EQ(f.plug->getParamStringByValue(999, 0.5, text), kInvalidArgument);
}

}  // namespace

namespace {

// The second call sets the value already in place, so the host must not be asked to restart again.
TEST(PlugVst3, LatencyChangeAsksTheHostToRestartOnce) {
  Fixture f;
  ComponentHandler handler;
  f.plug->setComponentHandler(&handler);
  f.plug->SetLatency(5);
  f.plug->SetLatency(5);
  EXPECT_EQ(f.plug->getLatencySamples(), 5u);
  ASSERT_EQ(handler.calls.size(), 1u);
  EXPECT_EQ(handler.calls[0].what, "restart");
  // The handler logs the restart flags in the call's value field, hence the cast to double.
  EXPECT_EQ(handler.calls[0].value, static_cast<double>(kLatencyChanged));
  f.plug->setComponentHandler(nullptr);
}

}  // namespace
