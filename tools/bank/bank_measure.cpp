// Plays factory records through the built bundle and prints what a listener would check.
//
//   bank_measure [--bundle PATH] [--out DIR] [--low] [--key K] [--try PARAM VALUE]...
//                INDEX...
//   bank_measure [--bundle PATH] --pair A B
//
// Per record: "index<TAB>phrase<TAB>share above 2 kHz<TAB>onsets<TAB>swing dB<TAB>loudest
// partial<TAB>lowest strong partial<TAB>name", the phrase being ChoosePhrase's; the partials are
// of one key held 2.5 s (K, or 48 in the low register, else 60), in semitones from the key's
// nearest octave, the swing is the level's between 0.6 and 2.4 s of that held key. --low plays
// every record in the low register; --try sets parameter PARAM (its ParamIndex) to VALUE in each
// record first, to tune a design without rebuilding the bank. --out writes the phrase as
// DIR/NNN-name.wav. --pair prints the two records' parameter distance and the RMS difference
// of their third-octave spectra on the first one's phrase.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "presets/factory_presets.h"
#include "tools/bank/bank_sound.h"
#include "tools/bank/bank_tool_support.h"
#include "tools/host/plugin_host.h"

namespace {

std::vector<float> ToFloat(const std::vector<double>& x) {
  return {x.begin(), x.end()};
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ostrel::bank;
  std::string bundle = OSTREL_BANK_BUNDLE;
  std::string outDir;
  std::vector<int> indices;
  bool pair = false;
  bool forceLow = false;
  int32_t heldKey = -1;
  std::vector<ostrel::FactoryPresetValue> tries;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--bundle" && i + 1 < argc) {
      bundle = argv[++i];
    } else if (arg == "--out" && i + 1 < argc) {
      outDir = argv[++i];
    } else if (arg == "--try" && i + 2 < argc) {
      tries.push_back({std::atoi(argv[i + 1]), std::atof(argv[i + 2])});
      i += 2;
    } else if (arg == "--key" && i + 1 < argc) {
      heldKey = std::atoi(argv[++i]);
    } else if (arg == "--low") {
      forceLow = true;
    } else if (arg == "--pair") {
      pair = true;
    } else {
      indices.push_back(std::atoi(arg.c_str()));
    }
  }
  int count = 0;
  const ostrel::FactoryPreset* bank = ostrel::FactoryPresets(count);
  for (int index : indices) {
    if (index < 0 || index >= count) {
      std::fprintf(stderr, "no record %d\n", index);
      return 2;
    }
  }
  if (indices.empty() || (pair && indices.size() != 2)) {
    std::fprintf(stderr, "usage: bank_measure [--bundle PATH] [--out DIR] INDEX... | --pair A B\n");
    return 2;
  }
  std::string error;
  std::unique_ptr<ostrel::host::HostModule> module = ostrel::host::HostModule::Load(bundle, error);
  if (!module) {
    std::fprintf(stderr, "cannot load %s: %s\n", bundle.c_str(), error.c_str());
    return 1;
  }
  bool lowOk = false;
  const std::set<std::string> low = ReadLowRegister(DefaultLowRegisterPath(), lowOk);
  auto isLow = [&](const ostrel::FactoryPreset& p) { return forceLow || low.count(p.name) > 0; };

  if (pair) {
    const ostrel::FactoryPreset& a = bank[indices[0]];
    const ostrel::FactoryPreset& b = bank[indices[1]];
    const Phrase phrase = ChoosePhrase(ostrel::FactoryPresetPatch(a), isLow(a));
    const Stereo ra = PlayThroughBundle(*module, a, phrase);
    const Stereo rb = PlayThroughBundle(*module, b, phrase);
    std::printf("%d\t%d\tdistance %.3f\tspectra %.2f dB\t%s / %s\n", indices[0], indices[1],
                ParameterDistance(a, b),
                SpectralDifferenceDb(BandShapeDb(ra.Mono()), BandShapeDb(rb.Mono())), a.name,
                b.name);
    return 0;
  }
  int failed = 0;
  for (int index : indices) {
    ostrel::FactoryPreset preset = bank[index];
    for (const ostrel::FactoryPresetValue& t : tries) {
      bool found = false;
      for (ostrel::FactoryPresetValue& v : preset.values)
        if (v.param == t.param) v.value = t.value, found = true;
      if (!found) preset.values.push_back(t);
    }
    const ostrel::Patch patch = ostrel::FactoryPresetPatch(preset);
    const Phrase phrase = ChoosePhrase(patch, isLow(preset));
    const Stereo played = PlayThroughBundle(*module, preset, phrase);
    const std::vector<double> mono = played.Mono();
    const int32_t key = heldKey >= 0 ? heldKey : isLow(preset) ? 48 : 60;
    const Stereo held = PlayThroughBundle(*module, preset, HeldNote(key, 2.5));
    const Partials partials = FindPartials(held.Mono(), 0.8, 0.6 * KeyHz(key - 24));
    std::printf("%d\t%s\t%.3f\t%d\t%.1f\t%+.2f (%.1f Hz)\t%+.2f (%.1f Hz)\t%s\n", index,
                phrase.kind, EnergyShareAbove(mono, 2000.0), OnsetCount(mono),
                LevelSwingDb(held.Mono(), 0.6, 2.4),
                SemitonesFromKeyOctave(partials.loudestHz, key), partials.loudestHz,
                SemitonesFromKeyOctave(partials.lowestHz, key), partials.lowestHz, preset.name);
    if (!outDir.empty()) {
      const std::string path = outDir + "/" + ostrel::bank::RecordFileName(index, preset.name);
      if (!ostrel::host::WriteWavFloat(path, ToFloat(played.left), ToFloat(played.right),
                                       static_cast<int>(kSoundRate))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        ++failed;
      }
    }
  }
  return failed ? 1 : 0;
}
