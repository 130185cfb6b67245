// The audio path: engine set-up, the split block walk, the scope ring and the meter snapshot.
#include "core/audio_driver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "core/ostrel.h"
#include "core/params.h"
#include "core/settings.h"
#include "engine/denormals.h"
#include "engine/key_assign.h"
#include "engine/meters.h"
#include "engine/oversampling.h"
#include "engine/render.h"
#include "platform/os/steady_clock.h"

namespace ostrel {

namespace {

constexpr int kMinEngineBlock = 64;
constexpr uint32_t kScopeMask = 8191;  // ScopeRing holds 8192 samples
static_assert(sizeof(ScopeRing::samples) / sizeof(float) == kScopeMask + 1);

// Every field of two snapshots in step, in order: the writer and the reader must touch the
// same fields the same way.
template <typename Visit>
void ForEachSnapshotField(MeterSnapshot& a, MeterSnapshot& b, Visit&& visit) {
  visit(a.reserved0, b.reserved0);
  visit(a.blockPeak, b.blockPeak);
  visit(a.voicesSounding, b.voicesSounding);
  for (int k = 0; k < 4; ++k) visit(a.heldKeys[k], b.heldKeys[k]);
  visit(a.sampleRate, b.sampleRate);
  visit(a.powerOff, b.powerOff);
  visit(a.cpuLoad, b.cpuLoad);
  visit(a.rmsDb, b.rmsDb);
  visit(a.peakHoldDb, b.peakHoldDb);
  visit(a.shortTermLufs, b.shortTermLufs);
  visit(a.crest, b.crest);
  visit(a.reserved14, b.reserved14);
}

// The sequence protocol: the counter goes odd, the fields are stored, the counter goes even.
// The published fields are stored and loaded as relaxed atomics, so a reader racing the writer
// sees a changed count and drops its copy instead of reading torn values. [audio-thread]
void PublishSnapshot(Ostrel& plug, MeterSnapshot& fresh) {
  const uint32_t sequence = plug.MeterSequence.load(std::memory_order_relaxed);
  plug.MeterSequence.store(sequence + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  ForEachSnapshotField(plug.PublishedMeters, fresh, [](auto& published, auto& value) {
    using T = std::remove_reference_t<decltype(published)>;
    std::atomic_ref<T>(published).store(value, std::memory_order_relaxed);
  });
  plug.MeterSequence.store(sequence + 2, std::memory_order_release);
}

double RmsRoot(const LoudnessMeter& meter) {
  return std::sqrt(std::max(meter.smoothedPower, 0.0));
}

}  // namespace

void DriverResetForPlayback(Ostrel& plug) {
  const int block = std::max(plug.BlockSize(), kMinEngineBlock);
  Prepare(plug.Engine, plug.SampleRate(), block);
  SetupLoudnessMeter(plug.Loudness, plug.SampleRate());
  Patch patch;
  ParamsToPatch(plug.Params().data(), patch);
  ApplyPatch(plug.Engine, patch);
  ResetEngine(plug.Engine);
  plug.EngineReady = true;
  // We never delay the signal; SetLatency asks the host to restart when it changes.
  if (plug.GetLatency() != 0) plug.SetLatency(0);
  plug.MidiQueue.MidiQueueGrow(block);
  plug.MidiQueue.Clear();
}

void DriverAcceptMidiMessage(Ostrel& plug, const iplug::IMidiMsg& msg) {
  switch (msg.StatusKind()) {
    case 0x8:
    case 0x9:
    case 0xB:
    case 0xE:
      plug.MidiQueue.MidiQueueAdd(msg);  // a full queue drops the message
      break;
    default:
      break;  // pressure, program change and system messages have no use here
  }
}

void ApplyMidiMessage(Ostrel& plug, const iplug::IMidiMsg& msg) {
  SynthEngine& engine = plug.Engine;
  switch (msg.StatusKind()) {
    case 0x9:
      NoteOn(engine, msg.data1, msg.data2);  // velocity 0 is a note off
      break;
    case 0x8:
      NoteOff(engine, msg.data1);
      break;
    case 0xE:
      SetPitchBend(engine,
                   std::clamp((msg.data1 + 128.0 * msg.data2 - 8192.0) / 8192.0, -1.0, 1.0));
      break;
    case 0xB:
      switch (msg.data1) {
        case 1:
          SetModWheel(engine, std::clamp(msg.data2 / 127.0, 0.0, 1.0));
          break;
        case 64:
          SetSustainPedal(engine, msg.data2 >= 64);
          break;
        case 120:
        case 123:
          AllNotesOff(engine);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void DriverProcessBlock(Ostrel& plug, double** outputs, int nFrames) {
  // Decaying tails must never fall into denormal arithmetic.
  ScopedDenormalsOff denormalsOff;
  const double sampleRate = plug.SampleRate();
  StartCpuMeasure(plug.Cpu, plug.Cpu.load, nFrames, sampleRate, iplug::SteadyClockNanoseconds());
  const int n = std::max(nFrames, 0);
  const int nc = plug.NOutChansConnected() <= 1 ? 1 : 2;

  if (outputs == nullptr || !plug.EngineReady) {
    if (outputs != nullptr)
      for (int c = 0; c < nc; ++c) std::fill(outputs[c], outputs[c] + n, 0.0);
    MeasureCpuLoad(plug.Cpu, iplug::SteadyClockNanoseconds());
    return;
  }

  // Where timing is decided: host parameter changes apply at the start of the block (process()
  // has stored each parameter's last value in the block, and the whole block renders with that
  // patch); MIDI applies at its sample, the block being rendered in stretches split at each
  // message's offset. Controllers the host sends as parameters come here as MIDI, at theirs.
  SynthEngine& engine = plug.Engine;
  Patch patch;
  ParamsToPatch(plug.Params().data(), patch);
  ApplyPatch(engine, patch);

  const bool highQuality =
      plug.IsRenderingOffline() || HighQualityOversampling.load(std::memory_order_relaxed);
  if (highQuality != engine.highQuality || !engine.oversamplingReady) {
    engine.highQuality = highQuality;
    if (engine.sampleRate > 0.0) UpdateOversampling(engine);
  }
  const bool powerOff = patch.powerOff;

  double* const left = outputs[0];
  double* const right = nc == 2 ? outputs[1] : outputs[0];
  iplug::SortedMidiQueue& queue = plug.MidiQueue;
  for (int g = 0; g < n;) {
    while (!queue.Empty() && queue.Front().offset <= g) {
      ApplyMidiMessage(plug, queue.Front());
      queue.Pop();
    }
    const int end = queue.Empty() ? n : std::min(std::max(g + 1, queue.Front().offset), n);
    double* stretch[2] = {left + g, right + g};
    RenderBlock(engine, stretch, nc, end - g);
    g = end;
  }
  queue.MidiQueueFlushBlock(n);

  MeterSnapshot fresh;
  fresh.voicesSounding = static_cast<float>(CountSoundingVoices(engine));
  HeldKeyMask(engine, fresh.heldKeys);

  float peak = 0.0f;
  for (int c = 0; c < nc; ++c)
    for (int i = 0; i < n; ++i) peak = std::max(peak, std::fabs(static_cast<float>(outputs[c][i])));
  fresh.blockPeak = peak;

  ScopeRing& scope = plug.Scope;
  for (int i = 0; i < n; ++i) {
    const double mono = nc == 2 ? (left[i] + right[i]) / 2.0 : left[i];
    scope.samples[scope.writePosition & kScopeMask] = static_cast<float>(mono);
    ++scope.writePosition;
  }

  FeedLoudnessMeter(plug.Loudness, outputs, nc, n);

  fresh.sampleRate = static_cast<float>(sampleRate);
  fresh.powerOff = powerOff ? 1 : 0;
  fresh.cpuLoad = plug.Cpu.load.percent;  // left by the previous block
  const double root = RmsRoot(plug.Loudness);
  const float rmsDb = root > 1e-6 ? static_cast<float>(20.0 * std::log10(root)) : -120.0f;
  fresh.rmsDb = rmsDb;
  fresh.peakHoldDb = PeakHoldDb(plug.Loudness);
  fresh.shortTermLufs = plug.Loudness.shortTermLufs;
  fresh.crest = root <= 1e-6 || rmsDb < -119.0f ? 0.0f : std::max(0.0f, fresh.peakHoldDb - rmsDb);
  PublishSnapshot(plug, fresh);

  MeasureCpuLoad(plug.Cpu, iplug::SteadyClockNanoseconds());
}

bool CopyMeterSnapshot(Ostrel& plug, MeterSnapshot& out) {
  const uint32_t before = plug.MeterSequence.load(std::memory_order_acquire);
  if ((before & 1u) != 0) return false;
  MeterSnapshot copy;
  ForEachSnapshotField(plug.PublishedMeters, copy, [](auto& published, auto& value) {
    using T = std::remove_reference_t<decltype(published)>;
    value = std::atomic_ref<T>(published).load(std::memory_order_relaxed);
  });
  std::atomic_thread_fence(std::memory_order_acquire);
  if (plug.MeterSequence.load(std::memory_order_relaxed) != before) return false;
  out = copy;
  return true;
}

}  // namespace ostrel
