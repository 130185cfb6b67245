// States: mutated and random chunks through honest, failing and lying streams; saves into
// streams that fail; every state leaves a sane instance and a good one restores exactly.
#include <cmath>
#include <cstring>
#include <vector>

#include "tools/validate/check.h"

namespace ostrel::validate {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

enum class StreamKind {
  kHonest,
  kFailsPartWay,        // read answers kResultFalse and nothing once `limit` bytes are out
  kTrickles,            // at most 3 bytes a read
  kClaimsMore,          // says it read more than it was asked for
  kClaimsNegative,      // says it read a negative count
  kClaimsAllGivesSome,  // says its first reads were whole, copies only what it has
  kCount,
  kEndless,  // says every read was whole, for ever
};

// A stream the host hands over: honest, failing or lying about what it reads and writes.
class HostileStream final : public IBStream {
 public:
  HostileStream(std::vector<uint8_t> bytes, StreamKind kind, int64_t limit)
      : bytes_(std::move(bytes)), kind_(kind), limit_(limit) {}
  tresult queryInterface(const TUID iid, void** obj) override {
    if (obj == nullptr) return kInvalidArgument;
    if (IBStream::iid.Matches(iid) || FUnknown::iid.Matches(iid)) {
      *obj = static_cast<IBStream*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 addRef() override { return 1; }
  uint32 release() override { return 1; }

  tresult read(void* buffer, int32 numBytes, int32* numBytesRead) override {
    if (numBytesRead != nullptr) *numBytesRead = 0;
    if (buffer == nullptr || numBytes < 0) return kInvalidArgument;
    const int64_t left = std::max<int64_t>(static_cast<int64_t>(bytes_.size()) - pos_, 0);
    int64_t n = std::min<int64_t>(left, numBytes);
    if (kind_ == StreamKind::kFailsPartWay) {
      if (pos_ >= limit_) return kResultFalse;
      n = std::min<int64_t>(n, limit_ - pos_);
    }
    if (kind_ == StreamKind::kTrickles) n = std::min<int64_t>(n, 3);
    if (n > 0) std::memcpy(buffer, bytes_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    int32 claimed = static_cast<int32>(n);
    if (kind_ == StreamKind::kClaimsMore && n > 0) claimed = numBytes + 1000;
    if (kind_ == StreamKind::kClaimsNegative) claimed = -17;
    if ((kind_ == StreamKind::kClaimsAllGivesSome && ++reads_ <= 8) ||
        kind_ == StreamKind::kEndless)
      claimed = numBytes;
    if (numBytesRead != nullptr) *numBytesRead = claimed;
    return kResultOk;
  }
  // Writes fail once `limit` bytes are in, or (kClaimsMore) say nothing was written.
  tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) override {
    if (numBytesWritten != nullptr) *numBytesWritten = 0;
    if (buffer == nullptr || numBytes < 0) return kInvalidArgument;
    if (kind_ == StreamKind::kFailsPartWay && pos_ + numBytes > limit_) return kResultFalse;
    if (kind_ == StreamKind::kClaimsMore) return kResultOk;  // claims success, writes nothing
    const auto* from = static_cast<const uint8_t*>(buffer);
    bytes_.insert(bytes_.end(), from, from + numBytes);
    pos_ += numBytes;
    if (numBytesWritten != nullptr) *numBytesWritten = numBytes;
    return kResultOk;
  }
  tresult seek(int64 pos, int32 mode, int64* result) override {
    if (kind_ != StreamKind::kHonest) return kResultFalse;
    const int64 target = mode == kIBSeekSet ? pos : (mode == kIBSeekCur ? pos_ + pos : -1);
    if (target < 0) return kInvalidArgument;
    pos_ = target;
    if (result != nullptr) *result = pos_;
    return kResultOk;
  }
  tresult tell(int64* pos) override {
    if (pos == nullptr) return kInvalidArgument;
    *pos = kind_ == StreamKind::kHonest ? pos_ : -1;
    return kResultOk;
  }

 private:
  std::vector<uint8_t> bytes_;
  StreamKind kind_;
  int64_t limit_;
  int64_t pos_ = 0;
  int reads_ = 0;
};

// One of the damages a state can come with.
std::vector<uint8_t> Mutate(const std::vector<uint8_t>& base, Random& random, int& kind) {
  std::vector<uint8_t> bytes = base;
  kind = Between(random, 0, 5);
  const int size = static_cast<int>(bytes.size());
  switch (kind) {
    case 0:  // bit flips
      for (int i = Between(random, 1, 8); i > 0 && size > 0; --i)
        bytes[static_cast<size_t>(Between(random, 0, size - 1))] ^=
            static_cast<uint8_t>(1u << Between(random, 0, 7));
      break;
    case 1:  // cut short
      bytes.resize(static_cast<size_t>(Between(random, 0, std::max(size - 1, 0))));
      break;
    case 2:  // junk after the end
      for (int i = Between(random, 1, 300); i > 0; --i)
        bytes.push_back(static_cast<uint8_t>(Between(random, 0, 255)));
      break;
    case 3: {  // a huge, negative or zero count where a count may be
      static const int32_t counts[] = {0x7fffffff, INT32_MIN, -1, 0, 0x10000000, 65536, 4096};
      if (size >= 4) {
        const int at = Between(random, 0, size / 4 - 1) * 4;
        const int32_t value = counts[Between(random, 0, 6)];
        std::memcpy(bytes.data() + at, &value, 4);
      }
      break;
    }
    case 4:  // random bytes of a random length
      bytes.resize(static_cast<size_t>(Between(random, 0, 2 * size + 8)));
      for (uint8_t& b : bytes) b = static_cast<uint8_t>(Between(random, 0, 255));
      break;
    default:  // random doubles where the values are: NaN, infinities, huge
      for (int i = Between(random, 1, 6); i > 0 && size >= 8; --i) {
        static const double values[] = {NAN, INFINITY, -INFINITY, 1e308, -1e308, 4.9e-324};
        const double value = values[Between(random, 0, 5)];
        std::memcpy(bytes.data() + Between(random, 0, size - 8), &value, 8);
      }
      break;
  }
  return bytes;
}

// Every parameter reads back finite and in 0..1, and a block renders finite.
void CheckInstanceSane(host::HostInstance& inst, const std::vector<ParamID>& ids, Tally& tally,
                       const char* after) {
  for (ParamID id : ids) {
    const double v = inst.Controller()->getParamNormalized(id);
    if (!(v >= 0.0 && v <= 1.0)) {
      tally.Fail(std::string("parameter ") + std::to_string(id) + " reads " + std::to_string(v) +
                 " after " + after);
      break;
    }
  }
  std::vector<double> left(128), right(128);
  Event on = host::MakeNoteOn(3, 64, 0.7f);
  inst.NextEvents().addEvent(on);
  inst.Process(128, left.data(), right.data());
  SampleFaults faults;
  faults.Scan(left.data(), 128);
  faults.Scan(right.data(), 128);
  if (faults.nonFinite > 0) tally.Fail(std::string("non-finite output after ") + after);
}

}  // namespace

void CheckStates(const Options& options, Tally& tally) {
  Loaded loaded;
  if (!loaded.Load(options, tally)) return;
  host::HostInstance& inst = *loaded.inst;
  if (!inst.Prepare(48000.0, 128, true)) {
    tally.Fail("set-up failed");
    return;
  }
  Random random(options.seed);
  const std::vector<ParamID> ids = ParamIds(inst);

  // A base state with random values in every parameter.
  for (ParamID id : ids) inst.NextChanges().Add(id, 0, Unit(random));
  std::vector<double> scratch(128);
  inst.Process(128, scratch.data(), scratch.data());
  std::vector<uint8_t> base;
  if (!inst.SaveState(base)) {
    tally.Fail("getState of the base state failed");
    return;
  }

  const int trials = options.Count(3000, 30000);
  for (int t = 0; t < trials; ++t) {
    int mutation = 0;
    std::vector<uint8_t> bytes = Mutate(base, random, mutation);
    const auto kind =
        static_cast<StreamKind>(Between(random, 0, static_cast<int>(StreamKind::kCount) - 1));
    HostileStream stream(bytes, kind, Between(random, 0, static_cast<int>(bytes.size()) + 4));
    // A refused state may still have set the values it got to (truncated values apply as far
    // as they go); what must hold is a sane instance and an exact restore afterwards.
    const tresult result = inst.Component()->setState(&stream);
    tally.Add("mutated states");
    if (kind != StreamKind::kHonest) tally.Add("failing or lying streams");
    tally.Add(result == kResultOk ? "accepted" : "refused");
    CheckInstanceSane(inst, ids, tally, "a mutated state");

    if (t % 50 == 0) {
      // The base state, honestly streamed, restores exactly.
      host::MemoryStream honest(base);
      std::vector<uint8_t> again;
      if (inst.Component()->setState(&honest) != kResultOk || !inst.SaveState(again) ||
          again != base)
        tally.Fail("the base state did not restore exactly");
      else
        tally.Add("exact restores");
    }
  }

  // Saving into streams that fail, or that answer success but take nothing, is never reported
  // as done.
  for (int t = 0; t < options.Count(200, 2000); ++t) {
    HostileStream sink({}, t % 2 == 0 ? StreamKind::kClaimsMore : StreamKind::kFailsPartWay,
                       Between(random, 0, static_cast<int>(base.size()) - 1));
    if (inst.Component()->getState(&sink) == kResultOk)
      tally.Fail("a save into a failing stream was reported as done");
    tally.Add("failing saves");
  }
  // A stream that never ends is cut off at the largest state the plug-in takes.
  for (int t = 0; t < options.Count(3, 20); ++t) {
    HostileStream endless(base, StreamKind::kEndless, 0);
    if (inst.Component()->setState(&endless) == kResultOk) tally.Fail("an endless state was taken");
    tally.Add("endless streams");
    CheckInstanceSane(inst, ids, tally, "an endless state");
  }
  // Random chunks of every length up to twice the state's.
  for (int t = 0; t < options.Count(300, 3000); ++t) {
    std::vector<uint8_t> bytes(
        static_cast<size_t>(Between(random, 0, 2 * static_cast<int>(base.size()))));
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(Between(random, 0, 255));
    host::MemoryStream stream(bytes);
    inst.Component()->setState(&stream);
    tally.Add("random states");
    CheckInstanceSane(inst, ids, tally, "a random state");
  }
}

}  // namespace ostrel::validate
