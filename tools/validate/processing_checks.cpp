// Processing: set-ups over rates from 1 Hz to 1 GHz, odd block sizes and channel layouts, and
// long renders of changing patches checked sample by sample.
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "core/params.h"
#include "tools/validate/check.h"

namespace ostrel::validate {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// The engine's rates: the plug-in takes these and refuses the rest.
constexpr double kLowestRate = 4000.0;
// Both bounds are inclusive: CheckProcessing expects 4000 and 768000 to be taken, and 3999 and
// 768001 to be refused.
constexpr double kHighestRate = 768000.0;

// Deactivates, sets up and (when taken) activates again, as a host changing its set-up does.
tresult SetUp(host::HostInstance& inst, double rate, int maxBlock, int32 sampleSize) {
  // VST 3 allows setupProcessing only while the component is inactive, so processing stops first,
  // then the component, and the restart below runs in the opposite order.
  inst.Processor()->setProcessing(0);
  inst.Component()->setActive(0);
  ProcessSetup setup{kRealtime, sampleSize, maxBlock, rate};
  const tresult result = inst.Processor()->setupProcessing(setup);
  // After a refusal the instance stays inactive, so callers must not process with it until a later
  // SetUp succeeds.
  if (result == kResultOk) {
    inst.Component()->setActive(1);
    inst.Processor()->setProcessing(1);
  }
  return result;
}

// Plain consecutive values from 0, because CheckProcessing loops over them as integers; a new
// layout has to go before kLayoutCount.
enum Layout {
  kStereo,
  kMono,
  kNoChannels,
  kThreeChannels,
  kNoBus,
  kFirstChannelMissing,
  kNoChannelArray,
  kLayoutCount
};

// One process call with `layout`: returns false on a non-finite sample or a written extra channel.
bool ProcessWithLayout(host::HostInstance& inst, int frames, Layout layout, bool use64,
                       SampleFaults& faults) {
  // At least one sample, so that a call with 0 frames still passes real pointers.
  const size_t size = static_cast<size_t>(std::max(frames, 1));
  // The filler is finite and not zero: a buffer that process() leaves alone adds no non-finite
  // samples, while untouched data in the third channel stays distinguishable from silence.
  std::vector<double> d[3] = {std::vector<double>(size, 0.25), std::vector<double>(size, 0.25),
                              std::vector<double>(size, 0.25)};
  std::vector<float> f[3] = {std::vector<float>(size, 0.25f), std::vector<float>(size, 0.25f),
                             std::vector<float>(size, 0.25f)};
  double* d64[3] = {d[0].data(), d[1].data(), d[2].data()};
  float* f32[3] = {f[0].data(), f[1].data(), f[2].data()};
  AudioBusBuffers bus;
  bus.numChannels = layout == kMono            ? 1
                    : layout == kNoChannels    ? 0
                    : layout == kThreeChannels ? 3
                                               : 2;
  // Only the pointer handed to the plug-in is null. The vector behind it still exists, so the scan
  // below can read all three buffers whatever the layout.
  if (layout == kFirstChannelMissing) {
    d64[0] = nullptr;
    f32[0] = nullptr;
  }
  // The two members share storage in a union, so only the one matching symbolicSampleSize is set.
  if (use64)
    bus.channelBuffers64 = layout == kNoChannels || layout == kNoChannelArray ? nullptr : d64;
  else
    bus.channelBuffers32 = layout == kNoChannels || layout == kNoChannelArray ? nullptr : f32;
  Event on = host::MakeNoteOn(0, 57, 0.9f);
  inst.NextEvents().addEvent(on);
  ProcessData data;
  data.processMode = kRealtime;
  data.symbolicSampleSize = use64 ? kSample64 : kSample32;
  data.numSamples = frames;
  data.numOutputs = layout == kNoBus ? 0 : 1;
  data.outputs = layout == kNoBus ? nullptr : &bus;
  data.inputEvents = &inst.NextEvents();
  data.inputParameterChanges = &inst.NextChanges();
  inst.Processor()->process(data);
  // The list belongs to the instance and outlives this call; without clearing it, the next call
  // would deliver this note again along with its own.
  inst.NextEvents().Clear();
  bool extraSilent = true;
  for (int c = 0; c < 3; ++c) {
    if (use64) {
      faults.Scan(d[c].data(), frames);
    } else {
      faults.Scan(f[c].data(), frames);
    }
  }
  // Passes only when process() has left exact zeros over all the frames, since the buffer began at
  // 0.25.
  if (layout == kThreeChannels) {
    for (int i = 0; i < frames; ++i)
      if ((use64 ? d[2][static_cast<size_t>(i)] : f[2][static_cast<size_t>(i)]) != 0.0)
        extraSilent = false;
  }
  return extraSilent;
}

}  // namespace

// Tries each combination of rate, maximum block and sample size on a single instance, so each
// set-up also follows whatever the previous one left behind. In the short form that is 31 rates x
// 2 blocks x 2 sizes = 124 set-ups; the 17 rates in range should give 17 x 4 x 4 block sizes x 7
// layouts = 1904 processing calls.
void CheckProcessing(const Options& options, Tally& tally) {
  Loaded loaded;
  if (!loaded.Load(options, tally)) return;
  host::HostInstance& inst = *loaded.inst;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> rates = {
      1.0,      10.0,     100.0,    1000.0,   3999.0,   4000.0,   8000.0,   11025.0,
      22050.0,  32000.0,  44100.0,  48000.0,  50000.0,  50001.0,  88200.0,  96000.0,
      176400.0, 192000.0, 352800.0, 384000.0, 705600.0, 768000.0, 768001.0, 1e6,
      1e7,      1e8,      1e9,      0.0,      -48000.0, nan,      inf};
  const std::vector<int> maxBlocks =
      options.longForm ? std::vector<int>{1, 7, 64, 333, 512, 4096} : std::vector<int>{7, 512};
  for (double rate : rates) {
    for (int maxBlock : maxBlocks) {
      for (bool use64 : {true, false}) {
        const tresult result = SetUp(inst, rate, maxBlock, use64 ? kSample64 : kSample32);
        tally.Add("set-ups");
        // NaN fails both comparisons and so counts as out of range, like 0, the negative rate and
        // infinity.
        const bool inRange = rate >= kLowestRate && rate <= kHighestRate;
        if ((result == kResultOk) != inRange) {
          tally.Fail("rate " + std::to_string(rate) + (inRange ? " refused" : " taken"));
          continue;
        }
        if (result != kResultOk) {
          tally.Add("refused");
          continue;
        }
        // Sizes go past the maximum announced in the set-up: with maxBlock 7 the short form sends
        // 0, 1, 7 and 14 frames.
        const std::vector<int> sizes =
            options.longForm
                ? std::vector<int>{0, 1, 3, maxBlock - 1, maxBlock, maxBlock + 1, 2 * maxBlock}
                : std::vector<int>{0, 1, maxBlock, 2 * maxBlock};
        for (int frames : sizes) {
          for (int layout = 0; layout < kLayoutCount; ++layout) {
            if (frames < 0) continue;
            // Fresh for each call, so a failure names the block and layout that caused it.
            SampleFaults faults;
            if (!ProcessWithLayout(inst, frames, static_cast<Layout>(layout), use64, faults))
              tally.Fail("a third channel was written at " + std::to_string(rate) + " Hz");
            if (faults.nonFinite > 0)
              tally.Fail("non-finite output at " + std::to_string(rate) + " Hz, block " +
                         std::to_string(frames) + ", layout " + std::to_string(layout));
            tally.Add("processing calls");
          }
        }
      }
    }
  }
}

namespace {

// Results of one render thread. Each worker writes only its own, so no lock is needed, and the
// factors start at the extremes so that the first stretch replaces both.
struct RenderTotals {
  int64_t samples = 0;
  SampleFaults faults;
  double slowestFactor = std::numeric_limits<double>::infinity();
  double fastestFactor = 0.0;
  int problems = 0;
  std::string firstProblem;
};

// Renders `seconds` at 48 kHz in chunks of ten seconds, each with a new random patch and notes.
void RenderFor(const Loaded& loaded, double seconds, uint32_t seed, RenderTotals& totals) {
  // Workers don't touch the caller's tally; a set-up failure travels back through `totals`
  // instead.
  Tally local;
  auto inst = loaded.NewInstance(local);
  if (!inst || !inst->Prepare(48000.0, 512, true)) {
    ++totals.problems;
    totals.firstProblem = "an instance for rendering could not be set up";
    return;
  }
  Random random(seed);
  constexpr int kBlock = 512;
  // Rounded up to whole blocks: 480000 / 512 = 937.5 gives 938 blocks, or 480256 samples.
  constexpr int kChunkBlocks = (48000 * 10 + kBlock - 1) / kBlock;
  std::vector<double> left(kBlock), right(kBlock);
  // Anything under ten seconds still renders one chunk; 20 seconds gives 2 and 1800 gives 180.
  const int64_t chunks = std::max<int64_t>(1, static_cast<int64_t>(seconds / 10.0));
  for (int64_t chunk = 0; chunk < chunks; ++chunk) {
    // Every parameter anywhere; the power stays on most of the time.
    for (ParamID id = 0; id < static_cast<ParamID>(ParamCount); ++id)
      inst->NextChanges().Add(
          id, 0, id == kPowerOff ? (Between(random, 0, 9) == 0 ? 1.0 : 0.0) : Unit(random));
    const auto start = std::chrono::steady_clock::now();
    std::vector<int> held;
    for (int b = 0; b < kChunkBlocks; ++b) {
      // Every 40 blocks, about 0.43 s, the held notes are released and, three times out of four,
      // one to eight new ones start.
      if (b % 40 == 0) {
        for (int pitch : held) {
          Event off = host::MakeNoteOff(Between(random, 0, kBlock - 1), pitch);
          inst->NextEvents().addEvent(off);
        }
        held.clear();
        // Now and then a rest, so the tails decay into silence.
        if (Between(random, 0, 3) != 0) {
          for (int n = Between(random, 1, 8); n > 0; --n) {
            const int pitch = Between(random, 24, 96);
            Event on = host::MakeNoteOn(Between(random, 0, kBlock - 1), pitch,
                                        static_cast<float>(Unit(random)));
            inst->NextEvents().addEvent(on);
            held.push_back(pitch);
          }
        }
      }
      // Cutoff moves every 7 blocks, out of step with the notes; the two coincide only every 280
      // blocks.
      if (b % 7 == 0)
        inst->NextChanges().Add(kCutoff, Between(random, 0, kBlock - 1), Unit(random));
      inst->Process(kBlock, left.data(), right.data());
      totals.faults.Scan(left.data(), kBlock);
      totals.faults.Scan(right.data(), kBlock);
      totals.samples += kBlock;
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Times faster than real time: a stretch done in 0.25 s scores 40. The floor avoids dividing
    // by zero.
    const double factor = 10.0 / std::max(elapsed, 1e-9);
    totals.slowestFactor = std::min(totals.slowestFactor, factor);
    totals.fastestFactor = std::max(totals.fastestFactor, factor);
  }
}

}  // namespace

// Long renders: non-finite or denormal output samples, and how the speed of ten-second stretches
// spreads (a drift into denormal arithmetic shows as a slow stretch). The long form renders two
// hours of sound on four instances at once.
void CheckLongRender(const Options& options, Tally& tally) {
  Loaded loaded;
  if (!loaded.Load(options, tally)) return;
  const int threads = options.longForm ? 4 : 1;
  const double seconds = options.longForm ? 1800.0 : 20.0;
  // Sized in full before any thread starts, because the workers hold references to its elements
  // and a reallocation would leave them dangling.
  std::vector<RenderTotals> totals(static_cast<size_t>(threads));
  std::vector<std::thread> workers;
  // std::thread copies its arguments unless wrapped, hence cref and ref. The differing seeds give
  // each worker its own patches and notes.
  for (int t = 0; t < threads; ++t)
    workers.emplace_back(RenderFor, std::cref(loaded), seconds, options.seed + 10 + t,
                         std::ref(totals[static_cast<size_t>(t)]));
  // Nothing in `totals` may be read before this, and `loaded` must outlive the workers that use
  // it.
  for (std::thread& w : workers) w.join();
  double slowest = std::numeric_limits<double>::infinity(), fastest = 0.0;
  for (const RenderTotals& r : totals) {
    // Rounded to the nearest second per worker: 2 chunks are 960512 samples, reported as 20.
    tally.Add("seconds rendered", (r.samples + 24000) / 48000);
    tally.Add("non-finite samples", r.faults.nonFinite);
    tally.Add("denormal samples", r.faults.denormal);
    if (r.problems > 0) tally.Fail(r.firstProblem);
    slowest = std::min(slowest, r.slowestFactor);
    fastest = std::max(fastest, r.fastestFactor);
  }
  // Speeds are reported with the fraction dropped and never fail the check; only the sample counts
  // below do.
  tally.Add("x real time in the slowest 10 s", static_cast<int64_t>(slowest));
  tally.Add("x in the fastest", static_cast<int64_t>(fastest));
  if (tally.Get("non-finite samples") > 0) tally.Fail("non-finite output");
  if (tally.Get("denormal samples") > 0) tally.Fail("denormal output");
}

}  // namespace ostrel::validate
