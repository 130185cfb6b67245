// Playing a built instance through its VST 3 process: notes and parameter points at absolute
// frames, rendered in host blocks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tools/host/plugin_host.h"

namespace ostrel::test {

// Something the host sends at an absolute frame.
struct Cue {
  enum Kind { On, Off, Param } kind;
  int frame;
  int pitch = 0;
  Steinberg::Vst::ParamID id = 0;
  double value = 0.0;
};
inline Cue NoteOn(int frame, int pitch) {
  return {Cue::On, frame, pitch};
}
inline Cue NoteOff(int frame, int pitch) {
  return {Cue::Off, frame, pitch};
}
inline Cue Change(int frame, Steinberg::Vst::ParamID id, double value) {
  return {Cue::Param, frame, 0, id, value};
}

struct Take {
  std::vector<double> left, right;
};

// Renders `frames` in host blocks, each cue in the block it falls in at its offset.
inline Take Play(host::HostInstance& inst, int frames, const std::vector<Cue>& cues,
                 int connected = 2) {
  Take take;
  take.left.resize(static_cast<size_t>(frames));
  take.right.resize(static_cast<size_t>(frames));
  for (int pos = 0; pos < frames; pos += inst.MaxBlock()) {
    const int n = std::min(inst.MaxBlock(), frames - pos);
    for (const Cue& c : cues) {
      if (c.frame < pos || c.frame >= pos + n) continue;
      const int offset = c.frame - pos;
      if (c.kind == Cue::On) {
        Steinberg::Vst::Event e = ostrel::host::MakeNoteOn(offset, c.pitch, 0.8f);
        inst.NextEvents().addEvent(e);
      } else if (c.kind == Cue::Off) {
        Steinberg::Vst::Event e = ostrel::host::MakeNoteOff(offset, c.pitch);
        inst.NextEvents().addEvent(e);
      } else {
        inst.NextChanges().Add(c.id, offset, c.value);
      }
    }
    EXPECT_EQ(inst.Process(n, take.left.data() + pos, take.right.data() + pos, connected),
              Steinberg::kResultOk);
  }
  return take;
}

}  // namespace ostrel::test
