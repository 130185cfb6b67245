// Factory records sound like their names: played through the built bundle as a host plays
// them, and measured as a listener would check them.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "presets/factory_presets.h"
#include "tests/support/built_bundle.h"
#include "tools/bank/bank_sound.h"

namespace ostrel {
namespace {

using namespace ostrel::bank;

enum class Measure {
  kBrighterThan,      // energy share above 2 kHz at least `bound` times the reference's, in
                      // the record's own register and the low one (the reference's own)
  kHissAbove,         // share above 2 kHz at least `bound` and 10 times the reference's
  kOnsetsAtLeast,     // articulations on the record's own phrase
  kSwingAtLeast,      // level swing of a held key (dB)
  kLoudestOnKey,      // loudest partial of a held key within `bound` semitones of its octaves
  kInTune,            // loudest and lowest strong partial within `bound` semitones
  kAudiblyDifferent,  // parameter distance at least 0.6 and spectra more than `bound` dB apart
};

struct SoundCase {
  int index;
  const char* name;
  Measure measure;
  double bound;
  int reference;  // the record compared with, or -1
  bool low;       // the record's own register
};

const SoundCase kCases[] = {
    {91, "Snare", Measure::kBrighterThan, 1.5, 90, false},
    {95, "Clap", Measure::kBrighterThan, 1.5, 90, false},
    {167, "Club Clap", Measure::kBrighterThan, 1.5, 90, false},
    {197, "Machine Snare", Measure::kBrighterThan, 1.5, 90, false},
    {232, "Sub & Hiss", Measure::kHissAbove, 0.015, 231, true},
    {186, "Glass Arp", Measure::kOnsetsAtLeast, 16, -1, false},
    {52, "Tremolo Organ", Measure::kSwingAtLeast, 10.0, -1, false},
    {201, "Ringing Filter Bass", Measure::kLoudestOnKey, 0.5, -1, true},
    {5, "FM Growl Bass", Measure::kInTune, 0.2, -1, true},
    {147, "FM Techno Bass", Measure::kInTune, 0.2, -1, true},
    {198, "Synth Tom", Measure::kAudiblyDifferent, 1.0, 94, true},
    {193, "Anthem Brass", Measure::kAudiblyDifferent, 1.0, 43, false},
    {207, "Duo Pattern", Measure::kAudiblyDifferent, 1.0, 69, false},
    {141, "Acid Square Bass", Measure::kAudiblyDifferent, 1.0, 140, true},
    {241, "Phrygian Duo", Measure::kAudiblyDifferent, 1.0, 136, false},
};

const char* MeasureName(Measure m) {
  switch (m) {
    case Measure::kBrighterThan:
      return "BrighterThan";
    case Measure::kHissAbove:
      return "HissAbove";
    case Measure::kOnsetsAtLeast:
      return "Arpeggiates";
    case Measure::kSwingAtLeast:
      return "Tremolo";
    case Measure::kLoudestOnKey:
      return "RingsOnKey";
    case Measure::kInTune:
      return "InTune";
    case Measure::kAudiblyDifferent:
      return "DiffersFrom";
  }
  return "";
}

class FactorySound : public ::testing::TestWithParam<SoundCase> {};

double HighShare(const host::HostModule& module, const FactoryPreset& p, bool low) {
  return EnergyShareAbove(
      PlayThroughBundle(module, p, ChoosePhrase(FactoryPresetPatch(p), low)).Mono(), 2000.0);
}

TEST_P(FactorySound, MatchesItsName) {
  const SoundCase& c = GetParam();
  int count = 0;
  const FactoryPreset* bank = FactoryPresets(count);
  const FactoryPreset& record = bank[c.index];
  ASSERT_STREQ(record.name, c.name);
  auto module = test::LoadBuiltBundle();
  ASSERT_TRUE(module);
  const Phrase own = ChoosePhrase(FactoryPresetPatch(record), c.low);
  switch (c.measure) {
    case Measure::kBrighterThan: {
      const FactoryPreset& kick = bank[c.reference];
      const double kickShare = HighShare(*module, kick, true);
      ASSERT_GT(kickShare, 0.0);
      for (bool low : {c.low, true}) {
        const double share = HighShare(*module, record, low);
        EXPECT_GE(share, c.bound * kickShare)
            << c.name << (low ? " low" : " own") << " register: " << share << " above 2 kHz, "
            << kick.name << " " << kickShare;
      }
      break;
    }
    case Measure::kHissAbove: {
      const double share = HighShare(*module, record, c.low);
      const double plain = HighShare(*module, bank[c.reference], c.low);
      EXPECT_GE(share, c.bound) << c.name;
      EXPECT_GE(share, 10.0 * plain)
          << c.name << " " << share << ", " << bank[c.reference].name << " " << plain;
      break;
    }
    case Measure::kOnsetsAtLeast: {
      const int onsets = OnsetCount(PlayThroughBundle(*module, record, own).Mono());
      EXPECT_GE(onsets, static_cast<int>(c.bound)) << c.name << " on " << own.kind;
      break;
    }
    case Measure::kSwingAtLeast:
      for (int32_t key : {48, 60}) {
        const double swing =
            LevelSwingDb(PlayThroughBundle(*module, record, HeldNote(key, 2.5)).Mono(), 0.6, 2.4);
        EXPECT_GE(swing, c.bound) << c.name << " key " << key;
      }
      break;
    case Measure::kLoudestOnKey:
    case Measure::kInTune:
      for (int32_t key : {43, 48, 55}) {
        const Partials p =
            FindPartials(PlayThroughBundle(*module, record, HeldNote(key, 2.5)).Mono(), 0.8,
                         0.6 * KeyHz(key - 24));
        EXPECT_LE(std::abs(SemitonesFromKeyOctave(p.loudestHz, key)), c.bound)
            << c.name << " key " << key << ": loudest partial " << p.loudestHz << " Hz";
        if (c.measure == Measure::kInTune) {
          EXPECT_LE(std::abs(SemitonesFromKeyOctave(p.lowestHz, key)), c.bound)
              << c.name << " key " << key << ": lowest strong partial " << p.lowestHz << " Hz";
        }
      }
      break;
    case Measure::kAudiblyDifferent: {
      const FactoryPreset& twin = bank[c.reference];
      EXPECT_GE(ParameterDistance(record, twin), 0.6) << c.name << " / " << twin.name;
      // On the phrase of each of the two (twins share a register).
      for (const FactoryPreset* phraseOf : {&record, &twin}) {
        const Phrase phrase = ChoosePhrase(FactoryPresetPatch(*phraseOf), c.low);
        const double apart =
            SpectralDifferenceDb(BandShapeDb(PlayThroughBundle(*module, record, phrase).Mono()),
                                 BandShapeDb(PlayThroughBundle(*module, twin, phrase).Mono()));
        EXPECT_GT(apart, c.bound) << c.name << " / " << twin.name << " on " << phrase.kind;
      }
      break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bank, FactorySound, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SoundCase>& info) {
                           std::string name = std::to_string(info.param.index) + "_";
                           for (const char* ch = info.param.name; *ch; ++ch)
                             if (std::isalnum(static_cast<unsigned char>(*ch))) name += *ch;
                           return name + "_" + MeasureName(info.param.measure);
                         });

}  // namespace
}  // namespace ostrel
