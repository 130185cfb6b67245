// The audio path allocates nothing: every operator new in this program is counted while a
// block is rendered.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/audio_driver.h"
#include "core/ostrel.h"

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
