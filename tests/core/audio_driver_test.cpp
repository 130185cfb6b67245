// The audio driver on a real instance: the split block walk, MIDI data, silence before set-up,
// the scope ring and the published meters.
#include "core/audio_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ostrel.h"
#include "core/settings.h"
#include "engine/key_assign.h"
#include "tests/support/signal_measures.h"

namespace {

using ostrel::Ostrel;
using ostrel::test::FirstDifference;

struct Release {
  void operator()(Ostrel* plug) const { plug->release(); }
};
using PlugPtr = std::unique_ptr<Ostrel, Release>;

// An instance whose host set `rate` and `block`; prepared unless told otherwise.
PlugPtr MakePlug(double rate = 48000.0, int block = 512, bool prepare = true,
                 int32_t mode = Steinberg::Vst::kRealtime) {
  PlugPtr plug(new Ostrel());
  Steinberg::Vst::ProcessSetup setup{mode, Steinberg::Vst::kSample64, block, rate};
  EXPECT_EQ(static_cast<Steinberg::Vst::IAudioProcessor*>(plug.get())->setupProcessing(setup),
            Steinberg::kResultOk);
  if (prepare) ostrel::DriverResetForPlayback(*plug);
  return plug;
}

iplug::IMidiMsg Msg(int offset, int status, int d1, int d2) {
  iplug::IMidiMsg m;
  m.offset = offset;
  m.status = static_cast<uint8_t>(status);
  m.data1 = static_cast<uint8_t>(d1);
  m.data2 = static_cast<uint8_t>(d2);
  return m;
}

// One block into a fresh buffer (mono: the instance has no host-connected channels here).
std::vector<double> Render(Ostrel& plug, int n, double fill = 0.0) {
  std::vector<double> left(static_cast<size_t>(n), fill), right(static_cast<size_t>(n), fill);
  double* outs[2] = {left.data(), right.data()};
  ostrel::DriverProcessBlock(plug, outs, n);
  return left;
}

void Send(Ostrel& plug, std::initializer_list<iplug::IMidiMsg> msgs) {
  for (const auto& m : msgs) ostrel::DriverAcceptMidiMessage(plug, m);
}

double Energy(const std::vector<double>& x) {
  double e = 0.0;
  for (double s : x) e += s * s;
  return e;
}

// A note off at offset k in a 256-frame block is applied right before frame k: the output
// matches a note held through frames 0..k-1 and is the same, sample for sample, as rendering
// k frames and sending the note off at the start of the next block.
TEST(AudioDriver, NoteOffAtOffsetStartsTheReleaseAtThatFrame) {
  for (int offStatus : {0x80, 0x90}) {  // a note on with velocity 0 is a note off
    for (int k : {1, 37, 100, 200}) {
      PlugPtr held = MakePlug();
      PlugPtr released = MakePlug();
      PlugPtr split = MakePlug();
      Send(*held, {Msg(0, 0x90, 60, 100)});
      Send(*released, {Msg(0, 0x90, 60, 100), Msg(k, offStatus, 60, 0)});
      Send(*split, {Msg(0, 0x90, 60, 100)});
      const auto a = Render(*held, 256);
      const auto b = Render(*released, 256);
      auto c = Render(*split, k);
      Send(*split, {Msg(0, offStatus, 60, 0)});
      const auto rest = Render(*split, 256 - k);
      c.insert(c.end(), rest.begin(), rest.end());
      const int first = FirstDifference(a, b);
      EXPECT_TRUE(first == k || first == k + 1)
          << std::hex << offStatus << std::dec << " at " << k << ": " << first;
      EXPECT_EQ(FirstDifference(b, c), -1) << std::hex << offStatus << std::dec << " at " << k;
    }
  }
}

// Splitting the host block at a message or at the block edge renders the same samples.
TEST(AudioDriver, OutputDoesNotDependOnWhereTheHostSplitsBlocks) {
  PlugPtr whole = MakePlug();
  PlugPtr split = MakePlug();
  Send(*whole, {Msg(0, 0x90, 60, 100), Msg(100, 0x80, 60, 0), Msg(300, 0x90, 67, 90)});
  const auto w1 = Render(*whole, 256);
  const auto w2 = Render(*whole, 256);
  // The second instance gets 100 + 156 + 256 frames, with the messages where they fall.
  Send(*split, {Msg(0, 0x90, 60, 100)});
  auto s = Render(*split, 100);
  Send(*split, {Msg(0, 0x80, 60, 0), Msg(300 - 100, 0x90, 67, 90)});
  const auto s2 = Render(*split, 156);
  const auto s3 = Render(*split, 256);
  s.insert(s.end(), s2.begin(), s2.end());
  std::vector<double> w = w1;
  w.insert(w.end(), w2.begin(), w2.end());
  s.insert(s.end(), s3.begin(), s3.end());
  EXPECT_GT(Energy(w2), 0.0);
  EXPECT_EQ(FirstDifference(w, s), -1);
}

// A message past the block waits in the queue and lands at its offset minus the block length.
TEST(AudioDriver, MessagePastTheBlockPlaysInTheNextBlock) {
  PlugPtr early = MakePlug();
  PlugPtr late = MakePlug();
  Send(*early, {Msg(300, 0x90, 64, 100)});
  const auto e1 = Render(*early, 256);
  EXPECT_EQ(early->MidiQueue.Size(), 1);
  EXPECT_EQ(early->MidiQueue.Front().offset, 44);
  const auto e2 = Render(*early, 256);
  const auto l1 = Render(*late, 256);
  Send(*late, {Msg(44, 0x90, 64, 100)});
  const auto l2 = Render(*late, 256);
  EXPECT_EQ(FirstDifference(e1, l1), -1);
  EXPECT_EQ(FirstDifference(e2, l2), -1);
  EXPECT_GT(Energy(e2), 0.0);
  EXPECT_TRUE(early->MidiQueue.Empty());
}

// Two messages at one offset apply in the order they were queued.
TEST(AudioDriver, MessagesAtOneOffsetApplyInQueueOrder) {
  PlugPtr onThenOff = MakePlug();
  PlugPtr offThenOn = MakePlug();
  Send(*onThenOff, {Msg(10, 0x90, 60, 100), Msg(10, 0x80, 60, 0)});
  Send(*offThenOn, {Msg(10, 0x80, 60, 0), Msg(10, 0x90, 60, 100)});
  Render(*onThenOff, 256);
  Render(*offThenOn, 256);
  uint32_t held[4];
  ostrel::HeldKeyMask(onThenOff->Engine, held);
  EXPECT_EQ(held[1], 0u);
  ostrel::HeldKeyMask(offThenOn->Engine, held);
  EXPECT_EQ(held[1], 1u << (60 - 32));
}

struct ControllerCase {
  int status, d1, d2;
  double bend, wheel;
  bool pedal;
};

// Pitch-bend, wheel and pedal data reach the engine with the driver's arithmetic; the channel
// nibble is ignored.
TEST(AudioDriver, ControllerDataBecomesEngineValues) {
  const ControllerCase cases[] = {
      {0xE0, 0, 0, -1.0, 0.0, false},
      {0xE0, 0, 64, 0.0, 0.0, false},
      {0xE5, 127, 127, 8191.0 / 8192.0, 0.0, false},
      {0xB0, 1, 127, 0.0, 1.0, false},
      {0xB3, 1, 64, 0.0, 64.0 / 127.0, false},
      {0xB0, 64, 63, 0.0, 0.0, false},
      {0xB0, 64, 64, 0.0, 0.0, true},
      {0xBF, 64, 127, 0.0, 0.0, true},
      {0xB0, 7, 127, 0.0, 0.0, false},  // other controllers change nothing
  };
  for (const auto& c : cases) {
    PlugPtr plug = MakePlug();
    Send(*plug, {Msg(5, c.status, c.d1, c.d2)});
    Render(*plug, 64);
    EXPECT_EQ(plug->Engine.pitchBend, c.bend) << c.status << " " << c.d1 << " " << c.d2;
    EXPECT_EQ(plug->Engine.modWheel, c.wheel) << c.status << " " << c.d1 << " " << c.d2;
    EXPECT_EQ(plug->Engine.sustainPedal, c.pedal) << c.status << " " << c.d1 << " " << c.d2;
  }
}

// Controllers 120 and 123 release every held key.
TEST(AudioDriver, AllNotesOffControllersClearTheHeldKeys) {
  for (int controller : {120, 123}) {
    PlugPtr plug = MakePlug();
    Send(*plug, {Msg(0, 0x90, 60, 100), Msg(0, 0x90, 72, 100), Msg(20, 0xB0, controller, 0)});
    Render(*plug, 64);
    EXPECT_EQ(plug->Engine.keyCount, 0) << controller;
  }
}

// Pressure, program change and system messages never enter the queue; the four kinds the
// engine plays do, on any channel.
TEST(AudioDriver, OnlyNotesControllersAndBendAreQueued) {
  PlugPtr plug = MakePlug();
  for (int status : {0xA0, 0xD0, 0xD7, 0xC0, 0xF0, 0xF8, 0xFF})
    Send(*plug, {Msg(0, status, 60, 100)});
  EXPECT_TRUE(plug->MidiQueue.Empty());
  const auto silent = Render(*plug, 256);
  EXPECT_EQ(Energy(silent), 0.0);
  for (int status : {0x80, 0x9F, 0xB4, 0xEA}) Send(*plug, {Msg(0, status, 60, 100)});
  EXPECT_EQ(plug->MidiQueue.Size(), 4);
}

// Before the first reset every block is zeros in the rendered channel, MIDI or not, and the
// CPU load is still measured; an empty block measures nothing.
TEST(AudioDriver, BlockBeforeResetIsSilentAndMeasured) {
  PlugPtr plug = MakePlug(48000.0, 512, false);
  Send(*plug, {Msg(0, 0x90, 60, 100)});
  std::vector<double> left(256, 0.5), right(256, 0.5);
  double* outs[2] = {left.data(), right.data()};
  ostrel::DriverProcessBlock(*plug, outs, 256);
  for (double s : left) ASSERT_EQ(s, 0.0);
  for (double s : right) ASSERT_EQ(s, 0.5) << "one channel rendered, the other left alone";
  EXPECT_GT(plug->Cpu.load.load, 0.0);
  EXPECT_GT(plug->Cpu.load.percent, 0.0f);
  const double before = plug->Cpu.load.load;
  ostrel::DriverProcessBlock(*plug, outs, 0);
  EXPECT_EQ(plug->Cpu.load.load, before);
}

// The engine keeps nothing sized by the host block: a host block of 32 (raised to 64) or 512
// renders the same samples.
TEST(AudioDriver, HostBlockSizeDoesNotChangeTheSound) {
  std::vector<double> reference;
  for (int block : {32, 64, 512}) {
    PlugPtr plug = MakePlug(48000.0, block);
    EXPECT_GE(plug->MidiQueue.Capacity(), 64);
    Send(*plug, {Msg(0, 0x90, 57, 110), Msg(20, 0x90, 69, 90), Msg(40, 0x80, 57, 0)});
    const auto out = Render(*plug, 64);
    if (reference.empty()) reference = out;
    EXPECT_EQ(FirstDifference(out, reference), -1) << block;
  }
}

// A second reset re-prepares the engine: held keys, voices and queued messages are gone.
TEST(AudioDriver, ResetClearsKeysVoicesAndQueue) {
  PlugPtr plug = MakePlug();
  Send(*plug, {Msg(0, 0x90, 60, 100), Msg(700, 0x90, 62, 100)});
  Render(*plug, 256);
  ostrel::DriverResetForPlayback(*plug);
  EXPECT_TRUE(plug->MidiQueue.Empty());
  EXPECT_EQ(plug->Engine.keyCount, 0);
  EXPECT_EQ(ostrel::CountSoundingVoices(plug->Engine), 0);
}

// Offline rendering and the high-quality setting each select high quality (8 times at
// 48 kHz); real-time rendering with the setting off runs at 4 times.
TEST(AudioDriver, OfflineRenderingOrTheSettingSelectsHighQuality) {
  const struct {
    int32_t mode;
    bool setting;
    int factor;
  } cases[] = {{Steinberg::Vst::kRealtime, false, 4},
               {Steinberg::Vst::kRealtime, true, 8},
               {Steinberg::Vst::kOffline, false, 8},
               {Steinberg::Vst::kPrefetch, false, 4}};
  const bool saved = ostrel::HighQualityOversampling.load();
  for (const auto& c : cases) {
    ostrel::HighQualityOversampling.store(c.setting);
    PlugPtr plug = MakePlug(48000.0, 512, true, c.mode);
    Render(*plug, 64);
    EXPECT_EQ(plug->Engine.oversamplingFactor, c.factor) << c.mode << " " << c.setting;
    // The setting is read every block.
    ostrel::HighQualityOversampling.store(!c.setting);
    Render(*plug, 64);
    EXPECT_EQ(plug->Engine.oversamplingFactor,
              c.mode == Steinberg::Vst::kOffline || !c.setting ? 8 : 4);
  }
  ostrel::HighQualityOversampling.store(saved);
}

// The published snapshot after a block with a note held: its fields come from that block,
// the sequence is even, and the scope holds the rendered mix.
TEST(AudioDriver, SnapshotAndScopeDescribeTheLastBlock) {
  PlugPtr plug = MakePlug(44100.0);
  Send(*plug, {Msg(0, 0x90, 60, 100), Msg(0, 0x90, 100, 100)});
  std::vector<double> out;
  for (int b = 0; b < 8; ++b) {
    const auto block = Render(*plug, 512);
    out.insert(out.end(), block.begin(), block.end());
  }
  EXPECT_EQ(plug->MeterSequence.load(), 16u);
  ostrel::MeterSnapshot snap;
  ASSERT_TRUE(ostrel::CopyMeterSnapshot(*plug, snap));
  EXPECT_EQ(snap.heldKeys[0], 0u);
  EXPECT_EQ(snap.heldKeys[1], 1u << (60 - 32));
  EXPECT_EQ(snap.heldKeys[2], 0u);
  EXPECT_EQ(snap.heldKeys[3], 1u << (100 - 96));
  EXPECT_GE(snap.voicesSounding, 1.0f);
  EXPECT_EQ(snap.sampleRate, 44100.0f);
  EXPECT_EQ(snap.powerOff, 0);
  EXPECT_EQ(snap.reserved0, 0);
  EXPECT_EQ(snap.reserved14, 0);
  float peak = 0.0f;
  for (size_t i = out.size() - 512; i < out.size(); ++i)
    peak = std::max(peak, std::fabs(static_cast<float>(out[i])));
  EXPECT_EQ(snap.blockPeak, peak);
  EXPECT_GT(snap.peakHoldDb, -120.0f);
  EXPECT_GT(snap.rmsDb, -120.0f);
  EXPECT_GE(snap.crest, 0.0f);
  EXPECT_NEAR(snap.crest, snap.peakHoldDb - snap.rmsDb, 1e-4);
  EXPECT_GT(snap.cpuLoad, 0.0f);
  EXPECT_EQ(plug->Scope.writePosition, 8u * 512u);
  for (uint32_t i = 0; i < 4096; ++i)
    ASSERT_EQ(plug->Scope.samples[i], static_cast<float>(out[i])) << i;
}

// While the writer is mid-snapshot (odd count) or wrote between the reader's two looks, the
// reader keeps what it had.
TEST(AudioDriver, SnapshotReaderRejectsAnOddOrMovedSequence) {
  PlugPtr plug = MakePlug();
  Send(*plug, {Msg(0, 0x90, 60, 100)});
  Render(*plug, 64);
  ostrel::MeterSnapshot snap;
  snap.sampleRate = 1.0f;
  plug->MeterSequence.fetch_add(1);
  EXPECT_FALSE(ostrel::CopyMeterSnapshot(*plug, snap));
  EXPECT_EQ(snap.sampleRate, 1.0f);
  plug->MeterSequence.fetch_add(1);
  EXPECT_TRUE(ostrel::CopyMeterSnapshot(*plug, snap));
  EXPECT_EQ(snap.sampleRate, 48000.0f);
}

// Silence reads as the meters' floor.
TEST(AudioDriver, SilentBlocksPublishTheFloor) {
  PlugPtr plug = MakePlug();
  Render(*plug, 4800);
  ostrel::MeterSnapshot snap;
  ASSERT_TRUE(ostrel::CopyMeterSnapshot(*plug, snap));
  EXPECT_EQ(snap.blockPeak, 0.0f);
  EXPECT_EQ(snap.voicesSounding, 0.0f);
  EXPECT_EQ(snap.rmsDb, -120.0f);
  EXPECT_EQ(snap.peakHoldDb, -120.0f);
  EXPECT_EQ(snap.shortTermLufs, -120.0f);
  EXPECT_EQ(snap.crest, 0.0f);
}

}  // namespace
