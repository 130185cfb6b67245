// Default processor hooks: silence, MIDI ignored.
#include "platform/plug/plug_processor.h"

#include <algorithm>

namespace iplug {

// Renders two channels of zeros and drops MIDI unless overridden. SetLatency stores the new value
// before it asks for the restart, so a host reading it back at once sees it.
void IPlugProcessor::ProcessBlock(double**, double** outputs, int nFrames) {
  if (outputs == nullptr || nFrames <= 0) return;
  std::fill(outputs[0], outputs[0] + nFrames, 0.0);
  std::fill(outputs[1], outputs[1] + nFrames, 0.0);
}

void IPlugProcessor::AcceptMidiMessage(const IMidiMsg&) {}

void IPlugProcessor::SetLatency(int samples) {
  if (samples < 0) samples = 0;
  if (samples == latency_) return;
  latency_ = samples;
  RequestLatencyRestart();
}

}  // namespace iplug
