// What a host hands over: hostile parameter values, hostile queues and events inside process(),
// and hostile texts for the parameters.
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "tools/validate/check.h"

namespace ostrel::validate {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Values, queues, events and texts that a well-behaved host would not send are pushed into the
// plug-in, and its answers are tested for range, termination and finite sound. Parameter values go
// through the controller and then through a rendered block. Queues and events go straight into
// process() from fake host lists whose counts may lie. Texts go to the controller alone. Random
// input comes from the seed in the options, so a run can be repeated. The range test here also
// rejects NaN, because both of its comparisons are then false.
bool InUnitRange(double v) {
  return v >= 0.0 && v <= 1.0;
}

// A text of at most 128 units is terminated within them.
bool TerminatedWithin(const String128 text) {
  for (int i = 0; i < 128; ++i)
    if (text[i] == 0) return true;
  return false;
}

// Renders whatever has been queued on the instance. The buffers hold the instance's largest block,
// so the frame count must not exceed it. Denormal samples are counted by the scan but are not
// treated as a problem here.
void RenderAndScan(host::HostInstance& inst, int frames, Tally& tally, const char* after) {
  std::vector<double> left(static_cast<size_t>(inst.MaxBlock())), right(left.size());
  if (inst.Process(frames, left.data(), right.data()) != kResultOk) {
    tally.Fail(std::string("process failed after ") + after);
    return;
  }
  SampleFaults faults;
  faults.Scan(left.data(), frames);
  faults.Scan(right.data(), frames);
  if (faults.nonFinite > 0) tally.Fail(std::string("non-finite output after ") + after);
}

// Parameter changes as a careless host fills them: queues that are missing, points that fail,
// counts that lie.
class HostileQueue final : public IParamValueQueue {
 public:
  HostileQueue(ParamID id, std::vector<std::pair<int32, double>> points, bool failing, int32 lie)
      : id_(id), points_(std::move(points)), failing_(failing), lie_(lie) {}
  // No other interface is offered, and the caller's pointer is cleared so that a refused query
  // leaves nothing stale in it.
  tresult queryInterface(const TUID, void** obj) override {
    if (obj != nullptr) *obj = nullptr;
    return kNoInterface;
  }
  // The reference count is a constant: a unique_ptr in the change list owns each queue, so a
  // release by the plug-in never deletes one.
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  ParamID getParameterId() override { return id_; }
  // A lie of 0 means the true count is told.
  int32 getPointCount() override { return lie_ != 0 ? lie_ : static_cast<int32>(points_.size()); }
  tresult getPoint(int32 index, int32& offset, ParamValue& value) override {
    // The bounds follow the real points, not the told count. With 5 points and a told count of
    // 1000, indices 5 to 999 fail and leave the offset and value as the caller had them, so a
    // reader that ignores the result works with its own old values.
    if (failing_ || index < 0 || index >= static_cast<int32>(points_.size())) return kResultFalse;
    offset = points_[static_cast<size_t>(index)].first;
    value = points_[static_cast<size_t>(index)].second;
    return kResultOk;
  }
  tresult addPoint(int32, ParamValue, int32&) override { return kResultFalse; }

 private:
  ParamID id_;
  std::vector<std::pair<int32, double>> points_;
  bool failing_;
  int32 lie_;
};

// A parameter change list that can claim more or fewer queues than it holds. The test fills its
// public members directly, since adding through the interface is refused.
class HostileChanges final : public IParameterChanges {
 public:
  tresult queryInterface(const TUID, void** obj) override {
    if (obj != nullptr) *obj = nullptr;
    return kNoInterface;
  }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  int32 getParameterCount() override {
    return lieCount_ != 0 ? lieCount_ : static_cast<int32>(queues_.size());
  }
  IParamValueQueue* getParameterData(int32 index) override {
    // This is where missing queues come from: with 4 queues and a told count of 100, indices 4 to
    // 99 give null.
    if (index < 0 || index >= static_cast<int32>(queues_.size())) return nullptr;
    return queues_[static_cast<size_t>(index)].get();
  }
  IParamValueQueue* addParameterData(const ParamID&, int32&) override { return nullptr; }
  std::vector<std::unique_ptr<HostileQueue>> queues_;
  int32 lieCount_ = 0;
};

// The same scheme for events: the told count may be wrong, and an index past the real events fails
// without touching the caller's event.
class HostileEvents final : public IEventList {
 public:
  tresult queryInterface(const TUID, void** obj) override {
    if (obj != nullptr) *obj = nullptr;
    return kNoInterface;
  }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }
  int32 getEventCount() override {
    return lieCount_ != 0 ? lieCount_ : static_cast<int32>(events_.size());
  }
  tresult getEvent(int32 index, Event& e) override {
    if (index < 0 || index >= static_cast<int32>(events_.size())) return kResultFalse;
    e = events_[static_cast<size_t>(index)];
    return kResultOk;
  }
  tresult addEvent(Event&) override { return kResultFalse; }
  std::vector<Event> events_;
  int32 lieCount_ = 0;
};

// One draw in four is an ordinary value in 0..1, so that good and bad points mix within one queue.
double HostileValue(Random& random) {
  const auto& values = HostileValues();
  return Between(random, 0, 3) == 0
             ? Unit(random)
             : values[static_cast<size_t>(Between(random, 0, static_cast<int>(values.size()) - 1))];
}

// A double as the nearest float, infinite beyond the float range.
float ToFloat(double v) {
  // NaN is handled first because it would slip through the size comparison below.
  if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
  // Converting a double beyond the float range is undefined in C++, so DBL_MAX is turned into
  // infinity by hand. Tiny values need no such care and round towards 0.
  if (std::fabs(v) > std::numeric_limits<float>::max())
    return v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

}  // namespace

// Every parameter with every hostile value: set, read back, shown, converted, and sent through
// process().
void CheckParameters(const Options& options, Tally& tally) {
  Loaded loaded;
  if (!loaded.Load(options, tally)) return;
  host::HostInstance& inst = *loaded.inst;
  if (!inst.Prepare(48000.0, 256, true)) {
    tally.Fail("set-up failed");
    return;
  }
  IEditController* controller = inst.Controller();
  const std::vector<ParamID> ids = ParamIds(inst);
  tally.Add("parameters", static_cast<int64_t>(ids.size()));
  tally.Add("hostile values", static_cast<int64_t>(HostileValues().size()));
  for (ParamID id : ids) {
    for (double value : HostileValues()) {
      const std::string where =
          "parameter " + std::to_string(id) + " given " + std::to_string(value);
      // The raw value goes in, NaN and infinities included, and whatever the controller keeps must
      // read back within 0..1.
      controller->setParamNormalized(id, value);
      if (!InUnitRange(controller->getParamNormalized(id)))
        tally.Fail(where + ": reads back out of 0..1");
      String128 text{};
      // A refused text passes; only an accepted one has to be terminated.
      if (controller->getParamStringByValue(id, value, text) == kResultOk &&
          !TerminatedWithin(text))
        tally.Fail(where + ": its text has no terminator");
      const double plain = controller->normalizedParamToPlain(id, value);
      // Only a finite input is held to a finite plain value, since NaN or infinity has no sensible
      // counterpart.
      if (std::isfinite(value) && !std::isfinite(plain)) tally.Fail(where + ": plain not finite");
      // The plain value is converted back even when it is not finite, but the result is then not
      // judged.
      const double back = controller->plainParamToNormalized(id, plain);
      if (std::isfinite(plain) && !InUnitRange(back))
        tally.Fail(where + ": normalised out of 0..1");
      // The same value now takes the audio path, at the first sample of a block that also starts a
      // note, so that it acts on sounding output.
      inst.NextChanges().Add(id, 0, value);
      Event on = host::MakeNoteOn(0, 60, 0.8f);
      inst.NextEvents().addEvent(on);
      RenderAndScan(inst, 64, tally, where.c_str());
      // The six are set, get, text, to plain, to normalised and the rendered block.
      tally.Add("calls", 6);
    }
  }
  // Ids and indices no parameter has.
  const ParamID strangers[] = {ParamID(ids.size()), 999,       65535, 65536, 70000,
                               0x7fffffff,          0xffffffff};
  // The answers are not looked at; the calls only have to return.
  for (ParamID id : strangers) {
    controller->setParamNormalized(id, 0.5);
    controller->getParamNormalized(id);
    String128 text{};
    controller->getParamStringByValue(id, 0.5, text);
    controller->normalizedParamToPlain(id, 0.5);
    tally.Add("unknown ids");
  }
  // One below the range, one just past it and two extremes: each must be refused.
  for (int32 index : {-1, static_cast<int32>(ids.size()), 1 << 30, INT32_MIN}) {
    ParameterInfo info{};
    if (controller->getParameterInfo(index, info) == kResultOk)
      tally.Fail("getParameterInfo answered for index " + std::to_string(index));
  }
}

// Blocks of hostile parameter queues and events: missing queues, failing points, lying counts,
// offsets anywhere, unknown ids, values outside 0..1, notes outside 0..127.
void CheckQueues(const Options& options, Tally& tally) {
  Loaded loaded;
  if (!loaded.Load(options, tally)) return;
  host::HostInstance& inst = *loaded.inst;
  constexpr int kBlock = 256;
  if (!inst.Prepare(48000.0, kBlock, true)) {
    tally.Fail("set-up failed");
    return;
  }
  // Each random check offsets the seed by its own amount, so this one and the text check draw
  // different sequences from the same option. Adding or moving a draw changes all the input after
  // it.
  Random random(options.seed + 1);
  const std::vector<ParamID> ids = ParamIds(inst);
  std::vector<double> left(kBlock), right(kBlock);
  const int blocks = options.Count(300, 3000);
  for (int b = 0; b < blocks; ++b) {
    HostileChanges changes;
    // Nothing keeps the ids distinct, so one block can carry several queues for the same
    // parameter.
    for (int q = Between(random, 0, 12); q > 0; --q) {
      ParamID id =
          Between(random, 0, 3) == 0
              ? static_cast<ParamID>(Between(random, 0, std::numeric_limits<int>::max()))
              : ids[static_cast<size_t>(Between(random, 0, static_cast<int>(ids.size()) - 1))];
      std::vector<std::pair<int32, double>> points;
      for (int p = Between(random, 0, 40); p > 0; --p) {
        // One offset in five is drawn from a huge range. The others fall in -3..259, which puts
        // some just before and just after the 256-frame block. The points are not sorted by
        // offset.
        const int32 offset = Between(random, 0, 4) == 0
                                 ? Between(random, INT32_MIN / 2, INT32_MAX / 2)
                                 : Between(random, -3, kBlock + 3);
        points.emplace_back(offset, HostileValue(random));
      }
      tally.Add("points", static_cast<int64_t>(points.size()));
      // One queue in six gets a told count from -5 to 1000. Drawing 0 there still means the true
      // count.
      const int32 lie = Between(random, 0, 5) == 0 ? Between(random, -5, 1000) : 0;
      // The points are moved into the queue, so they have to be counted before this. One queue in
      // ten fails every read.
      changes.queues_.push_back(
          std::make_unique<HostileQueue>(id, std::move(points), Between(random, 0, 9) == 0, lie));
    }
    // Applied after the queues are in place and independent of how many there are, so even an
    // empty list may claim thousands.
    if (Between(random, 0, 9) == 0) changes.lieCount_ = Between(random, -3, 100000);
    HostileEvents events;
    for (int e = Between(random, 0, 20); e > 0; --e) {
      Event ev{};
      ev.busIndex = Between(random, 0, 8) == 0 ? Between(random, -2, 5) : 0;
      ev.sampleOffset = Between(random, 0, 4) == 0 ? Between(random, INT32_MIN / 2, INT32_MAX / 2)
                                                   : Between(random, -3, kBlock + 3);
      // The type is drawn apart from the payload. The note-on fields share a union with the other
      // event kinds, so for another type the same bytes are read as that kind's fields.
      ev.type = static_cast<uint16>(Between(random, 0, 12));
      ev.noteOn.channel = static_cast<int16>(Between(random, -40, 40));
      ev.noteOn.pitch = static_cast<int16>(Between(random, -300, 300));
      // The velocity is a float, so the hostile double is converted with care first; infinities
      // and NaN survive the trip.
      ev.noteOn.velocity = ToFloat(HostileValue(random));
      ev.noteOn.length = Between(random, -10, 10);
      ev.noteOn.noteId = Between(random, -5, 5);
      events.events_.push_back(ev);
    }
    tally.Add("events", static_cast<int64_t>(events.events_.size()));
    if (Between(random, 0, 9) == 0) events.lieCount_ = Between(random, -3, 100000);

    ProcessData data;
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample64;
    data.numSamples = kBlock;
    double* channels[2] = {left.data(), right.data()};
    AudioBusBuffers out;
    out.numChannels = 2;
    out.channelBuffers64 = channels;
    data.numOutputs = 1;
    data.outputs = &out;
    // One block in twenty has no change list at all, and separately one in twenty has no event
    // list.
    data.inputParameterChanges = Between(random, 0, 19) == 0 ? nullptr : &changes;
    data.inputEvents = Between(random, 0, 19) == 0 ? nullptr : &events;
    // The block bypasses the instance's own queues and hands these lists directly to the
    // processor. They live on the stack for this one block, so they stay valid for the length of
    // the call and no longer.
    if (inst.Processor()->process(data) != kResultOk) tally.Fail("process refused a block");
    SampleFaults faults;
    faults.Scan(left.data(), kBlock);
    faults.Scan(right.data(), kBlock);
    if (faults.nonFinite > 0) tally.Fail("non-finite output in block " + std::to_string(b));
    tally.Add("blocks");
  }
  // Still an instrument afterwards: every parameter back to its default plays a note.
  for (ParamID id : ids) {
    ParameterInfo info{};
    // Info is looked up by index, not by id, hence the search. The defaults are queued here and
    // take effect with the first block rendered below.
    for (int32 i = 0; i < inst.Controller()->getParameterCount(); ++i)
      if (inst.Controller()->getParameterInfo(i, info) == kResultOk && info.id == id)
        inst.NextChanges().Add(id, 0, info.defaultNormalizedValue);
  }
  Event on = host::MakeNoteOn(0, 60, 0.8f);
  inst.NextEvents().addEvent(on);
  double level = 0.0;
  // 40 blocks of 256 frames are about 0.21 seconds at 48 kHz, which gives a slow attack time to
  // rise. The peak is taken from the left channel.
  for (int b = 0; b < 40; ++b) {
    inst.Process(kBlock, left.data(), right.data());
    for (double v : left) level = std::max(level, std::fabs(v));
  }
  // A peak of 0.001 is 60 dB below full scale.
  if (!(level > 1e-3)) tally.Fail("no sound after the hostile blocks");
}

// Hostile texts for every parameter's text-to-value: empty, unterminated within 128 units,
// unpaired surrogates, numbers beyond any range, random units. An accepted text gives a value
// in 0..1.
void CheckStrings(const Options& options, Tally& tally) {
  // No set-up is done, because this check talks to the controller and renders nothing.
  Loaded loaded;
  if (!loaded.Load(options, tally)) return;
  IEditController* controller = loaded.inst->Controller();
  const std::vector<ParamID> ids = ParamIds(*loaded.inst);
  Random random(options.seed + 2);
  static const char* const kWords[] = {
      "",         " ",     "nan",        "-nan",        "inf",
      "-inf",     "1e309", "-1e309",     "1e-400",      "0x10",
      "+",        "-",     ".",          "1.2.3",       "--1",
      "50 %",     "Off",   "On",         "Saw",         "100 Hz",
      "5 kHz",    "-0",    "2147483648", "-2147483649", "99999999999999999999",
      "0.5",      "1",     "0",          "12 st",       "Poly",
      "\xC3\xA9", "1,5",   "   7   ",    "1e5x"};
  const int trials = options.Count(1600, 16000);
  for (int t = 0; t < trials; ++t) {
    // The parameter and the form of text both step with the trial number; only the content is
    // random.
    const ParamID id = ids[static_cast<size_t>(t) % ids.size()];
    // Exactly 128 units on the heap, so a read past them is a read past the allocation.
    std::unique_ptr<TChar[]> text(new TChar[128]);
    const int form = t % 4;
    if (form == 0) {
      const char* word = kWords[Between(random, 0, static_cast<int>(std::size(kWords)) - 1)];
      Utf8ToUtf16Field(word, text.get(), 128);
    } else if (form == 1) {
      // No terminator anywhere in the 128 units.
      for (int i = 0; i < 128; ++i) text[i] = static_cast<TChar>(Between(random, '0', '9'));
    } else if (form == 2) {
      // At most 127 units are filled, so the terminator written below still fits at index 127.
      // Units start at 1, so none of them ends the text early, and the range includes lone
      // surrogates.
      const int length = Between(random, 0, 127);
      for (int i = 0; i < length; ++i) text[i] = static_cast<TChar>(Between(random, 1, 0xFFFF));
      text[length] = 0;
    } else {
      // Unpaired and reversed surrogates among digits.
      const int length = Between(random, 1, 127);
      for (int i = 0; i < length; ++i) {
        // A quarter are high surrogates, a quarter low ones and half are digits, so pairs come out
        // broken, reversed and now and then valid.
        const int pick = Between(random, 0, 3);
        text[i] = static_cast<TChar>(pick == 0   ? 0xD800 + Between(random, 0, 0x3FF)
                                     : pick == 1 ? 0xDC00 + Between(random, 0, 0x3FF)
                                                 : Between(random, '0', '9'));
      }
      text[length] = 0;
    }
    // Starts outside 0..1, so a call that reports success without writing a value is caught by the
    // range test.
    ParamValue value = -7.0;
    // Refusing a text is a correct answer; only accepted ones are judged.
    if (controller->getParamValueByString(id, text.get(), value) == kResultOk) {
      tally.Add("accepted");
      if (!InUnitRange(value))
        tally.Fail("text for parameter " + std::to_string(id) + " gave " + std::to_string(value));
    }
    tally.Add("hostile strings");
  }
  ParamValue value = 0.0;
  // A null text must be refused, not merely survived.
  if (controller->getParamValueByString(ids[0], nullptr, value) == kResultOk)
    tally.Fail("a null text was accepted");
}

}  // namespace ostrel::validate
