// The audio-processor side of a plug-in: the hooks it overrides and what it may ask of the host.
#pragma once

#include <atomic>

#include "platform/plug/midi_message.h"

namespace iplug {

class IPlugProcessor {
 public:
  IPlugProcessor() = default;
  IPlugProcessor(const IPlugProcessor&) = delete;
  IPlugProcessor& operator=(const IPlugProcessor&) = delete;
  virtual ~IPlugProcessor() = default;

  // [audio-thread] no lock, no allocation. `outputs` holds two valid channels of nFrames 64-bit
  // samples (our own scratch where the host connected none); `inputs` holds no channels.
  virtual void ProcessBlock(double** inputs, double** outputs, int nFrames);
  // [audio-thread] one message of the current block, before ProcessBlock.
  virtual void AcceptMidiMessage(const IMidiMsg& msg);
  // The host prepared processing (rate and block size are set). [not-processing]
  virtual void ResetForPlayback() {}
  // Whether the plug-in renders at this rate; the host's set-up is refused otherwise.
  // [not-processing]
  virtual bool AcceptsSampleRate(double /*sampleRate*/) const { return true; }

  double SampleRate() const { return sampleRate_; }
  int BlockSize() const { return blockSize_; }
  // True while the host renders faster than real time (export). [audio-thread], or [ui-thread]
  // after setupProcessing.
  bool IsRenderingOffline() const { return renderingOffline_; }
  // Output channels the host connected in the current block. [audio-thread]
  int NOutChansConnected() const { return outChansConnected_; }
  bool IsOutChannelConnected(int channel) const {
    return channel >= 0 && channel < outChansConnected_;
  }
  bool IsBypassed() const { return bypassed_.load(std::memory_order_relaxed); }
  int GetLatency() const { return latency_; }
  // Changes the reported latency; the host is asked to restart when it changed.
  void SetLatency(int samples);

 protected:
  // The host's restart request for a latency change.
  virtual void RequestLatencyRestart() {}

  // [not-processing] written by setupProcessing; the audio thread reads them.
  double sampleRate_ = 44100.0;
  int blockSize_ = 512;
  // [not-processing] setupProcessing, and [audio-thread] every process().
  bool renderingOffline_ = false;
  int outChansConnected_ = 0;  // [audio-thread] every process()
  // [any-thread] the audio thread from the host's changes, the UI thread from a restored state.
  std::atomic<bool> bypassed_{false};
  int latency_ = 0;  // [not-processing] set from ResetForPlayback; getLatencySamples reads it
};

}  // namespace iplug
