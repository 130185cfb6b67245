// A small plug-in on the framework for tests: three parameters, records what reaches its hooks
// and renders constant levels so the processing paths can be measured.
#pragma once

#include <vector>

#include "platform/plug/plug_vst3.h"

namespace testplug {

inline iplug::Config TestConfig() {
  iplug::Config c;
  c.nParams = 3;
  c.pluginName = "Test";
  c.plugType = iplug::EPlugType::Instrument;
  c.plugDoesMidiIn = true;
  return c;
}

class TestPlug final : public iplug::IPlugVST3 {
 public:
  TestPlug() : iplug::IPlugVST3(TestConfig()) {
    GetParam(0)->InitParamFull("Level", 0.5, 0.0, 1.0, 0.001, "", iplug::ParamKind::Double, false);
    GetParam(1)->InitParamEnumLabels("Wave", 0, {"Tri", "Saw", "Square"});
    GetParam(2)->InitParamFull("Tune", 0.0, -2.0, 2.0, 1.0, "st", iplug::ParamKind::Int, true);
  }

  // Audio thread.
  void ProcessBlock(double**, double** outputs, int nFrames) override {
    ++blocks;
    frames += nFrames;
    levelSeen = GetParam(0)->Value();
    connectedSeen = NOutChansConnected();
    // Like a real synth: mono into channel 0 unless two channels are connected.
    for (int i = 0; i < nFrames; ++i) outputs[0][i] = 0.25;
    if (connectedSeen >= 2)
      for (int i = 0; i < nFrames; ++i) outputs[1][i] = -0.5;
  }
  void AcceptMidiMessage(const iplug::IMidiMsg& msg) override { midi.push_back(msg); }
  void ResetForPlayback() override { ++resets; }
  void TickIdle() override { ++ticks; }
  bool WriteState(iplug::IByteChunk& chunk) override {
    chunk.Put(GetParam(0)->Value());
    return true;
  }
  int64_t ReadState(const iplug::IByteChunk& chunk, int64_t start) override {
    double v = 0;
    if (!chunk.Get(start, v)) return chunk.Size();
    GetParam(0)->SetParamValue(v);
    return start + 8;
  }

  int blocks = 0;
  int frames = 0;
  int resets = 0;
  int ticks = 0;
  int connectedSeen = -1;
  double levelSeen = -1;
  std::vector<iplug::IMidiMsg> midi;
};

}  // namespace testplug
