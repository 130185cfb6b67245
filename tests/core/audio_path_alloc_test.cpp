// The audio path allocates nothing: every operator new in this program is counted while a
// block is processed, through the host's process() and through the driver.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/audio_driver.h"
#include "core/ostrel.h"
#include "core/params.h"
#include "platform/plug/controller_midi.h"
#include "platform/plug/editor_delegate.h"
#include "tools/host/host_objects.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

// Kept out of line so the compiler never pairs an inlined free with a new it cannot see.
__attribute__((noinline)) void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
  std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// What the on-screen keyboard sends when the mouse slides onto `note` (-1: off the keys): the new
// key starts, then the one it left (when any) stops. UI side, through the plug-in's queue to the
// next block.
void SlideKeyboardTo(iplug::IEditorDelegate& editor, int note, int left, int velocity) {
  if (note >= 0) {
    ASSERT_TRUE(editor.SendMidiFromEditor(
        {0, 0x90, static_cast<uint8_t>(note), static_cast<uint8_t>(velocity)}));
  }
  if (left >= 0) {
    ASSERT_TRUE(editor.SendMidiFromEditor({0, 0x80, static_cast<uint8_t>(left), 0}));
  }
}

bool KeyHeld(const ostrel::MeterSnapshot& snap, int note) {
  return ((snap.heldKeys[note / 32] >> (note % 32)) & 1u) != 0;
}

// The host's path into the audio thread: process() with automation of every parameter and the
// host-side controllers, note events and the editor's MIDI, on 64-bit and 32-bit buffers.
TEST(AudioPath, ProcessWithAutomationAndNotesAllocatesNothing) {
  // Positive control: the counter sees an allocation made while it counts.
  counting = true;
  ::operator delete(::operator new(16));  // a call, which the compiler may not leave out
  counting = false;
  ASSERT_EQ(allocations.exchange(0), 1) << "the counter is blind";

  ostrel::Ostrel* plug = new ostrel::Ostrel();
  IComponent* component = plug;
  IAudioProcessor* processor = plug;
  IEditController* controller = plug;
  iplug::IEditorDelegate& editor = *plug;
  ASSERT_EQ(component->initialize(nullptr), kResultOk);
  constexpr int kBlock = 256;
  std::vector<ParamID> ids;
  for (int32 i = 0; i < controller->getParameterCount(); ++i) {
    ParameterInfo info{};
    if (controller->getParameterInfo(i, info) == kResultOk) ids.push_back(info.id);
  }
  ASSERT_GT(ids.size(), static_cast<size_t>(ostrel::ParamCount));

  for (const int32 size : {kSample64, kSample32}) {
    ProcessSetup setup{kRealtime, size, kBlock, 48000.0};
    ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
    ASSERT_EQ(component->setActive(1), kResultOk);
    processor->setProcessing(1);
    std::vector<double> d[2] = {std::vector<double>(kBlock), std::vector<double>(kBlock)};
    std::vector<float> f[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
    double* d64[2] = {d[0].data(), d[1].data()};
    float* f32[2] = {f[0].data(), f[1].data()};
    AudioBusBuffers out;
    out.numChannels = 2;
    if (size == kSample64)
      out.channelBuffers64 = d64;
    else
      out.channelBuffers32 = f32;
    ostrel::host::ParameterChanges changes;
    ostrel::host::EventList events;
    ProcessData data;
    data.processMode = kRealtime;
    data.symbolicSampleSize = size;
    data.numSamples = kBlock;
    data.numOutputs = 1;
    data.outputs = &out;
    data.inputParameterChanges = &changes;
    data.inputEvents = &events;

    // The editor's keys lie above the host's notes (48..71), so each can be told apart.
    int editorKey = -1;
    for (int block = 0; block < 60; ++block) {
      // Filled before the block: the host's own objects allocate here, never inside process().
      changes.Clear();
      events.Clear();
      const int key = 76 + (block * 5) % 12;
      SlideKeyboardTo(editor, key, editorKey, 40 + block % 88);
      editorKey = key;
      for (size_t k = 0; k < ids.size(); ++k) {
        if ((k + static_cast<size_t>(block)) % 3 != 0 || ids[k] == ostrel::kPowerOff) continue;
        const double value =
            static_cast<double>((block * 37 + static_cast<int>(k) * 11) % 101) / 100.0;
        changes.Add(ids[k], static_cast<int>(k * 7) % kBlock, value);
        changes.Add(ids[k], kBlock - 1, 1.0 - value);
      }
      for (int k = 0; k < 4; ++k) {
        Event e = k % 2 == 0 ? ostrel::host::MakeNoteOn((block * 37 + k * 31) % kBlock,
                                                        48 + (block + k) % 24, 0.8f)
                             : ostrel::host::MakeNoteOff((block * 41 + k * 13) % kBlock,
                                                         48 + (block + k - 1) % 24);
        events.addEvent(e);
      }
      counting = true;
      const tresult result = processor->process(data);
      counting = false;
      ASSERT_EQ(result, kResultOk);
    }
    // The editor's notes reach the engine: with automation and host notes gone, the bypass off
    // and the damper pedal up, the key the editor slides onto is held after the block and the one
    // it left is not.
    changes.Clear();
    events.Clear();
    changes.Add(iplug::kBypassParamId, 0, 0.0);
    for (int channel = 0; channel < 16; ++channel)
      changes.Add(iplug::ControllerParamId(channel, 64), 0, 0.0);
    for (const int key : {86, 88}) {
      const int left = editorKey;
      SlideKeyboardTo(editor, key, left, 100);
      editorKey = key;
      counting = true;
      ASSERT_EQ(processor->process(data), kResultOk);
      counting = false;
      changes.Clear();
      ostrel::MeterSnapshot held;
      ASSERT_TRUE(ostrel::CopyMeterSnapshot(*plug, held));
      EXPECT_TRUE(KeyHeld(held, key)) << "the editor's note on was heard";
      EXPECT_FALSE(KeyHeld(held, left)) << "the editor's note off was heard";
    }
    EXPECT_EQ(allocations.load(), 0) << (size == kSample64 ? "64-bit" : "32-bit");
    SlideKeyboardTo(editor, -1, editorKey, 0);
    processor->setProcessing(0);
    component->setActive(0);
  }
  ostrel::MeterSnapshot snap;
  EXPECT_TRUE(ostrel::CopyMeterSnapshot(*plug, snap));
  EXPECT_GT(snap.blockPeak, 0.0f) << "the blocks played";
  component->terminate();
  plug->release();
}

TEST(AudioPath, RenderingAndMidiAllocateNothing) {
  ostrel::Ostrel* plug = new ostrel::Ostrel();
  Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample64, 256,
                                     48000.0};
  ASSERT_EQ(static_cast<Steinberg::Vst::IAudioProcessor*>(plug)->setupProcessing(setup),
            Steinberg::kResultOk);
  ostrel::DriverResetForPlayback(*plug);
  std::vector<double> left(256), right(256);
  double* outs[2] = {left.data(), right.data()};

  counting = true;
  for (int block = 0; block < 40; ++block) {
    for (int k = 0; k < 8; ++k) {
      iplug::IMidiMsg m;
      m.offset = (block * 37 + k * 31) % 300;  // some land in the next block
      m.status = static_cast<uint8_t>(k % 2 == 0 ? 0x90 : 0x80);
      m.data1 = static_cast<uint8_t>(48 + (block + k) % 24);
      m.data2 = 100;
      ostrel::DriverAcceptMidiMessage(*plug, m);
    }
    iplug::IMidiMsg bend;
    bend.status = 0xE0;
    bend.data1 = static_cast<uint8_t>(block * 3 % 128);
    bend.data2 = static_cast<uint8_t>(block * 5 % 128);
    ostrel::DriverAcceptMidiMessage(*plug, bend);
    ostrel::DriverProcessBlock(*plug, outs, 256);
  }
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  ostrel::MeterSnapshot snap;
  EXPECT_TRUE(ostrel::CopyMeterSnapshot(*plug, snap));
  EXPECT_GT(snap.blockPeak, 0.0f) << "the blocks played";
  plug->release();
}

}  // namespace
