// Recomputes every factory record's "Volume" by the level normalisation and lists the records
// whose stored value differs.
//
//   bank_volumes [--low FILE] [--all] [--jobs N] [INDEX...]
//   bank_volumes --full [--low FILE] INDEX...
//   bank_volumes --try PARAM VALUE [--low FILE] INDEX...
//
// Prints "index<TAB>computed<TAB>stored<TAB>name" for each differing record (every record with
// --all); exits 1 when any differs or a record is given up as inaudible. --full prints the
// audition of each record at full "Volume" instead (how far a quiet design is from its target);
// --try sets parameter PARAM (its ParamIndex) to VALUE in each record before measuring, to tune
// a design without rebuilding the bank.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/params.h"
#include "generator/audition.h"
#include "presets/factory_presets.h"
#include "tools/bank/bank_tool_support.h"

namespace {

struct Result {
  double computed = 0.0;
  double stored = -1.0;  // -1: the record sets no "Volume"
  bool audible = false;
};

double StoredVolume(const ostrel::FactoryPreset& preset) {
  for (const ostrel::FactoryPresetValue& pair : preset.values)
    if (pair.param == ostrel::kVolume) return pair.value;
  return -1.0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string lowPath = ostrel::bank::DefaultLowRegisterPath();
  bool all = false;
  bool full = false;
  int tryParam = -1;
  double tryValue = 0.0;
  unsigned jobs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<int> indices;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--low" && i + 1 < argc) {
      lowPath = argv[++i];
    } else if (arg == "--try" && i + 2 < argc) {
      tryParam = std::atoi(argv[++i]);
      tryValue = std::atof(argv[++i]);
    } else if (arg == "--full") {
      full = true;
    } else if (arg == "--all") {
      all = true;
    } else if (arg == "--jobs" && i + 1 < argc) {
      jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    } else {
      indices.push_back(std::atoi(arg.c_str()));
    }
  }
  bool lowOk = false;
  const std::set<std::string> low = ostrel::bank::ReadLowRegister(lowPath, lowOk);
  if (!lowOk) {
    std::fprintf(stderr, "cannot read %s\n", lowPath.c_str());
    return 2;
  }
  int count = 0;
  const ostrel::FactoryPreset* bank = ostrel::FactoryPresets(count);
  // The sound of record index, with the tried value when one is given.
  auto patchOf = [&](int index) {
    ostrel::FactoryPreset preset = bank[index];
    if (tryParam >= 0 && tryParam < ostrel::SoundParamCount) {
      std::erase_if(preset.values, [&](const auto& pair) { return pair.param == tryParam; });
      preset.values.push_back({tryParam, tryValue});
    }
    return ostrel::FactoryPresetPatch(preset);
  };
  if (indices.empty())
    for (int i = 1; i < count; ++i) indices.push_back(i);  // "Init" sets no level
  if (full) {
    for (int index : indices) {
      if (index < 0 || index >= count) continue;
      ostrel::Patch patch = patchOf(index);
      patch.volume = 1.0;
      const bool lowRegister = low.count(bank[index].name) > 0;
      const ostrel::AuditionLevels levels = ostrel::AuditionPatch(patch, lowRegister, false);
      std::printf("%d\t%s\tpeak %.1f dB\tRMS %.1f dB\t%s\n", index,
                  ostrel::IsPercussive(patch) ? "percussive" : "sustained", levels.peakDb,
                  levels.rmsDb, bank[index].name);
    }
    return 0;
  }

  std::vector<Result> results(indices.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next.fetch_add(1)) < indices.size();) {
      const int index = indices[k];
      if (index < 0 || index >= count) continue;
      ostrel::Patch patch = patchOf(index);
      results[k].audible = ostrel::NormalizePatchLevel(patch, low.count(bank[index].name) > 0);
      results[k].computed = patch.volume;
      results[k].stored = StoredVolume(bank[index]);
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < jobs; ++t) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();

  int differing = 0;
  for (size_t k = 0; k < indices.size(); ++k) {
    const int index = indices[k];
    if (index < 0 || index >= count) continue;
    const Result& r = results[k];
    const bool same = r.audible && std::fabs(r.computed - r.stored) < 1e-9;
    if (!same) ++differing;
    if (!same || all)
      std::printf("%d\t%.3f\t%.3f\t%s%s\n", index, r.computed, r.stored, bank[index].name,
                  r.audible ? "" : "\t(inaudible)");
  }
  std::fflush(stdout);
  std::fprintf(stderr, "%d of %zu records differ\n", differing, indices.size());
  return differing ? 1 : 0;
}
