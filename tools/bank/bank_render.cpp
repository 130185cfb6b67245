// Renders factory records to WAV for listening, each with a phrase that fits its sound, and
// prints the measured level of every render.
//
//   bank_render --out DIR [--low FILE] [INDEX...]     (no index: every record)
//
// Phrases: ChoosePhrase of bank_sound.h (the ones bank_measure plays through the bundle).
// Prints "index<TAB>phrase<TAB>peak dB<TAB>RMS dB<TAB>name"; files are DIR/NNN-name.wav.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/denormals.h"
#include "engine/key_assign.h"
#include "engine/render.h"
#include "engine/synth_engine.h"
#include "generator/audition.h"
#include "presets/factory_presets.h"
#include "tools/bank/bank_sound.h"
#include "tools/bank/bank_tool_support.h"
#include "tools/host/plugin_host.h"

namespace {

// Turns each chosen record into a patch and a phrase, plays that phrase on a fresh engine, without
// the bundle, and then measures and writes the float buffers it gets back. This rate places the
// notes, sets up the engine and is passed to the WAV writer, so all three have to agree or a
// file's pitch and timing shift. Only the count of failed writes carries over from one record to
// the next.
constexpr double kRate = 48000.0;

using ostrel::bank::ChoosePhrase;
using ostrel::bank::NoteEvent;
using ostrel::bank::Phrase;

// Renders the phrase with note events at their exact samples.
void RenderPhrase(const ostrel::Patch& patch, const Phrase& phrase, std::vector<float>& left,
                  std::vector<float>& right) {
  ostrel::ScopedDenormalsOff denormals;
  ostrel::SynthEngine engine;
  engine.highQuality = false;
  ostrel::Prepare(engine, kRate, 512);
  ostrel::ApplyPatch(engine, patch);
  ostrel::ResetEngine(engine);
  struct Event {
    int64_t sample;
    bool on;
    int32_t key;
  };
  std::vector<Event> events;
  for (const NoteEvent& n : phrase.notes) {
    events.push_back({static_cast<int64_t>(n.onSeconds * kRate), true, n.key});
    events.push_back({static_cast<int64_t>(n.offSeconds * kRate), false, n.key});
  }
  // Stable, so events on the same sample keep the order they were pushed in: a chord's four
  // note-ons reach the engine in the phrase's own key order.
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.sample < b.sample; });
  const int64_t length = static_cast<int64_t>(phrase.seconds * kRate);
  left.assign(static_cast<size_t>(length), 0.0f);
  right.assign(static_cast<size_t>(length), 0.0f);
  // Sized to the 512 given to Prepare and to the cap on each block below; change all three
  // together.
  double l[512];
  double r[512];
  double* outputs[2] = {l, r};
  size_t next = 0;
  for (int64_t pos = 0; pos < length;) {
    // Takes every event due at this position before rendering, so a whole chord starts on one
    // sample. What remains lies later than pos, which keeps the next block at least one sample
    // long.
    while (next < events.size() && events[next].sample <= pos) {
      if (events[next].on) {
        ostrel::NoteOn(engine, events[next].key, 100);
      } else {
        ostrel::NoteOff(engine, events[next].key);
      }
      ++next;
    }
    int64_t end = std::min(length, pos + 512);
    // Cuts the block short at the next event, so that event falls on a block start. A hit released
    // at 0.12 s is sample 5760: the block from 5632 shrinks to 128 samples.
    if (next < events.size()) end = std::min(end, events[next].sample);
    const int32_t n = static_cast<int32_t>(end - pos);
    ostrel::RenderBlock(engine, outputs, 2, n);
    for (int32_t i = 0; i < n; ++i) {
      left[static_cast<size_t>(pos + i)] = static_cast<float>(l[i]);
      right[static_cast<size_t>(pos + i)] = static_cast<float>(r[i]);
    }
    pos = end;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir;
  std::string lowPath = ostrel::bank::DefaultLowRegisterPath();
  std::vector<int> indices;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      outDir = argv[++i];
    } else if (arg == "--low" && i + 1 < argc) {
      lowPath = argv[++i];
    } else {
      indices.push_back(std::atoi(arg.c_str()));
    }
  }
  bool lowOk = false;
  const std::set<std::string> low = ostrel::bank::ReadLowRegister(lowPath, lowOk);
  // An unreadable low-register list also stops the run, since the choice of phrase depends on it.
  if (outDir.empty() || !lowOk) {
    std::fprintf(stderr, "usage: bank_render --out DIR [--low FILE] [INDEX...]\n");
    return 2;
  }
  int count = 0;
  const ostrel::FactoryPreset* bank = ostrel::FactoryPresets(count);
  if (indices.empty())
    for (int i = 0; i < count; ++i) indices.push_back(i);
  int failed = 0;
  for (int index : indices) {
    if (index < 0 || index >= count) continue;
    const ostrel::FactoryPreset& preset = bank[index];
    const ostrel::Patch patch = ostrel::FactoryPresetPatch(preset);
    const Phrase phrase = ChoosePhrase(patch, low.count(preset.name) > 0);
    std::vector<float> left;
    std::vector<float> right;
    RenderPhrase(patch, phrase, left, right);
    double peak = 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < left.size(); ++i) {
      peak = std::max({peak, std::fabs(double{left[i]}), std::fabs(double{right[i]})});
      sum += double{left[i]} * left[i] + double{right[i]} * right[i];
    }
    const double peakDb = 20.0 * std::log10(std::max(peak, 1e-12));
    // The sum covers both channels, hence twice the length. The floors, 1e-12 for amplitude and
    // 1e-24 for power, both print silence as -240 dB.
    const double rmsDb = 10.0 * std::log10(std::max(sum / (2.0 * left.size()), 1e-24));
    const std::string path = outDir + "/" + ostrel::bank::RecordFileName(index, preset.name);
    if (!ostrel::host::WriteWavFloat(path, left, right, static_cast<int>(kRate))) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      // A failed write doesn't end the run: the levels are still printed, later records still
      // render, and the exit code becomes 1.
      ++failed;
    }
    std::printf("%d\t%s\t%.1f\t%.1f\t%s\n", index, phrase.kind, peakDb, rmsDb, preset.name);
  }
  return failed ? 1 : 0;
}
