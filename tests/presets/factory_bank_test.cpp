// The factory bank as a whole: its figures, its order, the fixed records and how records load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/params.h"
#include "presets/factory_presets.h"

namespace ostrel {
namespace {

// Drops the count, so callers bound their loops with kFactoryPresetCount, which
// EveryCallGives257AndTheSameArray ties to the count the function reports.
const FactoryPreset* Bank() {
  int count = 0;
  return FactoryPresets(count);
}

TEST(FactoryBank, ConcurrentFirstCallsShareOneBank) {
  // Each test runs in its own process under ctest, so this is the bank's first call.
  constexpr int kThreads = 8;
  // Each thread writes only the slots at its own index, so the two arrays need no lock.
  const FactoryPreset* seen[kThreads] = {};
  int counts[kThreads] = {};
  std::vector<std::thread> threads;
  // t is captured by value because the loop goes on changing it while the threads run; the arrays
  // outlive the threads and are captured by reference.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] { seen[t] = FactoryPresets(counts[t]); });
  // The joins must come before the checks: they make the threads' writes visible here and end all
  // use of the local arrays.
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    // All eight pointers must match the first. A bank built twice in a race would show up as a
    // second address.
    EXPECT_EQ(seen[t], seen[0]);
    EXPECT_EQ(counts[t], 257);
  }
}

TEST(FactoryBank, EveryCallGives257AndTheSameArray) {
  int first = -1;
  const FactoryPreset* bank = FactoryPresets(first);
  // The count is purely an output: whatever the caller leaves in it, zero, negative or too large,
  // is overwritten with 257.
  for (int garbage : {0, -5, 1000}) {
    int count = garbage;
    EXPECT_EQ(FactoryPresets(count), bank);
    EXPECT_EQ(count, 257);
  }
  EXPECT_EQ(first, kFactoryPresetCount);
  // The array's own storage: a record's texts and values stay where they were.
  const FactoryPresetValue* values = bank[1].values.data();
  int count = 0;
  // Record 1 is used because record 0 has no values, and the data pointer of an empty vector may
  // be null, which would make the comparison prove nothing.
  EXPECT_EQ(FactoryPresets(count)[1].values.data(), values);
}

TEST(FactoryBank, CategoriesAreContiguousInTheirOrder) {
  // Both ends are inclusive, so BASS from 1 to 18 is 18 records.
  struct Span {
    const char* category;
    int first;
    int last;
  };
  // The spans meet without a gap from 0 to 256, so the loop below looks at every record once and
  // proves both that each category is in one piece and that they come in this order. Adding a
  // record means moving the bounds of every span after it.
  const Span spans[] = {
      {"BASIC", 0, 0},
      {"BASS", 1, 18},
      {"LEAD", 19, 39},
      {"BRASS", 40, 45},
      {"PAD", 46, 56},
      {"KEYS", 57, 64},
      {"RHYTHM", 65, 74},
      {"FX", 75, 89},
      {"DRUMS", 90, 97},
      {"CLASSIC", 98, 105},
      {"METAL PACK", 106, 137},
      {"DANCE PACK", 138, 167},
      {"COLDWAVE PACK", 168, 199},
      {"EXPERIMENTAL PACK", 200, 230},
      {"INFERNO PACK", 231, 256},
  };
  const FactoryPreset* bank = Bank();
  for (const Span& span : spans)
    for (int i = span.first; i <= span.last; ++i)
      EXPECT_STREQ(bank[i].category, span.category) << i;
  // Spot names across the bank: every category's first and last record.
  const std::pair<int, const char*> names[] = {
      {0, "Init"},
      {1, "Soviet Monster Bass"},
      {18, "Monster Unison"},
      {19, "The Ostrel Scream"},
      {39, "Gun Sight"},
      {40, "Pioneer Brass"},
      {45, "Fanfare Stab"},
      {46, "Two-Voice Strings"},
      {56, "Iron Curtain"},
      {57, "Plucked Wire"},
      {64, "Poly Pluck Wide"},
      {65, "Pseudo-Arp"},
      {74, "Polyrhythm Chord"},
      {75, "Wind"},
      {89, "Countdown"},
      {90, "Kick 1982"},
      {97, "Rim Click"},
      {98, "Manual Fig. 1"},
      {105, "Ostrel Sounds"},
      {106, "Drop A Growl Bass"},
      {137, "Chug Gate Lead"},
      {138, "House Organ Bass"},
      {167, "Club Clap"},
      {168, "Cold Chorus Bass"},
      {199, "Tin Hat"},
      {200, "Ghost Sine"},
      {230, "Stutter Hit"},
      {231, "Pit Sub"},
      {256, "Collapse"},
  };
  // Category texts alone can't show two records swapped inside one category; these names pin the
  // record at each end. BASIC has a single record, so it appears once.
  for (const auto& [index, name] : names) EXPECT_STREQ(bank[index].name, name);
}

TEST(FactoryBank, NamesAndDescriptionsAreWellFormed) {
  const FactoryPreset* bank = Bank();
  std::set<std::string> names;
  for (int i = 0; i < kFactoryPresetCount; ++i) {
    const FactoryPreset& p = bank[i];
    // insert reports false in second when the name is already in the set, so a repeat is caught at
    // its second occurrence.
    EXPECT_TRUE(names.insert(p.name).second) << "repeated name " << p.name;
    EXPECT_GE(std::strlen(p.name), 1u);
    EXPECT_LE(std::strlen(p.name), 19u) << p.name;  // every name in this bank is ASCII
    // The length is in bytes, not letters: in UTF-8 each Cyrillic letter of a description uses two
    // of the 140.
    const size_t bytes = std::strlen(p.description);
    EXPECT_GE(bytes, 1u) << p.name;
    EXPECT_LE(bytes, 140u) << p.name;
    EXPECT_EQ(std::strchr(p.description, '\n'), nullptr) << p.name;
  }
}

// Pairs per parameter over the whole bank.
const std::map<int, int> kParamCounts = {
    {kVolume, 256},       {kLfoRate, 82},      {kLfoShape, 39},      {kGlide, 29},
    {kVoices, 16},        {kVco1Range, 237},   {kVco1Wave, 237},     {kVco1Mod, 45},
    {kVco1Fm, 20},        {kVco2Range, 186},   {kVco2Wave, 187},     {kVco2Mod, 36},
    {kVco2Detune, 109},   {kMixVco1, 141},     {kMixVco2, 178},      {kMixNoise, 41},
    {kMixExt, 10},        {kVcfAttack, 40},    {kVcfDecay, 169},     {kVcfSustain, 174},
    {kVcfRelease, 9},     {kVcfEnvMode, 21},   {kCutoff, 256},       {kResonance, 255},
    {kFilterMode, 45},    {kVcfMod, 40},       {kVcfEnv, 253},       {kVcaAttack, 62},
    {kVcaDecay, 103},     {kVcaSustain, 255},  {kVcaRelease, 197},   {kVcaEnvMode, 24},
    {kVcaMod, 5},         {kGateHold, 14},     {kPolyMode, 46},      {kPolyVoices, 19},
    {kVelocityToVcf, 22}, {kVelocityToVca, 2}, {kWheelToVibrato, 3}, {kDrift, 13},
    {kStereoSpread, 40},  {kFilterDrive, 69},  {kKeyTrack, 18},      {kTrigger, 3},
    {kKeyPriority, 1},
};

// Switches and lists appear only at one value (for "Poly Voices", its default).
const std::map<int, double> kOnlyValue = {
    {kVoices, 1},   {kVcfEnvMode, 1}, {kFilterMode, 1},  {kVcaEnvMode, 1}, {kGateHold, 1},
    {kPolyMode, 1}, {kTrigger, 1},    {kKeyPriority, 0}, {kPolyVoices, 6},
};

// One pass over the bank checks every pair by itself and gathers totals; the totals are compared
// after the loop. Editing a single record can therefore upset kParamCounts, the pair total and the
// volume or detune limits together.
TEST(FactoryBank, MeetsEveryFigureOfTheBank) {
  const FactoryPreset* bank = Bank();
  // Indexing a std::map creates a missing entry as 0, so a parameter that no record names reads as
  // a count of 0 further down.
  std::map<int, int> counts;
  int pairs = 0;
  // The starting limits lie outside what the parameters can hold, volume 0 to 1 and detune -1 to
  // 1, so the first value met replaces them.
  double minVolume = 2.0, maxVolume = -1.0, minDetune = 2.0, maxDetune = -2.0;
  EXPECT_TRUE(bank[0].values.empty());
  // Starts at 1 because "Init" is empty by design and would fail the minimum of 10 pairs.
  for (int i = 1; i < kFactoryPresetCount; ++i) {
    const FactoryPreset& p = bank[i];
    const int n = static_cast<int>(p.values.size());
    pairs += n;
    EXPECT_GE(n, 10) << p.name;
    EXPECT_LE(n, 23) << p.name;
    // Fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(p.values.empty());
    EXPECT_EQ(p.values.back().param, kVolume) << p.name << ": Volume is not last";
    std::set<int> named;
    for (const FactoryPresetValue& v : p.values) {
      // These two range checks are fatal because the number is used next to look up the
      // parameter's info.
      ASSERT_GE(v.param, 0) << p.name;
      ASSERT_LT(v.param, SoundParamCount) << p.name << " sets a unit setting";
      // The set is new for each record: a parameter may recur across the bank but not within one
      // record.
      EXPECT_TRUE(named.insert(v.param).second) << p.name << " names a parameter twice";
      ++counts[v.param];
      const ParamInfo& info = GetParamInfo(v.param);
      EXPECT_GE(v.value, info.minValue) << p.name << " " << info.name;
      EXPECT_LE(v.value, info.maxValue) << p.name << " " << info.name;
      if (info.stepped) {
        // The cast drops the fraction, so only whole numbers pass: 2.5 becomes 2 and differs.
        EXPECT_EQ(v.value, static_cast<int>(v.value)) << p.name << " " << info.name;
      }
      const auto only = kOnlyValue.find(v.param);
      if (only != kOnlyValue.end()) {
        EXPECT_EQ(v.value, only->second) << p.name << " " << info.name;
      }
      if (v.param == kVolume) {
        minVolume = std::min(minVolume, v.value);
        maxVolume = std::max(maxVolume, v.value);
        // Volumes have at most three decimals. 0.652 goes to 652 and back to the same double, so
        // exact comparison works; 0.6524 would round to 0.652 and fail.
        EXPECT_EQ(v.value, std::round(v.value * 1000.0) / 1000.0) << p.name;
      }
      if (v.param == kVco2Detune) {
        minDetune = std::min(minDetune, v.value);
        maxDetune = std::max(maxDetune, v.value);
      }
    }
  }
  // 4007 is also the sum of the figures in kParamCounts, so the two have to be changed together.
  EXPECT_EQ(pairs, 4007);
  // Exact comparison is sound here because the limits are stored values picked out unchanged, with
  // no arithmetic on them.
  EXPECT_EQ(minVolume, 0.388);
  EXPECT_EQ(maxVolume, 1.0);
  EXPECT_EQ(minDetune, -0.07);
  EXPECT_EQ(maxDetune, 1.0);
  // Walks the parameters rather than the map, so one without an entry in kParamCounts must not
  // occur in the bank at all.
  for (int param = 0; param < SoundParamCount; ++param) {
    const auto want = kParamCounts.find(param);
    EXPECT_EQ(counts[param], want == kParamCounts.end() ? 0 : want->second)
        << GetParamInfo(param).name;
  }
  // None of these has an entry in kParamCounts; naming them keeps them out of the bank even if
  // someone adds an entry there.
  for (int excluded : {kPhones, kTune, kOutput, kBendRange, kCutoffLaw})
    EXPECT_EQ(counts[excluded], 0) << GetParamInfo(excluded).name;
}

struct Pair {
  int param;
  double value;
};

// index is the record's position in the bank, so inserting a record ahead of it breaks the match
// even when its contents stay the same.
struct FixedRecord {
  int index;
  const char* name;
  const char* description;
  std::vector<Pair> values;  // in the bank's order, "Volume" last
};

// The twelve fixed records exactly as stored.
const FixedRecord kFixed[] = {
    {0, "Init", "Every control at its default: the starting point", {}},
    {1,
     "Soviet Monster Bass",
     "Both saws full into the filter: the overdriven bass it is famous for",
     {{kVco1Range, 1},
      {kVco1Wave, 1},
      {kVco2Range, 1},
      {kVco2Wave, 1},
      {kVco2Detune, 0.025},
      {kMixVco1, 1},
      {kMixVco2, 1},
      {kVcfDecay, 0.45},
      {kVcfSustain, 0.15},
      {kVcfRelease, 0.3},
      {kCutoff, 0.28},
      {kResonance, 0.45},
      {kVcfEnv, 0.55},
      {kVcaDecay, 0.55},
      {kVcaSustain, 0.85},
      {kVcaRelease, 0.3},
      {kVolume, 0.652}}},
    {16,
     "Duo Bass + Lead",
     "2-voice: the low key is the bass on VCO II, the top key the lead on VCO I",
     {{kGlide, 0.4},
      {kVoices, 1},
      {kVco1Range, 2},
      {kVco1Wave, 2},
      {kVco2Range, 1},
      {kVco2Wave, 1},
      {kMixVco1, 0.8},
      {kMixVco2, 1},
      {kVcfDecay, 0.5},
      {kVcfSustain, 0.3},
      {kCutoff, 0.35},
      {kResonance, 0.4},
      {kVcfEnv, 0.5},
      {kVcaSustain, 1},
      {kVolume, 0.582}}},
    {19,
     "The Ostrel Scream",
     "Saw + pulse full on, resonance at max: it rips and limits itself",
     {{kVco1Range, 2},
      {kVco1Wave, 1},
      {kVco2Range, 2},
      {kVco2Wave, 3},
      {kVco2Detune, 0.05},
      {kMixVco1, 1},
      {kMixVco2, 1},
      {kVcfAttack, 0.3},
      {kVcfDecay, 0.6},
      {kVcfSustain, 0.5},
      {kCutoff, 0.45},
      {kResonance, 1},
      {kVcfEnv, 0.45},
      {kVcaSustain, 1},
      {kVcaRelease, 0.3},
      {kVolume, 0.563}}},
    {29,
     "Ring Tear",
     "Heavy exponential FM: the ring-modulator effect Tolvek describes",
     {{kVco1Range, 2},
      {kVco1Wave, 1},
      {kVco1Fm, 0.85},
      {kVco2Range, 1},
      {kVco2Wave, 1},
      {kMixVco2, 0.15},
      {kVcfDecay, 0.6},
      {kVcfSustain, 0.5},
      {kCutoff, 0.6},
      {kResonance, 0.4},
      {kVcfEnv, 0.3},
      {kVcaSustain, 1},
      {kVolume, 0.716}}},
    {43,
     "Poly Brass",
     "Rear panel POLY: full chords of brass",
     {{kVco1Range, 2},
      {kVco1Wave, 1},
      {kVco2Range, 2},
      {kVco2Wave, 1},
      {kVco2Detune, 0.05},
      {kVcfAttack, 0.42},
      {kVcfDecay, 0.6},
      {kVcfSustain, 0.5},
      {kCutoff, 0.32},
      {kResonance, 0.2},
      {kVcfEnv, 0.5},
      {kVcaAttack, 0.28},
      {kVcaSustain, 1},
      {kVcaRelease, 0.45},
      {kPolyMode, 1},
      {kVelocityToVcf, 0.4},
      {kStereoSpread, 0.5},
      {kVolume, 0.513}}},
    {71,
     "Random Computer",
     "S&H on the pitch and the filter: computer-room bleeps",
     {{kLfoRate, 0.7417},
      {kLfoShape, 3},
      {kVco1Range, 3},
      {kVco1Wave, 2},
      {kVco1Mod, 0.6},
      {kMixVco2, 0},
      {kCutoff, 0.5},
      {kResonance, 0.5},
      {kVcfMod, 0.35},
      {kVcfEnv, 0},
      {kVcaSustain, 1},
      {kVolume, 0.584}}},
    {72,
     "Drone Machine",
     "\u0412\u041a\u041b. latched: it plays with no key held; periodic envelopes keep it moving",
     {{kVco1Range, 0},
      {kVco1Wave, 1},
      {kVco2Range, 1},
      {kVco2Wave, 2},
      {kVco2Detune, 0.03},
      {kVcfAttack, 0.3},
      {kVcfDecay, 0.55},
      {kVcfSustain, 0},
      {kVcfEnvMode, 1},
      {kCutoff, 0.25},
      {kResonance, 0.6},
      {kVcfEnv, 0.5},
      {kVcaSustain, 1},
      {kGateHold, 1},
      {kVolume, 0.468}}},
    {82,
     "Feedback Howl",
     "\u0412\u041d\u0415\u0428. hears the output (the patch-cord loop): it howls and chokes",
     {{kVco1Range, 1},
      {kVco1Wave, 2},
      {kMixVco2, 0.3},
      {kMixExt, 0.75},
      {kVcfSustain, 0.5},
      {kCutoff, 0.45},
      {kResonance, 0.6},
      {kVcfEnv, 0.25},
      {kVcaSustain, 1},
      {kVolume, 0.502}}},
    {90,
     "Kick 1982",
     "Resonant filter slammed shut by a fast envelope: an analog kick (play the low keys)",
     {{kVco1Range, 0},
      {kVco1Wave, 0},
      {kMixVco1, 0.9},
      {kMixVco2, 0},
      {kVcfDecay, 0.3},
      {kCutoff, 0.1},
      {kResonance, 0.9},
      {kVcfEnv, 0.85},
      {kVcaDecay, 0.5},
      {kVcaSustain, 0},
      {kVcaRelease, 0.35},
      {kFilterDrive, 0.8},
      {kKeyTrack, 1},
      {kVolume, 0.989}}},
    {98,
     "Manual Fig. 1",
     "The panel as the factory manual draws it: one saw at 32', filter wide open, organ envelope",
     {{kLfoRate, 0},    {kGlide, 0},      {kVco1Range, 0}, {kVco1Wave, 1},   {kVco2Range, 0},
      {kVco2Wave, 1},   {kMixVco1, 0.5},  {kMixVco2, 0},   {kVcfAttack, 0},  {kVcfDecay, 0},
      {kVcfSustain, 0}, {kVcfRelease, 0}, {kCutoff, 1},    {kResonance, 0},  {kVcfMod, 0},
      {kVcfEnv, 0},     {kVcaAttack, 0},  {kVcaDecay, 0},  {kVcaSustain, 1}, {kVcaRelease, 0},
      {kVolume, 1}}},
    {200,
     "Ghost Sine",
     "Both VCOs off, the filter rings by itself an octave above the key, in tune: a pure whistle "
     "lead, play slow melodies",
     {{kLfoRate, 0.6484},
      {kGlide, 0.35},
      {kMixVco1, 0},
      {kMixVco2, 0},
      {kCutoff, 0.3486},
      {kResonance, 1},
      {kVcfMod, 0.05},
      {kVcfEnv, 0},
      {kVcaAttack, 0.3},
      {kVcaSustain, 1},
      {kVcaRelease, 0.45},
      {kKeyTrack, 1},
      {kVolume, 0.538}}},
};

TEST(FactoryBank, FixedRecordsAreStoredExactly) {
  const FactoryPreset* bank = Bank();
  for (const FixedRecord& fixed : kFixed) {
    const FactoryPreset& p = bank[fixed.index];
    EXPECT_STREQ(p.name, fixed.name);
    EXPECT_STREQ(p.description, fixed.description) << fixed.name;
    // Sizes must agree before the loop indexes both lists with the same k. For "Init" both are
    // empty and the loop does nothing.
    ASSERT_EQ(p.values.size(), fixed.values.size()) << fixed.name;
    for (size_t k = 0; k < fixed.values.size(); ++k) {
      // Pairs are matched by position, so the same settings in another order fail. Values are
      // compared exactly, which holds as long as both sides are written as the same decimal.
      EXPECT_EQ(p.values[k].param, fixed.values[k].param) << fixed.name << " pair " << k;
      EXPECT_EQ(p.values[k].value, fixed.values[k].value) << fixed.name << " pair " << k;
    }
  }
}

// Finds a record by its text, so the tests using it don't depend on positions in the bank. Names
// are unique, so the first match is the only one.
const FactoryPreset& Named(const char* name) {
  const FactoryPreset* bank = Bank();
  for (int i = 0; i < kFactoryPresetCount; ++i)
    if (std::strcmp(bank[i].name, name) == 0) return bank[i];
  // The fatal ASSERT macros can't be used in a function that returns a value. This marks the test
  // as failed and hands back "Init", so the caller still has a valid record to go on with.
  ADD_FAILURE() << "no record " << name;
  return bank[0];
}

// "Init" stores no pairs, so this shows that loading starts from the defaults and not from zeros
// or an earlier sound. The loop runs to ParamCount and so takes in the unit settings too.
TEST(FactoryBank, InitLoadsEveryDefault) {
  Patch defaults;
  PatchDefaults(defaults);
  const Patch loaded = FactoryPresetPatch(Named("Init"));
  for (int i = 0; i < ParamCount; ++i)
    EXPECT_EQ(PatchFieldValue(loaded, i), PatchFieldValue(defaults, i)) << GetParamInfo(i).name;
}

// The record names its zeros outright, since a control left out of a record loads its default. The
// six times below are 0 because each has a pair.
TEST(FactoryBank, ManualFigureOneLoadsItsPanel) {
  const Patch p = FactoryPresetPatch(Named("Manual Fig. 1"));
  EXPECT_EQ(p.volume, 1.0);
  EXPECT_EQ(p.cutoff, 1.0);
  EXPECT_EQ(p.vco1Range, 0);
  EXPECT_EQ(p.vco2Range, 0);
  EXPECT_EQ(p.vco1Wave, 1);
  EXPECT_EQ(p.vco2Wave, 1);
  for (double time : {p.vcfAttack, p.vcfDecay, p.vcfRelease, p.vcaAttack, p.vcaDecay, p.vcaRelease})
    EXPECT_EQ(time, 0.0);
}

// The record switches poly mode on but has no pair for the voice count, so 6 can only come from
// the defaults.
TEST(FactoryBank, PolyBrassIsPolyWithTheDefaultVoiceCount) {
  const Patch p = FactoryPresetPatch(Named("Poly Brass"));
  EXPECT_EQ(p.polyMode, 1);
  EXPECT_EQ(p.polyVoices, 6);
}

// Looks at the loaded patch instead of the stored pairs, so it would also catch a loader that
// changed one of these fields by itself.
TEST(FactoryBank, NoRecordTouchesExcludedOrUnitParameters) {
  Patch defaults;
  PatchDefaults(defaults);
  const FactoryPreset* bank = Bank();
  for (int i = 0; i < kFactoryPresetCount; ++i) {
    const Patch p = FactoryPresetPatch(bank[i]);
    EXPECT_EQ(p.phones, defaults.phones) << bank[i].name;
    EXPECT_EQ(p.tune, defaults.tune) << bank[i].name;
    EXPECT_EQ(p.output, defaults.output) << bank[i].name;
    EXPECT_EQ(p.bendRange, defaults.bendRange) << bank[i].name;
    EXPECT_EQ(p.cutoffLaw, defaults.cutoffLaw) << bank[i].name;
    // Relies on the unit settings being numbered last, from kPowerOff up to ParamCount; a sound
    // parameter placed after kPowerOff would be held to its default here.
    for (int unit = kPowerOff; unit < ParamCount; ++unit)
      EXPECT_EQ(PatchFieldValue(p, unit), PatchFieldValue(defaults, unit)) << bank[i].name;
  }
}

TEST(FactoryBank, LoadedSoundHoldsEveryStoredValue) {
  const FactoryPreset* bank = Bank();
  for (int i = 0; i < kFactoryPresetCount; ++i) {
    // For example, a detune of -0.07 is 0.465 on a 0 to 1 scale and comes back as 2 * 0.465 - 1.
    // Rounding at that size is around 1e-16, below the 1e-15 allowed.
    const Patch p = FactoryPresetPatch(bank[i]);
    // A -1..1 value may move by an ulp through its normalised form, as on a real load.
    for (const FactoryPresetValue& v : bank[i].values)
      EXPECT_NEAR(PatchFieldValue(p, v.param), v.value, 1e-15)
          << bank[i].name << " " << GetParamInfo(v.param).name;
  }
}

TEST(FactoryBank, OutOfRangePairsAreConstrainedAndUnitSettingsIgnored) {
  // Three kinds of bad pair in one record: sound parameters beyond their range, unit settings that
  // a preset may not change, and the numbers -1 and 99, which belong to no parameter and must be
  // skipped without a lookup.
  FactoryPreset odd{"X",
                    "odd",
                    "out of range",
                    {{kCutoff, 7.0},
                     {kVco1Range, 9.0},
                     {kVco2Detune, -3.0},
                     {kUnit, 5.0},
                     {kPowerOff, 1.0},
                     {-1, 1.0},
                     {99, 1.0}}};
  const Patch p = FactoryPresetPatch(odd);
  // Values out of range move to the nearest limit and are not dropped: cutoff 7 becomes 1, the
  // range 9 becomes 4 and the detune -3 becomes -1.
  EXPECT_EQ(p.cutoff, 1.0);
  EXPECT_EQ(p.vco1Range, 4);
  EXPECT_EQ(p.vco2Detune, -1.0);
  // Unit settings are ignored, not limited: power off was given as 1, a value it can take, and
  // still stays false.
  EXPECT_EQ(p.unit, 1);
  EXPECT_FALSE(p.powerOff);
}

}  // namespace
}  // namespace ostrel
