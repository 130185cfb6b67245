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

  // Audio thread: no lock, no allocation. `outputs` holds two valid channels of nFrames 64-bit
  // samples (our own scratch where the host connected none); `inputs` holds no channels.
  virtual void ProcessBlock(double** inputs, double** outputs, int nFrames);
  // Audio thread: one message of the current block, before ProcessBlock.
  virtual void AcceptMidiMessage(const IMidiMsg& msg);
  // The host prepared processing (rate and block size are set). Its main thread, or the audio
  // thread while not processing.
  virtual void ResetForPlayback() {}
  // Whether the plug-in renders at this rate; the host's set-up is refused otherwise.
  virtual bool AcceptsSampleRate(double /*sampleRate*/) const { return true; }

  double SampleRate() const { return sampleRate_; }
  int BlockSize() const { return blockSize_; }
  // True while the host renders faster than real time (export). Audio thread, or the main thread
  // after setupProcessing.
  bool IsRenderingOffline() const { return renderingOffline_; }
  // Output channels the host connected in the current block (audio thread).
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

  double sampleRate_ = 44100.0;
  int blockSize_ = 512;
  bool renderingOffline_ = false;  // setupProcessing (main thread) and every process() (audio)
  int outChansConnected_ = 0;
  std::atomic<bool> bypassed_{false};  // audio thread from the host's changes, UI thread from state
  int latency_ = 0;
};

}  // namespace iplug
