// The built bundle played through our own host: note timing, automation, MIDI controllers,
// state round trips and what the host sees of the parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/params.h"
#include "tests/support/built_bundle.h"
#include "tests/support/host_take.h"
#include "tests/support/signal_measures.h"
#include "tools/host/plugin_host.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;
using ostrel::host::HostInstance;
using ostrel::host::HostModule;
using ostrel::test::Change;
using ostrel::test::Cue;
using ostrel::test::FirstDifference;
using ostrel::test::NoteOff;
using ostrel::test::NoteOn;
using ostrel::test::Play;
using ostrel::test::Rms;
using ostrel::test::Take;

constexpr double kRate = 48000.0;
constexpr ParamID kModWheelId = 65539;
constexpr ParamID kDamperId = 65602;
constexpr ParamID kContr120Id = 65658;
constexpr ParamID kAllNotesOffId = 65661;
constexpr ParamID kAftertouchId = 65666;
constexpr ParamID kPitchBendId = 65667;

// One loaded bundle and one instance prepared at 48 kHz.
struct Player {
  std::unique_ptr<HostModule> module;
  std::unique_ptr<HostInstance> inst;

  explicit Player(int block = 512, bool use64 = true) {
    module = ostrel::test::LoadBuiltBundle();
    if (!module) return;
    inst = ostrel::test::NewBundleInstance(*module);
    if (inst) {
      EXPECT_TRUE(inst->Prepare(kRate, block, use64));
    }
  }
  ~Player() {
    inst.reset();
    module.reset();
  }
  bool Ok() const { return inst != nullptr; }
};

int FirstNonZero(const std::vector<double>& x, int from = 0) {
  for (size_t i = static_cast<size_t>(from); i < x.size(); ++i)
    if (x[i] != 0.0) return static_cast<int>(i);
  return -1;
}

// Brightness: energy of the first difference against the energy of the signal. A low-pass
// with a lower cutoff lowers it.
double Brightness(const std::vector<double>& x, int from, int to) {
  double diff = 0.0, level = 0.0;
  for (int i = from + 1; i < to; ++i) {
    const double d = x[static_cast<size_t>(i)] - x[static_cast<size_t>(i - 1)];
    diff += d * d;
    level += x[static_cast<size_t>(i)] * x[static_cast<size_t>(i)];
  }
  return level > 0.0 ? diff / level : 0.0;
}

// Fundamental in Hz from the autocorrelation: the shortest lag whose correlation comes within
// 10 % of the best one (so a period's multiples never win), refined by a parabola.
double PitchHz(const std::vector<double>& x, int from, int to) {
  const int minLag = static_cast<int>(kRate / 2000.0), maxLag = static_cast<int>(kRate / 40.0);
  const int len = to - from - maxLag - 1;
  std::vector<double> r(static_cast<size_t>(maxLag + 2), 0.0);
  double best = 0.0;
  for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
    double s = 0.0;
    for (int i = 0; i < len; ++i)
      s += x[static_cast<size_t>(from + i)] * x[static_cast<size_t>(from + i + lag)];
    r[static_cast<size_t>(lag)] = s;
    if (lag >= minLag && lag <= maxLag) best = std::max(best, s);
  }
  for (int lag = minLag; lag <= maxLag; ++lag) {
    const double c = r[static_cast<size_t>(lag)];
    if (c < 0.9 * best || c < r[static_cast<size_t>(lag - 1)] ||
        c < r[static_cast<size_t>(lag + 1)])
      continue;
    const double a = r[static_cast<size_t>(lag - 1)], b = r[static_cast<size_t>(lag + 1)];
    const double shift = 0.5 * (a - b) / (a - 2.0 * c + b);
    return kRate / (lag + shift);
  }
  return 0.0;
}

// ---- Notes ----

struct TimingCase {
  int block;
  int onFrame, offFrame;
};

// A note starts at its sample and stops at its sample, wherever the host blocks fall:
// nothing sounds before the note on, the output follows a held note exactly up to the note
// off, and the note has died away a second later.
TEST(Playing, NotesStartAndStopAtTheirSamples) {
  const TimingCase cases[] = {{512, 0, 256}, {512, 1000, 10000}, {128, 511, 513}, {64, 4095, 4096}};
  for (const auto& c : cases) {
    Player played(c.block), held(c.block);
    ASSERT_TRUE(played.Ok() && held.Ok());
    const int frames = c.offFrame + 48000;
    const Take a = Play(*played.inst, frames, {NoteOn(c.onFrame, 60), NoteOff(c.offFrame, 60)});
    const Take b = Play(*held.inst, frames, {NoteOn(c.onFrame, 60)});
    for (const auto* ch : {&a.left, &a.right}) EXPECT_EQ(FirstNonZero(*ch), c.onFrame) << c.block;
    // The release shows at the note-off frame while the filter envelope still moves, or one
    // frame later where only the amplifier answers.
    const int differ = FirstDifference(a.left, b.left);
    EXPECT_GE(differ, c.offFrame) << c.block << " " << c.offFrame;
    EXPECT_LE(differ, c.offFrame + 1) << c.block << " " << c.offFrame;
    EXPECT_GT(Rms(b.left, frames - 4800, frames), 1e-3);
    EXPECT_LT(Rms(a.left, frames - 4800, frames), 1e-5);
  }
}

// One connected channel carries the mix of the two; none still renders (later blocks go on
// from where the engine was).
TEST(Playing, OneConnectedChannelGetsTheMix) {
  Player stereo, mono, none;
  ASSERT_TRUE(stereo.Ok() && mono.Ok() && none.Ok());
  const std::vector<Cue> cues = {NoteOn(0, 48), NoteOn(100, 55)};
  const Take s = Play(*stereo.inst, 9600, cues, 2);
  const Take m = Play(*mono.inst, 9600, cues, 1);
  double worst = 0.0;
  for (size_t i = 0; i < s.left.size(); ++i)
    worst = std::max(worst, std::fabs(m.left[i] - (s.left[i] + s.right[i]) / 2.0));
  EXPECT_LT(worst, 1e-9);
  EXPECT_GT(Rms(m.left, 0, 9600), 1e-3);
  Play(*none.inst, 4800, cues, 0);
  const Take after = Play(*none.inst, 4800, {}, 2);
  EXPECT_GT(Rms(after.left, 0, 4800), 1e-3);
}

// ---- Automation ----

// "Cutoff" automation darkens or brightens the held note from the block it arrives in; the
// blocks before it are untouched.
TEST(Playing, CutoffAutomationChangesTheSound) {
  const double cutoffs[] = {0.45, 0.7, 0.95};
  double previous = 0.0;
  for (double v : cutoffs) {
    Player p;
    ASSERT_TRUE(p.Ok());
    const Take t = Play(*p.inst, 24000, {Change(0, ostrel::kCutoff, v), NoteOn(0, 45)});
    const double b = Brightness(t.left, 4800, 24000);
    EXPECT_GT(b, previous * 1.2) << v;
    previous = b;
  }
  Player plain, automated;
  ASSERT_TRUE(plain.Ok() && automated.Ok());
  const Take a = Play(*plain.inst, 24000, {Change(0, ostrel::kCutoff, 0.3), NoteOn(0, 45)});
  const Take b = Play(
      *automated.inst, 24000,
      {Change(0, ostrel::kCutoff, 0.3), NoteOn(0, 45), Change(12000 + 77, ostrel::kCutoff, 0.9)});
  // Parameters are taken at the start of each host block: the point at 12077 lands in the
  // block that starts at 11776.
  const int differ = FirstDifference(a.left, b.left);
  EXPECT_GE(differ, 11776);
  EXPECT_LE(differ, 11777);
  EXPECT_GT(Brightness(b.left, 14400, 24000), 1.5 * Brightness(a.left, 14400, 24000));
}

// ---- MIDI controllers through the host-side parameters ----

// "Pitch Bend" at its ends moves the pitch by the bend range; at 0.5 it is centred.
TEST(Playing, PitchBendMovesThePitch) {
  const double range = ostrel::ParamDefault(ostrel::kBendRange);
  ASSERT_GT(range, 0.0);
  const struct {
    double value, semitones;
  } cases[] = {
      {0.5, 0.0}, {1.0, range * 8191.0 / 8192.0}, {0.0, -range}, {0.75, range * 4096.0 / 8192.0}};
  Player centre;
  ASSERT_TRUE(centre.Ok());
  const Take c = Play(*centre.inst, 36000, {NoteOn(0, 57)});
  const double base = PitchHz(c.left, 19200, 36000);
  // Note 57 sounds at 220 Hz times the octaves of the oscillators' ranges.
  const double octaves = std::log2(base / 220.0);
  EXPECT_NEAR(octaves, std::round(octaves), 0.02);
  for (const auto& k : cases) {
    Player p;
    ASSERT_TRUE(p.Ok());
    const Take t = Play(*p.inst, 36000, {NoteOn(0, 57), Change(9600, kPitchBendId, k.value)});
    const double ratio = PitchHz(t.left, 19200, 36000) / base;
    EXPECT_NEAR(12.0 * std::log2(ratio), k.semitones, 0.05) << k.value;
  }
}

// "Damper Ped" holds a released note until it goes up; "AllNoteOff" and "Contr. 120" release
// every note; "Channel Aftertouch" changes nothing.
TEST(Playing, ControllersHoldReleaseOrLeaveNotes) {
  const struct {
    std::vector<Cue> cues;
    bool soundingAtEnd;
    const char* what;
  } cases[] = {
      {{NoteOn(0, 60), NoteOff(4800, 60)}, false, "released"},
      {{Change(0, kDamperId, 1.0), NoteOn(0, 60), NoteOff(4800, 60)}, true, "pedal holds"},
      {{Change(0, kDamperId, 0.6), NoteOn(0, 60), NoteOff(4800, 60), Change(9600, kDamperId, 0.4)},
       false,
       "pedal up releases"},
      {{NoteOn(0, 60), Change(4800, kAllNotesOffId, 1.0)}, false, "all notes off"},
      {{NoteOn(0, 60), Change(4800, kContr120Id, 1.0)}, false, "controller 120"},
      {{NoteOn(0, 60), Change(4800, kAftertouchId, 1.0)}, true, "aftertouch"},
      {{NoteOn(0, 60), Change(4800, kModWheelId, 1.0)}, true, "mod wheel"},
  };
  for (const auto& k : cases) {
    Player p;
    ASSERT_TRUE(p.Ok());
    const Take t = Play(*p.inst, 96000, k.cues);
    const double level = Rms(t.left, 91200, 96000);
    if (k.soundingAtEnd)
      EXPECT_GT(level, 1e-3) << k.what;
    else
      EXPECT_LT(level, 1e-5) << k.what;
  }
  // Channel aftertouch leaves the sound exactly as it was.
  Player plain, pressed;
  ASSERT_TRUE(plain.Ok() && pressed.Ok());
  const Take a = Play(*plain.inst, 19200, {NoteOn(0, 60)});
  const Take b = Play(*pressed.inst, 19200, {NoteOn(0, 60), Change(4800, kAftertouchId, 1.0)});
  EXPECT_EQ(FirstDifference(a.left, b.left), -1);
}

// ---- State ----

// The byte offset of the name length in a state: magic, count, 55 values.
constexpr size_t kNameLengthAt = 8 + 8 * 55;

std::vector<uint8_t> WithName(std::vector<uint8_t> state, const std::string& name) {
  int32_t oldLength = 0;
  std::memcpy(&oldLength, state.data() + kNameLengthAt, 4);
  state.erase(state.begin() + kNameLengthAt, state.begin() + kNameLengthAt + 4 + oldLength);
  const int32_t length = static_cast<int32_t>(name.size());
  std::vector<uint8_t> field(4);
  std::memcpy(field.data(), &length, 4);
  field.insert(field.end(), name.begin(), name.end());
  state.insert(state.begin() + kNameLengthAt, field.begin(), field.end());
  return state;
}

std::string NameOf(const std::vector<uint8_t>& state) {
  int32_t length = 0;
  std::memcpy(&length, state.data() + kNameLengthAt, 4);
  return std::string(reinterpret_cast<const char*>(state.data() + kNameLengthAt + 4),
                     static_cast<size_t>(length));
}

// Parameters and name saved from one instance come back in another, and it plays the same.
TEST(Playing, StateMovesBetweenInstancesWithParametersNameAndSound) {
  Player a, b;
  ASSERT_TRUE(a.Ok() && b.Ok());
  IEditController& ca = *a.inst->Controller();
  const struct {
    ParamID id;
    double value;
  } edits[] = {{ostrel::kCutoff, 0.37},  {ostrel::kResonance, 0.61},
               {ostrel::kVco1Wave, 0.0}, {ostrel::kVcaRelease, 0.123456789},
               {ostrel::kPolyMode, 1.0}, {ostrel::kBendRange, 7.0 / 12.0}};
  for (const auto& e : edits) ca.setParamNormalized(e.id, e.value);
  std::vector<uint8_t> state;
  ASSERT_TRUE(a.inst->SaveState(state));
  const std::string name = "Glass Bell \xC3\xBC 2";
  ASSERT_EQ(a.inst->RestoreState(WithName(state, name)), kResultOk);
  ASSERT_TRUE(a.inst->SaveState(state));
  EXPECT_EQ(NameOf(state), name);

  ASSERT_EQ(b.inst->RestoreState(state), kResultOk);
  IEditController& cb = *b.inst->Controller();
  for (ParamID id = 0; id < 55; ++id)
    EXPECT_EQ(cb.getParamNormalized(id), ca.getParamNormalized(id)) << id;
  for (const auto& e : edits) EXPECT_NEAR(cb.getParamNormalized(e.id), e.value, 1e-12) << e.id;
  std::vector<uint8_t> again;
  ASSERT_TRUE(b.inst->SaveState(again));
  EXPECT_EQ(again, state);

  const std::vector<Cue> phrase = {NoteOn(0, 60), NoteOn(3000, 64), NoteOff(9000, 60),
                                   NoteOff(12000, 64)};
  const Take ta = Play(*a.inst, 24000, phrase);
  const Take tb = Play(*b.inst, 24000, phrase);
  EXPECT_GT(Rms(ta.left, 0, 24000), 1e-3);
  EXPECT_EQ(FirstDifference(ta.left, tb.left), -1);
  EXPECT_EQ(FirstDifference(ta.right, tb.right), -1);
}

// A damaged state from the host changes neither the parameters nor the name nor the sound.
TEST(Playing, DamagedStateChangesNothing) {
  Player p, reference;
  ASSERT_TRUE(p.Ok() && reference.Ok());
  for (Player* x : {&p, &reference})
    x->inst->Controller()->setParamNormalized(ostrel::kCutoff, 0.4);
  std::vector<uint8_t> good;
  ASSERT_TRUE(p.inst->SaveState(good));
  ASSERT_EQ(p.inst->RestoreState(WithName(good, "Keep Me")), kResultOk);
  ASSERT_EQ(reference.inst->RestoreState(WithName(good, "Keep Me")), kResultOk);
  ASSERT_TRUE(p.inst->SaveState(good));

  auto patched = [&](size_t at, int32_t v) {
    std::vector<uint8_t> s = good;
    std::memcpy(s.data() + at, &v, 4);
    return s;
  };
  const std::vector<std::vector<uint8_t>> damaged = {
      {},
      {0x6C, 0x74, 0x73},
      std::vector<uint8_t>(good.begin(), good.begin() + 6),
      patched(0, 0x12345678),
      patched(4, -1),
      patched(4, 513),
      patched(4, 0x7FFFFFFF),
  };
  for (size_t i = 0; i < damaged.size(); ++i) {
    p.inst->RestoreState(damaged[i]);
    std::vector<uint8_t> after;
    ASSERT_TRUE(p.inst->SaveState(after));
    EXPECT_EQ(after, good) << "damaged state " << i;
  }
  const std::vector<Cue> phrase = {NoteOn(0, 52), NoteOff(6000, 52)};
  const Take a = Play(*p.inst, 12000, phrase);
  const Take b = Play(*reference.inst, 12000, phrase);
  EXPECT_EQ(FirstDifference(a.left, b.left), -1);
}

// A negative name length reads as an empty name, and the bypass flag is read right after the
// length field, not from inside the values.
TEST(Playing, NegativeNameLengthKeepsTheBypassFlagInPlace) {
  Player p;
  ASSERT_TRUE(p.Ok());
  std::vector<uint8_t> state;
  ASSERT_TRUE(p.inst->SaveState(state));
  std::vector<uint8_t> damaged(state.begin(), state.begin() + kNameLengthAt);
  const int32_t tail[2] = {-8, 0};  // length -8, then "not bypassed"
  damaged.resize(damaged.size() + 8);
  std::memcpy(damaged.data() + kNameLengthAt, tail, 8);
  EXPECT_EQ(p.inst->RestoreState(damaged), kResultOk);
  const Take t = Play(*p.inst, 9600, {NoteOn(0, 60)});
  EXPECT_GT(Rms(t.left, 0, 9600), 1e-3) << "read as bypassed";
  std::vector<uint8_t> after;
  ASSERT_TRUE(p.inst->SaveState(after));
  EXPECT_EQ(NameOf(after), "");
  EXPECT_EQ(after.back(), 0);
}

// ---- What the host sees of the parameters ----

// Every parameter's display text reaches the host as UTF-16 equal to the table's own text,
// and the host's text-to-value finds a value that shows the same text.
TEST(Playing, DisplayTextsAndTextToValueForEveryParameter) {
  Player p;
  ASSERT_TRUE(p.Ok());
  IEditController& c = *p.inst->Controller();
  std::vector<iplug::IParam> table(ostrel::ParamCount);
  ostrel::DeclareParameters(table);
  for (int id = 0; id < ostrel::ParamCount; ++id) {
    for (double v : {0.0, 0.1, 0.25, 0.5, 0.77, 1.0}) {
      String128 text{};
      ASSERT_EQ(c.getParamStringByValue(static_cast<ParamID>(id), v, text), kResultOk) << id;
      const std::string shown = ostrel::host::ToUtf8(text);
      std::string expected;
      table[static_cast<size_t>(id)].FormatParamValue(
          table[static_cast<size_t>(id)].ParamUnitToValue(v), expected);
      EXPECT_EQ(shown, expected) << id << " at " << v;
      ParamValue back = -1.0;
      ASSERT_EQ(c.getParamValueByString(static_cast<ParamID>(id), text, back), kResultOk)
          << id << " '" << shown << "'";
      String128 again{};
      ASSERT_EQ(c.getParamStringByValue(static_cast<ParamID>(id), back, again), kResultOk);
      EXPECT_EQ(ostrel::host::ToUtf8(again), shown) << id << " at " << v;
    }
  }
}

// Host step counts: enumeration n-1, integer max-min, bool 1, continuous and "Bend Range" 0;
// the controller parameters are continuous.
TEST(Playing, HostStepCounts) {
  Player p;
  ASSERT_TRUE(p.Ok());
  const auto params = p.inst->Params();
  ASSERT_EQ(params.size(), 61u);
  for (int i = 0; i < ostrel::ParamCount; ++i) {
    const ostrel::ParamInfo& info = ostrel::GetParamInfo(i);
    int expected = 0;
    if (info.kind == iplug::ParamKind::Enum) expected = static_cast<int>(info.labels.size()) - 1;
    if (info.kind == iplug::ParamKind::Int)
      expected = static_cast<int>(info.maxValue - info.minValue);
    if (info.kind == iplug::ParamKind::Bool) expected = 1;
    const auto& host = params[static_cast<size_t>(i)];
    EXPECT_EQ(host.info.id, static_cast<ParamID>(i));
    EXPECT_EQ(host.title, info.name);
    EXPECT_EQ(host.info.stepCount, expected) << info.name;
  }
  EXPECT_EQ(params[ostrel::kBendRange].info.stepCount, 0);
  for (size_t i = 55; i < params.size(); ++i)
    EXPECT_EQ(params[i].info.stepCount, 0) << params[i].title;
}

}  // namespace
