// Scratch audio for the VST 3 processor side.
#include "platform/plug/single_component.h"

#include <algorithm>
#include <new>

namespace iplug {

// Sizes the two-channel scratch buffer, which starts at 1024 frames and only ever grows.
void IPlugVST3ProcessorBase::ConstructVst3ProcessorBase() {
  PrepareScratch(1024);
}

bool IPlugVST3ProcessorBase::PrepareScratch(int frames) {
  frames = std::clamp(frames, kMinScratchFrames, kMaxScratchFrames);
  if (frames <= scratchFrames_) return true;
  try {
    // Both channels share one vector: 1024 frames take 2048 doubles. If this throws, the old
    // buffer and size stay.
    std::vector<double> grown(static_cast<size_t>(frames) * 2, 0.0);
    scratch_.swap(grown);
  } catch (const std::bad_alloc&) {
    return false;
  }
  scratchFrames_ = frames;
  return true;
}

}  // namespace iplug
