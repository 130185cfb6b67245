// The framework under the calls a real host makes, odd ones included: interface queries and
// reference counts, processing shapes, state through awkward streams, controller queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/platform/test_plug.h"
#include "tests/support/case_name.h"
#include "tools/host/host_objects.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using ostrel::host::ComponentHandler;
using ostrel::host::HostApplication;
using ostrel::host::MemoryStream;
using ostrel::host::ParameterChanges;

// The plug-in's reference count, read without changing it.
uint32 RefCount(testplug::TestPlug* plug) {
  // The count returned by release is the one from before addRef, so the pair must stay together.
  // The caller must hold a reference, or the release would be the last one.
  plug->addRef();
  return plug->release();
}

struct InterfaceCase {
  const char* name;
  const FUID* iid;
  bool offered;
};

// Walks a table of interface ids over one plug-in, checking the reference count after each query,
// so a leaked or missing reference shows up at the row that caused it.
TEST(HostCalls, AnswersEveryInterfaceItOffersOnOneObjectAndRefusesTheRest) {
  const InterfaceCase cases[] = {
      {"FUnknown", &FUnknown::iid, true},
      {"IPluginBase", &Steinberg::IPluginBase::iid, true},
      {"IComponent", &IComponent::iid, true},
      {"IAudioProcessor", &IAudioProcessor::iid, true},
      {"IEditController", &IEditController::iid, true},
      {"IUnitInfo", &IUnitInfo::iid, true},
      {"IMidiMapping", &IMidiMapping::iid, true},
      {"IInfoListener", &IInfoListener::iid, true},
      {"IProcessContextRequirements", &IProcessContextRequirements::iid, true},
      {"IConnectionPoint", &IConnectionPoint::iid, false},
      {"IEditController2", &IEditController2::iid, false},
      {"IPlugView", &IPlugView::iid, false},
      {"IPluginFactory", &IPluginFactory::iid, false},
      {"IBStream", &IBStream::iid, false},
  };
  auto* plug = new testplug::TestPlug();
  for (const InterfaceCase& c : cases) {
    // Starts non-null so that a refused query passes only if it really wrote null to the output.
    void* obj = reinterpret_cast<void*>(1);
    const tresult r = static_cast<IComponent*>(plug)->queryInterface(c.iid->bytes, &obj);
    if (!c.offered) {
      EXPECT_EQ(r, kNoInterface) << c.name;
      EXPECT_EQ(obj, nullptr) << c.name;
      // A refusal takes no reference: only the one from construction is left.
      EXPECT_EQ(RefCount(plug), 1u) << c.name;
      continue;
    }
    ASSERT_EQ(r, kResultOk) << c.name;
    ASSERT_NE(obj, nullptr) << c.name;
    // One reference from construction and one taken by the query for its caller.
    EXPECT_EQ(RefCount(plug), 2u) << c.name;
    // Released through the interface it was asked for: the same object's count goes down.
    EXPECT_EQ(static_cast<FUnknown*>(obj)->release(), 1u) << c.name;
  }
  void* obj = reinterpret_cast<void*>(1);
  // A null id is treated like an unknown interface and still clears the output. A null output
  // pointer leaves nowhere to answer, so it gets a different error.
  EXPECT_EQ(plug->queryInterface(nullptr, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(plug->queryInterface(IComponent::iid.bytes, nullptr), kInvalidArgument);
  // Zero proves that every query above was balanced. The plug-in must not be used after this.
  EXPECT_EQ(plug->release(), 0u);
}

// The host's sequences of lifecycle calls; every one must give back what it took.
enum class Ending { TerminateTwiceThenRelease, ReleaseWithoutTerminate, HandlerSwappedAndCleared };

class HostObjectRefs : public ::testing::TestWithParam<Ending> {};

// The host objects live on the stack with a count of 1 for the test itself. Whatever the ending,
// each must be back at 1 once the plug-in is gone, otherwise the plug-in kept a reference or gave
// back one too many.
TEST_P(HostObjectRefs, AreReleasedAsOftenAsTheyAreHeld) {
  HostApplication app;
  ComponentHandler handler;  // also offers IComponentHandler2, which the plug-in keeps
  ComponentHandler other(false);
  auto* plug = new testplug::TestPlug();
  ASSERT_EQ(plug->initialize(static_cast<IHostApplication*>(&app)), kResultOk);
  // A host may treat component and controller as two objects and initialise both. Here they are
  // the same object, so the second call must succeed and must not upset the reference counts.
  ASSERT_EQ(static_cast<IEditController*>(plug)->initialize(static_cast<IHostApplication*>(&app)),
            kResultOk);
  ASSERT_EQ(plug->setComponentHandler(&handler), kResultOk);
  // Only more than 1 is required, because the plug-in may hold several references to the same
  // object; the exact number is its own affair.
  EXPECT_GT(app.refs_, 1u);
  EXPECT_GT(handler.refs_, 1u);
  switch (GetParam()) {
    case Ending::TerminateTwiceThenRelease:
      EXPECT_EQ(plug->terminate(), kResultOk);
      // The second terminate reaches the same object through its controller side and must not
      // release anything twice.
      EXPECT_EQ(static_cast<IEditController*>(plug)->terminate(), kResultOk);
      break;
    // Nothing is called here, so the final release has to give back the context and the handler by
    // itself.
    case Ending::ReleaseWithoutTerminate:
      break;
    case Ending::HandlerSwappedAndCleared:
      ASSERT_EQ(plug->setComponentHandler(&other), kResultOk);
      // The old handler must be let go during the swap, not later at terminate, since a host may
      // destroy it straight after.
      EXPECT_EQ(handler.refs_, 1u);
      ASSERT_EQ(plug->setComponentHandler(nullptr), kResultOk);
      EXPECT_EQ(other.refs_, 1u);
      plug->terminate();
      break;
  }
  // The plug-in goes first, so the counts checked below include whatever its destruction gave
  // back.
  EXPECT_EQ(plug->release(), 0u);
  EXPECT_EQ(app.refs_, 1u);
  EXPECT_EQ(handler.refs_, 1u);
  EXPECT_EQ(other.refs_, 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, HostObjectRefs,
                         ::testing::Values(Ending::TerminateTwiceThenRelease,
                                           Ending::ReleaseWithoutTerminate,
                                           Ending::HandlerSwappedAndCleared),
                         [](const ::testing::TestParamInfo<Ending>& info) -> std::string {
                           // Test names may hold only letters and digits and must be unique, so
                           // each ending is spelled out instead of printing its number.
                           switch (info.param) {
                             case Ending::TerminateTwiceThenRelease:
                               return "TerminateTwiceThenRelease";
                             case Ending::ReleaseWithoutTerminate:
                               return "ReleaseWithoutTerminate";
                             case Ending::HandlerSwappedAndCleared:
                               return "HandlerSwappedAndCleared";
                           }
                           // Needed because an enum variable can hold a value outside its
                           // enumerators, and the function must still return a string.
                           return "Unknown";
                         });

// A plug-in taken through the processing set-up Ardour uses.
struct Prepared {
  // The order matters to the plug-in: initialise, describe the processing, activate, then start.
  // EXPECT is used because the ASSERT macros return from the function, which a constructor does
  // not allow.
  Prepared() {
    plug = new testplug::TestPlug();
    // No host context is given, so the tests built on this also show that the plug-in works
    // without one.
    plug->initialize(nullptr);
    // Real time, 32-bit samples, at most 128 frames per block, 44.1 kHz. Tests that need other
    // values call setupProcessing again.
    ProcessSetup setup{kRealtime, kSample32, 128, 44100.0};
    EXPECT_EQ(plug->setupProcessing(setup), kResultOk);
    EXPECT_EQ(plug->setActive(1), kResultOk);
    EXPECT_EQ(plug->setProcessing(1), kResultOk);
  }
  // Undoes the constructor in reverse and drops its only reference, so a test must not release the
  // plug-in itself.
  ~Prepared() {
    plug->setProcessing(0);
    plug->setActive(0);
    plug->terminate();
    plug->release();
  }
  testplug::TestPlug* plug;
};

struct ShapeCase {
  const char* what;
  bool bypassed;
  bool is64;
  // May be negative, or cover channels whose pointer is null.
  int numChannels;   // what the host claims
  // Bit 0 is the first channel: 0b10 means a null first pointer and a real second one.
  unsigned buffers;  // which channel pointers it really gives (bit per channel; the rest null)
  int frames;
  // Lets the test framework print the row's label instead of its raw bytes.
  friend std::ostream& operator<<(std::ostream& os, const ShapeCase& c) { return os << c.what; }
};

class ProcessShapes : public ::testing::TestWithParam<ShapeCase> {};

// Every channel buffer is filled with 99 beforehand, so a sample still at 99 was not written. That
// tells apart silence, rendered output and untouched memory for each channel, given to the plug-in
// or not.
TEST_P(ProcessShapes, WriteOnlyWhatTheHostGaveAndFlagSilenceWhenBypassed) {
  const ShapeCase& c = GetParam();
  Prepared p;
  ParameterChanges changes;
  // Parameter 65536 is the bypass. It arrives at frame 0 of the very block being checked, so it
  // must already apply to this block, not only to the next.
  changes.Add(65536, 0, c.bypassed ? 1.0 : 0.0);
  constexpr int kMaxChannels = 4;
  std::vector<float> f32[kMaxChannels];
  std::vector<double> f64[kMaxChannels];
  float* p32[kMaxChannels] = {};
  double* p64[kMaxChannels] = {};
  for (int ch = 0; ch < kMaxChannels; ++ch) {
    // The extra frame is a guard behind the block. It also keeps the vectors non-empty for a block
    // of zero frames, so back() stays valid below.
    f32[ch].assign(static_cast<size_t>(c.frames) + 1, 99.0f);
    f64[ch].assign(static_cast<size_t>(c.frames) + 1, 99.0);
    // A channel left out keeps its null pointer, though its buffer still exists and is checked for
    // stray writes.
    if ((c.buffers >> ch) & 1u) p32[ch] = f32[ch].data(), p64[ch] = f64[ch].data();
  }
  AudioBusBuffers out;
  out.numChannels = c.numChannels;
  // Neither zero nor any mask expected below, so leaving the flags as they were fails the checks.
  out.silenceFlags = 0x5A;
  if (c.is64)
    out.channelBuffers64 = p64;
  else
    out.channelBuffers32 = p32;
  ProcessData data;
  data.symbolicSampleSize = c.is64 ? kSample64 : kSample32;
  data.numSamples = c.frames;
  data.numOutputs = 1;
  data.outputs = &out;
  data.inputParameterChanges = &changes;
  ASSERT_EQ(p.plug->process(data), kResultOk) << c.what;

  for (int ch = 0; ch < kMaxChannels; ++ch) {
    // A claimed count of -1 makes this false for every channel, even where pointers were supplied.
    const bool given = ch < c.numChannels && ((c.buffers >> ch) & 1u) != 0;
    // The rendered values are exact in both float and double, so the comparison below needs no
    // tolerance. Channels beyond the stereo pair must be cleared to 0, not left alone.
    const double rendered = ch == 0 ? 0.25 : ch == 1 ? -0.5 : 0.0;
    // For example, with two channels and buffers 0b01, the first expects 0.25, while the second
    // keeps 99 because the plug-in never got its address.
    const double expected = given ? (c.bypassed ? 0.0 : rendered) : 99.0;
    for (int i = 0; i < c.frames; ++i) {
      const double got = c.is64 ? f64[ch][static_cast<size_t>(i)] : f32[ch][static_cast<size_t>(i)];
      ASSERT_EQ(got, expected) << c.what << " channel " << ch << " frame " << i;
    }
    // Never a frame past the block.
    const double past = c.is64 ? f64[ch].back() : f32[ch].back();
    EXPECT_EQ(past, 99.0) << c.what << " channel " << ch;
  }
  if (c.bypassed && c.numChannels > 0) {
    // One bit per claimed channel: three channels give (1 << 3) - 1 = 7. A null pointer does not
    // clear its bit, so two channels with one missing still give 3.
    EXPECT_EQ(out.silenceFlags, (uint64{1} << c.numChannels) - 1) << c.what;
  } else if (!c.bypassed && c.numChannels > 0 && c.frames > 0) {
    EXPECT_EQ(out.silenceFlags, 0u) << c.what;
  }
  // A bypassed or empty block must not reach the rendering code. A missing pointer or a negative
  // channel count must still render once, so that the sound's state moves on.
  EXPECT_EQ(p.plug->blocks, c.bypassed || c.frames == 0 ? 0 : 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProcessShapes,
    ::testing::Values(ShapeCase{"32-bit, three channels", false, false, 3, 0b111, 64},
                      ShapeCase{"64-bit, four channels", false, true, 4, 0b1111, 64},
                      ShapeCase{"second channel pointer missing", false, false, 2, 0b01, 64},
                      ShapeCase{"64-bit, second pointer missing", false, true, 2, 0b01, 64},
                      ShapeCase{"first channel pointer missing", false, false, 2, 0b10, 64},
                      ShapeCase{"64-bit, first pointer missing", false, true, 2, 0b10, 64},
                      ShapeCase{"negative channel count", false, false, -1, 0b11, 64},
                      ShapeCase{"zero frames", false, false, 2, 0b11, 0},
                      ShapeCase{"bypassed, three channels", true, false, 3, 0b111, 64},
                      ShapeCase{"bypassed, 64-bit stereo", true, true, 2, 0b11, 32},
                      ShapeCase{"bypassed, negative channel count", true, false, -1, 0b11, 64},
                      ShapeCase{"bypassed, second pointer missing", true, true, 2, 0b01, 64}),
    ostrel::test::NameFromWhat());

// Both refusals come before any rendering: the block counter is still 0 after them. The last call
// shows that missing buses alone are no reason to refuse.
TEST(HostCalls, RefusesProcessCallsItCannotRead) {
  Prepared p;
  ProcessData data;
  data.numSamples = -1;
  EXPECT_EQ(p.plug->process(data), kInvalidArgument);
  data.numSamples = 16;
  // Neither of the two known sample sizes, so the plug-in could not tell which buffer type to use.
  data.symbolicSampleSize = 5;
  EXPECT_EQ(p.plug->process(data), kInvalidArgument);
  EXPECT_EQ(p.plug->blocks, 0);
  // Nothing connected at all: still rendered, into our own scratch.
  data.symbolicSampleSize = kSample32;
  EXPECT_EQ(p.plug->process(data), kResultOk);
  EXPECT_EQ(p.plug->frames, 16);
}

// A host stream that moves at most `piece` bytes per call. With `falseAtEnd`, the read that
// reaches the end answers kResultFalse while still handing over its bytes, as some hosts' do.
class PiecemealStream final : public IBStream {
 public:
  PiecemealStream(std::vector<uint8_t> bytes, int piece, bool falseAtEnd, bool failWrites = false)
      : bytes_(std::move(bytes)), piece_(piece), falseAtEnd_(falseAtEnd), failWrites_(failWrites) {}
  tresult queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  // The stream lives on the test's stack, so reference counting is a fixed answer and release
  // never deletes it.
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override {
    const int64_t left = static_cast<int64_t>(bytes_.size()) - pos_;
    // The smallest of what is left, what is asked for and the piece size: with 5 bytes left, 8
    // asked and pieces of 3, reads give 3, then 2, then 0.
    const int32 n = static_cast<int32>(std::min<int64_t>({left, numBytes, piece_}));
    std::memcpy(buffer, bytes_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    *numBytesRead = n;
    // The result alone cannot tell a reader whether it got data. It has to use the byte count,
    // which is already set, even when the answer is kResultFalse.
    return falseAtEnd_ && pos_ == static_cast<int64_t>(bytes_.size()) ? kResultFalse : kResultOk;
  }
  tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) override {
    *numBytesWritten = 0;
    if (failWrites_) return kResultFalse;
    // A short write still answers kResultOk, so the writer has to look at the count and send the
    // remainder itself.
    const int32 n = std::min(numBytes, piece_);
    const auto* p = static_cast<const uint8_t*>(buffer);
    // Bytes are added at the end wherever the read position is, and that position does not move.
    bytes_.insert(bytes_.end(), p, p + n);
    *numBytesWritten = n;
    return kResultOk;
  }
  tresult seek(int64 pos, int32 mode, int64* result) override {
    pos_ = mode == kIBSeekSet   ? pos
           : mode == kIBSeekCur ? pos_ + pos
                                : static_cast<int64>(bytes_.size()) + pos;
    // Keeps the position within the data, so read never computes a negative remainder. Seeking to
    // 10 in a 4-byte stream ends at 4.
    pos_ = std::clamp<int64>(pos_, 0, static_cast<int64>(bytes_.size()));
    if (result != nullptr) *result = pos_;
    return kResultOk;
  }
  tresult tell(int64* pos) override {
    *pos = pos_;
    return kResultOk;
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  int64_t pos_ = 0;
  int piece_;
  bool falseAtEnd_;
  bool failWrites_;
};

struct StreamCase {
  const char* what;
  int piece;
  bool falseAtEnd;
  friend std::ostream& operator<<(std::ostream& os, const StreamCase& c) { return os << c.what; }
};

class AwkwardStreams : public ::testing::TestWithParam<StreamCase> {};

// Saves one plug-in through a plain stream and an awkward one, compares the bytes, then restores
// them into a second plug-in. The parameter and the bypass are both moved first, so that a lost
// part of the state would show.
TEST_P(AwkwardStreams, CarryTheWholeStateBothWays) {
  const StreamCase& c = GetParam();
  Prepared a;
  a.plug->GetParam(0)->SetParamValue(0.3);
  ParameterChanges changes;
  changes.Add(65536, 0, 1.0);
  ProcessData data;
  // A block without frames: it delivers the bypass change and renders nothing.
  data.numSamples = 0;
  data.inputParameterChanges = &changes;
  ASSERT_EQ(a.plug->process(data), kResultOk);

  MemoryStream reference;
  ASSERT_EQ(a.plug->getState(&reference), kResultOk);
  PiecemealStream saved({}, c.piece, c.falseAtEnd);
  ASSERT_EQ(a.plug->getState(&saved), kResultOk) << c.what;
  // Splitting the writes must neither lose, repeat nor reorder a byte.
  EXPECT_EQ(saved.Bytes(), reference.Bytes()) << c.what;

  // A fresh plug-in, so that the values checked below can only have come from the stream.
  Prepared b;
  PiecemealStream restore(saved.Bytes(), c.piece, c.falseAtEnd);
  ASSERT_EQ(b.plug->setState(&restore), kResultOk) << c.what;
  EXPECT_DOUBLE_EQ(b.plug->GetParam(0)->Value(), 0.3) << c.what;
  EXPECT_TRUE(b.plug->IsBypassed()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AwkwardStreams,
    ::testing::Values(StreamCase{"one byte at a time", 1, false},
                      StreamCase{"three bytes at a time", 3, false},
                      StreamCase{"all at once", 1 << 20, false},
                      StreamCase{"all at once, false with the last bytes", 1 << 20, true},
                      StreamCase{"five at a time, false with the last bytes", 5, true}),
    ostrel::test::NameFromWhat());

TEST(HostCalls, StreamThatTakesNothingIsAFailedSave) {
  Prepared p;
  // Every write fails with a count of zero. The save has to give up and report it, rather than
  // retry for ever or claim success.
  PiecemealStream refusing({}, 16, false, true);
  EXPECT_EQ(p.plug->getState(&refusing), kResultFalse);
  EXPECT_EQ(p.plug->getState(nullptr), kInvalidArgument);
}

TEST(HostCalls, ControllerQueriesOutsideItsParametersAreRefused) {
  Prepared p;
  IEditController* controller = p.plug;
  ParameterInfo info{};
  // The plug-in has three parameters, so 3 is the first index past the end. The extreme values
  // would expose arithmetic done before the range check.
  for (int32 index : {-1, 3, INT_MAX, INT_MIN})
    EXPECT_EQ(controller->getParameterInfo(index, info), kInvalidArgument) << index;
  ASSERT_EQ(controller->getParameterInfo(2, info), kResultOk);
  EXPECT_EQ(info.id, 2u);
  // Four steps means five values.
  EXPECT_EQ(info.stepCount, 4);

  String128 text{};
  // Not-a-number, infinities and values outside 0..1 must still end on one of the two names of
  // this parameter, not index past them.
  for (double odd : {std::nan(""), double{INFINITY}, double{-INFINITY}, 7.0, -3.0}) {
    ASSERT_EQ(controller->getParamStringByValue(1, odd, text), kResultOk) << odd;
    const std::string shown = ostrel::host::ToUtf8(text);
    EXPECT_TRUE(shown == "Tri" || shown == "Square") << odd << " " << shown;
  }
  EXPECT_EQ(controller->getParamStringByValue(0, 0.5, nullptr), kInvalidArgument);

  ParamValue n = 0.25;
  EXPECT_EQ(controller->getParamValueByString(0, nullptr, n), kInvalidArgument);
  // Text that holds no number is a failed read, kResultFalse, unlike the null pointer above, which
  // is a bad argument.
  for (const char* typed : {"", "loud", "--"}) {
    String128 in{};
    Utf8ToUtf16Field(typed, in, 128);
    EXPECT_EQ(controller->getParamValueByString(0, in, n), kResultFalse) << typed;
  }
  EXPECT_EQ(n, 0.25);  // untouched by failed reads
  String128 number{};
  Utf8ToUtf16Field("9", number, 128);
  ASSERT_EQ(controller->getParamValueByString(2, number, n), kResultOk);
  EXPECT_DOUBLE_EQ(n, 1.0);  // clamped to the range
  // The text is readable here, so the refusal can only come from the unknown id.
  EXPECT_EQ(controller->getParamValueByString(999, number, n), kInvalidArgument);
}

TEST(HostCalls, TypedTextIsReadWithinItsDeclaredSize) {
  Prepared p;
  IEditController* controller = p.plug;
  // A host's String128 without a terminator, with more of a number right after it in memory:
  // only its 128 units are the text.
  struct {
    String128 typed;
    TChar beyond[4];
  } field;
  // Leading spaces and a 0 in the last unit read as 0. A reader running past the array would find
  // ".5" next and return 0.5 instead.
  std::fill(std::begin(field.typed), std::end(field.typed), u' ');
  field.typed[127] = u'0';
  field.beyond[0] = u'.';
  field.beyond[1] = u'5';
  field.beyond[2] = 0;
  // Differs from both outcomes, so it also shows that the call wrote a result.
  ParamValue n = 0.25;
  ASSERT_EQ(controller->getParamValueByString(0, field.typed, n), kResultOk);
  EXPECT_EQ(n, 0.0);
  // Exactly 128 units on the heap, so one unit more is caught by the sanitizer.
  std::unique_ptr<TChar[]> exact(new TChar[kString128Units]);
  std::fill(exact.get(), exact.get() + kString128Units, u'1');
  ASSERT_EQ(controller->getParamValueByString(0, exact.get(), n), kResultOk);
  EXPECT_EQ(n, 1.0);  // 128 ones, clamped to the range
}

TEST(HostCalls, NormalisedAndPlainValuesRoundTripOnTheParametersGrid) {
  Prepared p;
  IEditController* controller = p.plug;
  for (ParamID id = 0; id < 3; ++id) {
    // Parameter ids are the same numbers as parameter indexes, so the id can look up the parameter
    // directly.
    const iplug::IParam& param = *p.plug->GetParam(static_cast<int>(id));
    for (int k = 0; k <= 40; ++k) {
      const double normalised = k / 40.0;
      const double plain = controller->normalizedParamToPlain(id, normalised);
      ASSERT_GE(plain, param.Min());
      ASSERT_LE(plain, param.Max());
      if (param.IsStepped()) {
        ASSERT_EQ(plain, std::round(plain)) << id << " " << normalised;
      }
      // A stepped parameter maps many of the 41 inputs to one plain value, so the input itself
      // cannot be recovered. What must hold is that the way back leads to the same plain value;
      // only continuous parameters must also return the original input.
      const double back = controller->plainParamToNormalized(id, plain);
      ASSERT_DOUBLE_EQ(controller->normalizedParamToPlain(id, back), plain)
          << id << " " << normalised;
      if (!param.IsStepped()) {
        ASSERT_NEAR(back, normalised, 1e-12) << id;
      }
    }
  }
}

TEST(HostCalls, OnlyARegisteredUnitCanBeSelected) {
  Prepared p;
  IUnitInfo* units = p.plug;
  ASSERT_EQ(units->getUnitCount(), 1);
  UnitInfo info{};
  ASSERT_EQ(units->getUnitInfo(0, info), kResultOk);
  EXPECT_EQ(info.id, kRootUnitId);
  EXPECT_EQ(info.parentUnitId, kNoParentUnitId);
  EXPECT_EQ(info.programListId, kNoProgramListId);
  EXPECT_EQ(ostrel::host::ToUtf8(info.name), "Root");
  EXPECT_EQ(units->getUnitInfo(1, info), kInvalidArgument);
  EXPECT_EQ(units->getUnitInfo(-1, info), kInvalidArgument);
  // A refused selection must leave the current unit alone, which the next line checks.
  EXPECT_EQ(units->selectUnit(7), kResultFalse);
  EXPECT_EQ(units->getSelectedUnit(), kRootUnitId);
  EXPECT_EQ(units->selectUnit(kRootUnitId), kResultOk);
  EXPECT_EQ(units->getProgramListCount(), 0);
}

// The names cover null, empty, a longer name with the right prefix, a wrong capital and a very
// long one. The last is the correct name, refused because this plug-in has no editor to show.
TEST(HostCalls, OffersNoViewForOtherNamesOrWithoutAnEditor) {
  Prepared p;
  const std::string longName(4096, 'e');
  for (const char* name :
       {static_cast<const char*>(nullptr), "", "editorx", "Editor", longName.c_str(), "editor"})
    EXPECT_EQ(p.plug->createView(name), nullptr) << (name != nullptr ? name : "null");
}

TEST(HostCalls, EventsOutsideTheBlockArriveAtItsEdgesAndForeignOnesAreDropped) {
  using ostrel::host::MakeNoteOff;
  using ostrel::host::MakeNoteOn;
  struct EventCase {
    Event e;
    int frames;
    bool delivered;
    // Compared only when the event is delivered; rows with dropped events leave it at 0.
    int offset;
  };
  // Each of the four bad events differs from an acceptable one in a single field, so a drop has
  // one possible cause.
  Event onBus1 = MakeNoteOn(3, 60, 1.0f);
  onBus1.busIndex = 1;
  Event badPitch = MakeNoteOn(3, 128, 1.0f);
  Event negativePitch = MakeNoteOff(3, -1);
  Event data = MakeNoteOn(3, 60, 1.0f);
  data.type = Event::kDataEvent;
  // In 64 frames the valid offsets are 0..63: -5 moves to 0, while 64 and 1000 move to 63. With no
  // frames at all the result must be 0, not -1.
  const EventCase cases[] = {
      {MakeNoteOn(-5, 60, 1.0f), 64, true, 0},
      {MakeNoteOn(1000, 61, 1.0f), 64, true, 63},
      {MakeNoteOff(64, 62), 64, true, 63},
      {MakeNoteOn(10, 63, 1.0f), 0, true, 0},
      {onBus1, 64, false, 0},
      {badPitch, 64, false, 0},
      {negativePitch, 64, false, 0},
      {data, 64, false, 0},
  };
  for (const EventCase& c : cases) {
    // A new plug-in for each row, so its list of received messages starts empty.
    Prepared p;
    ostrel::host::EventList events;
    // addEvent takes a non-const reference, so the const row is copied first.
    Event e = c.e;
    events.addEvent(e);
    ProcessData process;
    process.numSamples = c.frames;
    process.inputEvents = &events;
    ASSERT_EQ(p.plug->process(process), kResultOk);
    ASSERT_EQ(p.plug->midi.size(), c.delivered ? 1u : 0u) << c.e.sampleOffset << " " << c.frames;
    if (c.delivered) {
      EXPECT_EQ(p.plug->midi[0].offset, c.offset) << c.e.sampleOffset << " " << c.frames;
    }
  }
}

// A second set-up without deactivating first must reset the sound and take over all the new
// values. The larger block is then processed in one call, far beyond the 128 frames the plug-in
// was first prepared for.
TEST(HostCalls, SetUpAgainWhileActiveResetsAndTakesTheLargerBlockWhole) {
  Prepared p;
  EXPECT_EQ(p.plug->resets, 1);
  ProcessSetup larger{kOffline, kSample64, 4096, 96000.0};
  ASSERT_EQ(p.plug->setupProcessing(larger), kResultOk);
  EXPECT_EQ(p.plug->resets, 2);
  EXPECT_EQ(p.plug->SampleRate(), 96000.0);
  EXPECT_EQ(p.plug->BlockSize(), 4096);
  EXPECT_TRUE(p.plug->IsRenderingOffline());
  ProcessData data;
  data.numSamples = 4096;
  data.symbolicSampleSize = kSample64;
  ASSERT_EQ(p.plug->process(data), kResultOk);
  // One block of 4096 frames, not 32 blocks of the earlier maximum of 128.
  EXPECT_EQ(p.plug->blocks, 1);
  EXPECT_EQ(p.plug->frames, 4096);
  // A refused set-up changes nothing.
  ProcessSetup bad{kRealtime, kSample32, 256, -1.0};
  EXPECT_EQ(p.plug->setupProcessing(bad), kInvalidArgument);
  EXPECT_EQ(p.plug->SampleRate(), 96000.0);
  EXPECT_EQ(p.plug->resets, 2);
}

TEST(HostCalls, TakesOnlyNoInputsAndOneStereoOutput) {
  Prepared p;
  SpeakerArrangement stereo[2] = {SpeakerArr::kStereo, SpeakerArr::kStereo};
  // The last value sets six speaker bits, the six channels of 5.1.
  SpeakerArrangement mono = SpeakerArr::kMono, empty = SpeakerArr::kEmpty, surround = 0x3F;
  // Rows with a count but a null array must be refused without reading the array. The row with an
  // input has an acceptable output, so only the input can be the reason for its refusal.
  const struct {
    const char* what;
    SpeakerArrangement* ins;
    int32 numIns;
    SpeakerArrangement* outs;
    int32 numOuts;
    tresult expected;
  } cases[] = {
      {"one stereo out", nullptr, 0, stereo, 1, kResultTrue},
      {"no buses at all", nullptr, 0, nullptr, 0, kResultFalse},
      {"two stereo outs", nullptr, 0, stereo, 2, kResultFalse},
      {"one out, no array", nullptr, 0, nullptr, 1, kResultFalse},
      {"empty out", nullptr, 0, &empty, 1, kResultFalse},
      {"mono out", nullptr, 0, &mono, 1, kResultFalse},
      {"5.1 out", nullptr, 0, &surround, 1, kResultFalse},
      {"a stereo input", stereo, 1, stereo + 1, 1, kResultFalse},
  };
  for (const auto& c : cases)
    EXPECT_EQ(p.plug->setBusArrangements(c.ins, c.numIns, c.outs, c.numOuts), c.expected) << c.what;
  SpeakerArrangement arr = 0;
  ASSERT_EQ(p.plug->getBusArrangement(kOutput, 0, arr), kResultOk);
  EXPECT_EQ(arr, SpeakerArr::kStereo);
  // There are no audio inputs, so even index 0 is out of range here; for outputs, index 1 is the
  // first one refused.
  EXPECT_EQ(p.plug->getBusArrangement(kInput, 0, arr), kInvalidArgument);
  EXPECT_EQ(p.plug->getBusArrangement(kOutput, 1, arr), kInvalidArgument);
  BusInfo info{};
  EXPECT_EQ(p.plug->getBusInfo(kAudio, kOutput, 1, info), kInvalidArgument);
  EXPECT_EQ(p.plug->getBusInfo(kEvent, kOutput, 0, info), kInvalidArgument);
  EXPECT_EQ(p.plug->activateBus(kAudio, kInput, 0, 1), kInvalidArgument);
  EXPECT_EQ(p.plug->activateBus(kEvent, kInput, 1, 1), kInvalidArgument);
}

}  // namespace
