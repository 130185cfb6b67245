// Key assignment: panel voice and poly allocation as tables of (action, key, expected voices).
#include "engine/key_assign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/envelope.h"
#include "engine/synth_engine.h"
#include "tests/engine/engine_test_support.h"

namespace ostrel {
namespace {

// Plays scripted actions against an engine and compares voice state after each one, first for the
// panel voice and then for poly slots. A table row names an action, a key and the state expected
// right after it; Perform turns the row into engine calls, and a short render then lets time pass
// before the next row. The engine lives through a whole case, so each row depends on the ones
// before it and their order matters. Separate tests cover the key stack limit, input clamps and
// glide, where pitch has to be followed over time.
enum class Act { On, Off, PedalDown, PedalUp, AllOff, HoldOn, HoldOff };

const char* ActName(Act a) {
  switch (a) {
    case Act::On:
      return "on";
    case Act::Off:
      return "off";
    case Act::PedalDown:
      return "pedal down";
    case Act::PedalUp:
      return "pedal up";
    case Act::AllOff:
      return "all notes off";
    case Act::HoldOn:
      return "gate hold on";
    case Act::HoldOff:
      return "gate hold off";
  }
  // Each Act returns above, so only a value outside the enum gets here. With no default label,
  // compilers that warn about unhandled enumerators can point out a new Act.
  return "?";
}

// The key is used by On and Off alone; table rows for the other actions pass 0. Gate Hold is a
// patch setting, so it is changed on a copy of the engine's current patch, which leaves the case's
// other settings as they were.
void Perform(SynthEngine& engine, Act act, int key) {
  Patch p = engine.patch;
  switch (act) {
    case Act::On:
      NoteOn(engine, key, 100);
      break;
    case Act::Off:
      NoteOff(engine, key);
      break;
    case Act::PedalDown:
      SetSustainPedal(engine, true);
      break;
    case Act::PedalUp:
      SetSustainPedal(engine, false);
      break;
    case Act::AllOff:
      AllNotesOff(engine);
      break;
    case Act::HoldOn:
      p.gateHold = 1;
      ApplyPatch(engine, p);
      break;
    case Act::HoldOff:
      p.gateHold = 0;
      ApplyPatch(engine, p);
      break;
  }
}

// What voice 0 does right after an action in panel mode.
enum class Env { Attack, Held, Released };

// Expected state of voice 0 right after the action, before any sample is rendered.
struct PanelStep {
  Act act;
  int key;
  double target1;  // VCO I
  double target2;  // VCO II
  Env env;
  // Counts keys kept by the pedal too: letting go of 60 with the pedal down leaves 1, and pedal up
  // brings it to 0.
  int keysHeld;
};

struct PanelCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table can't capture anything. It edits a
  // default Patch before the engine starts.
  void (*edit)(Patch&);
  std::vector<PanelStep> steps;
};

// Held covers decay and sustain. Idle counts as Released, because a short release may already have
// ended when the next row is checked.
Env EnvOf(const SynthVoice& v) {
  if (v.ampEnv.stage == kStageAttack) return Env::Attack;
  if (v.ampEnv.stage == kStageRelease || v.ampEnv.stage == kStageIdle) return Env::Released;
  return Env::Held;
}

TEST(KeyAssign, PanelModeTable) {
  const PanelCase cases[] = {
      {"1-voice last",
       [](Patch& p) { p.keyPriority = kLastKey; },
       {{Act::On, 60, 60, 60, Env::Attack, 1},
        {Act::On, 64, 64, 64, Env::Attack, 2},
        {Act::Off, 64, 60, 60, Env::Held, 1},
        {Act::Off, 60, 60, 60, Env::Released, 0}}},
      {"1-voice lowest",
       [](Patch&) {},
       {{Act::On, 64, 64, 64, Env::Attack, 1},
        {Act::On, 60, 60, 60, Env::Attack, 2},
        {Act::On, 67, 60, 60, Env::Attack, 3},
        {Act::Off, 60, 64, 64, Env::Held, 2}}},
      {"1-voice lowest legato",
       [](Patch& p) { p.trigger = kLegato; },
       {{Act::On, 64, 64, 64, Env::Attack, 1},
        {Act::On, 60, 60, 60, Env::Held, 2},
        {Act::On, 67, 60, 60, Env::Held, 3}}},
      {"1-voice last legato",
       [](Patch& p) {
         // Both settings matter here: 64 takes over by last-key priority without a new attack, and
         // letting go of 60 then changes nothing.
         p.trigger = kLegato;
         p.keyPriority = kLastKey;
       },
       {{Act::On, 60, 60, 60, Env::Attack, 1},
        {Act::On, 64, 64, 64, Env::Held, 2},
        {Act::Off, 60, 64, 64, Env::Held, 1}}},
      {"2-voice",
       [](Patch& p) { p.voices = kTwoVoice; },
       {{Act::On, 48, 48, 48, Env::Attack, 1},
        {Act::On, 60, 60, 48, Env::Attack, 2},
        {Act::On, 55, 60, 48, Env::Attack, 3},
        {Act::Off, 60, 55, 48, Env::Held, 2},
        {Act::Off, 55, 48, 48, Env::Held, 1},
        {Act::Off, 48, 48, 48, Env::Released, 0}}},
      {"sustain pedal",
       [](Patch&) {},
       {{Act::On, 60, 60, 60, Env::Attack, 1},
        {Act::PedalDown, 0, 60, 60, Env::Held, 1},
        {Act::Off, 60, 60, 60, Env::Held, 1},
        {Act::PedalUp, 0, 60, 60, Env::Released, 0}}},
      {"sustained key struck again survives pedal up",
       [](Patch& p) { p.keyPriority = kLastKey; },
       {{Act::On, 60, 60, 60, Env::Attack, 1},
        {Act::On, 64, 64, 64, Env::Attack, 2},
        {Act::PedalDown, 0, 64, 64, Env::Held, 2},
        {Act::Off, 60, 64, 64, Env::Held, 2},
        {Act::Off, 64, 64, 64, Env::Held, 2},
        {Act::On, 60, 60, 60, Env::Attack, 2},
        {Act::PedalUp, 0, 60, 60, Env::Held, 1},
        {Act::Off, 60, 60, 60, Env::Released, 0}}},
      {"gate hold",
       [](Patch&) {},
       {{Act::On, 52, 52, 52, Env::Attack, 1},
        {Act::Off, 52, 52, 52, Env::Released, 0},
        {Act::HoldOn, 0, 52, 52, Env::Attack, 0},
        {Act::On, 57, 57, 57, Env::Attack, 1},
        {Act::Off, 57, 57, 57, Env::Held, 0},
        {Act::AllOff, 0, 57, 57, Env::Attack, 0},
        {Act::HoldOff, 0, 57, 57, Env::Released, 0}}},
      {"all notes off",
       [](Patch& p) { p.voices = kTwoVoice; },
       {{Act::On, 48, 48, 48, Env::Attack, 1},
        {Act::On, 60, 60, 48, Env::Attack, 2},
        {Act::AllOff, 0, 60, 48, Env::Released, 0},
        {Act::Off, 60, 60, 48, Env::Released, 0}}},
  };
  for (const PanelCase& tc : cases) {
    SynthEngine engine;
    Patch p;
    tc.edit(p);
    test::StartEngine(engine, p);
    test::Render(engine, 2000);
    int index = 0;
    for (const PanelStep& s : tc.steps) {
      // The checks come before the render, since 2000 samples later an attack would already read
      // as Held.
      Perform(engine, s.act, s.key);
      const SynthVoice& v = engine.voices[0];
      const std::string where = std::string(tc.name) + ", step " + std::to_string(index++) + " (" +
                                ActName(s.act) + " " + std::to_string(s.key) + ")";
      EXPECT_EQ(v.target1, s.target1) << where;
      EXPECT_EQ(v.target2, s.target2) << where;
      EXPECT_EQ(EnvOf(v), s.env) << where;
      // The gate has to agree with the envelope: open during attack and hold, closed once
      // released.
      EXPECT_EQ(v.gate, s.env != Env::Released) << where;
      EXPECT_EQ(engine.keyCount, s.keysHeld) << where;
      // The panel voice never carries a key number; its pitch comes from the two targets.
      EXPECT_EQ(v.key, -1) << where;
      // Panel mode plays on voice 0 alone, so the other slots must stay silent.
      for (int slot = 1; slot < kVoiceCount; ++slot) {
        EXPECT_FALSE(IsSounding(engine.voices[slot])) << where;
      }
      test::Render(engine, 2000);  // attacks finish before the next action
    }
  }
}

// Expected state per slot. Both vectors need at least polyVoices entries, as the loop indexes them
// without a bounds check.
struct PolyStep {
  Act act;
  int key;
  std::vector<int> keys;   // slot keys, -1 none
  std::vector<int> gates;  // 1 gate open
  // The check covers both directions: this slot must be in attack and no other checked slot may
  // be, so earlier attacks have to finish during the render between rows.
  int attacked;            // slot that starts an attack, -1 none
};

struct PolyCase {
  const char* name;
  int polyVoices;
  std::vector<PolyStep> steps;
};

// A new key goes to the slot already holding that key, else to an idle slot, else to the quietest
// releasing slot, else to the one with the oldest note. With two slots, 60 and 64 fill them, 67
// replaces 60 in slot 0 and 69 then replaces 64 in slot 1. Under Gate Hold, slot 0 drones with its
// gate open and no key, so 60 goes to slot 1 and 64 borrows slot 0, which returns to the drone
// when 64 is let go.
TEST(KeyAssign, PolyModeTable) {
  const PolyCase cases[] = {
      {"third key steals the oldest",
       2,
       {{Act::On, 60, {60, -1}, {1, 0}, 0},
        {Act::On, 64, {60, 64}, {1, 1}, 1},
        {Act::On, 67, {67, 64}, {1, 1}, 0},
        {Act::On, 69, {67, 69}, {1, 1}, 1}}},
      {"same key reuses its slot while held",
       3,
       {{Act::On, 60, {60, -1, -1}, {1, 0, 0}, 0},
        {Act::On, 60, {60, -1, -1}, {1, 0, 0}, 0},
        {Act::Off, 60, {-1, -1, -1}, {0, 0, 0}, -1},
        // A released slot no longer carries its key: the idle slot comes first.
        {Act::On, 60, {-1, 60, -1}, {0, 1, 0}, 1}}},
      {"idle slot before releasing slot",
       3,
       {{Act::On, 60, {60, -1, -1}, {1, 0, 0}, 0},
        {Act::On, 64, {60, 64, -1}, {1, 1, 0}, 1},
        {Act::Off, 60, {-1, 64, -1}, {0, 1, 0}, -1},
        {Act::On, 67, {-1, 64, 67}, {0, 1, 1}, 2}}},
      {"quietest releasing slot is stolen",
       3,
       {{Act::On, 60, {60, -1, -1}, {1, 0, 0}, 0},
        {Act::On, 62, {60, 62, -1}, {1, 1, 0}, 1},
        {Act::On, 64, {60, 62, 64}, {1, 1, 1}, 2},
        {Act::Off, 62, {60, -1, 64}, {1, 0, 1}, -1},
        {Act::Off, 64, {60, -1, -1}, {1, 0, 0}, -1},
        {Act::On, 67, {60, 67, -1}, {1, 1, 0}, 1}}},
      {"sustain pedal",
       3,
       {{Act::On, 60, {60, -1, -1}, {1, 0, 0}, 0},
        {Act::PedalDown, 0, {60, -1, -1}, {1, 0, 0}, -1},
        {Act::Off, 60, {60, -1, -1}, {1, 0, 0}, -1},
        {Act::On, 64, {60, 64, -1}, {1, 1, 0}, 1},
        {Act::PedalUp, 0, {-1, 64, -1}, {0, 1, 0}, -1},
        {Act::PedalDown, 0, {-1, 64, -1}, {0, 1, 0}, -1},
        {Act::On, 67, {-1, 64, 67}, {0, 1, 1}, 2},
        {Act::Off, 67, {-1, 64, 67}, {0, 1, 1}, -1},
        {Act::On, 67, {-1, 64, 67}, {0, 1, 1}, 2},  // struck again: no longer sustained
        {Act::Off, 64, {-1, 64, 67}, {0, 1, 1}, -1},
        {Act::PedalUp, 0, {-1, -1, 67}, {0, 0, 1}, -1}}},
      {"gate hold drone on slot 0",
       2,
       {{Act::HoldOn, 0, {-1, -1}, {1, 0}, 0},
        {Act::On, 60, {-1, 60}, {1, 1}, 1},
        {Act::On, 64, {64, 60}, {1, 1}, 0},
        {Act::Off, 64, {-1, 60}, {1, 1}, -1},
        {Act::Off, 60, {-1, -1}, {1, 0}, -1},
        {Act::HoldOff, 0, {-1, -1}, {0, 0}, -1}}},
      {"all notes off",
       3,
       {{Act::On, 60, {60, -1, -1}, {1, 0, 0}, 0},
        {Act::On, 64, {60, 64, -1}, {1, 1, 0}, 1},
        {Act::AllOff, 0, {-1, -1, -1}, {0, 0, 0}, -1},
        {Act::HoldOn, 0, {-1, -1, -1}, {1, 0, 0}, 0},
        // Slot 0 keeps its gate under Gate Hold while its envelopes release.
        {Act::AllOff, 0, {-1, -1, -1}, {1, 0, 0}, -1}}},
  };
  for (const PolyCase& tc : cases) {
    SynthEngine engine;
    Patch p;
    p.polyMode = kPoly;
    p.polyVoices = tc.polyVoices;
    p.vcaRelease = 0.8;  // about 2.2 s, so released slots are still releasing at the next step
    test::StartEngine(engine, p);
    int index = 0;
    for (const PolyStep& s : tc.steps) {
      Perform(engine, s.act, s.key);
      const std::string where = std::string(tc.name) + ", step " + std::to_string(index++) + " (" +
                                ActName(s.act) + " " + std::to_string(s.key) + ")";
      for (int slot = 0; slot < tc.polyVoices; ++slot) {
        const SynthVoice& v = engine.voices[slot];
        EXPECT_EQ(v.key, s.keys[slot]) << where << " slot " << slot;
        EXPECT_EQ(v.gate, s.gates[slot] != 0) << where << " slot " << slot;
        // Compares two booleans, so a missing attack and an unwanted one both fail.
        EXPECT_EQ(v.ampEnv.stage == kStageAttack, slot == s.attacked) << where << " slot " << slot;
        // A slot without a key may keep the target of its last note, so the target is checked only
        // where a key is assigned.
        if (s.keys[slot] >= 0) {
          EXPECT_EQ(v.target1, s.keys[slot]) << where << " slot " << slot;
        }
      }
      // Separates releases in level. At release 0.8 the time constant is about 26000 samples, so
      // 2000 samples shrink level + 0.02 by about 7 percent, and the slot let go first is the
      // quieter one when 67 arrives.
      test::Render(engine, 2000);
    }
  }
}

TEST(KeyAssign, StackLimitsAndInputClamps) {
  SynthEngine engine;
  Patch p;
  p.keyPriority = kLastKey;
  test::StartEngine(engine, p);
  // Sends 40 keys, 20 to 59, at a stack of 32. The last one accepted is 51, and the other eight
  // must change neither the count nor the target.
  for (int key = 20; key < 20 + 40; ++key) NoteOn(engine, key, 90);
  EXPECT_EQ(engine.keyCount, kMaxHeldKeys);
  EXPECT_EQ(engine.voices[0].target1, 20 + kMaxHeldKeys - 1);  // a 33rd key is not stacked
  EXPECT_DOUBLE_EQ(engine.lastVelocity, 90.0 / 127.0);

  NoteOn(engine, 25, 0);  // velocity 0 is a note off
  EXPECT_EQ(engine.keyCount, kMaxHeldKeys - 1);
  // Key numbers run from 0 to 127. Calls just outside that range must leave the stack alone.
  NoteOn(engine, -1, 100);
  NoteOn(engine, 128, 100);
  NoteOff(engine, -1);
  EXPECT_EQ(engine.keyCount, kMaxHeldKeys - 1);

  uint32_t mask[4];
  HeldKeyMask(engine, mask);
  // A key sits in word key / 32 at bit key % 32. Keys 20 to 31 fill the top 12 bits of word 0, and
  // key 25 was removed above; 32 to 51 fill the low 20 bits of word 1.
  EXPECT_EQ(mask[0], 0xFFF00000u & ~(1u << 25));  // keys 20..31 without 25
  EXPECT_EQ(mask[1], 0x000FFFFFu);                // keys 32..51
  EXPECT_EQ(mask[2], 0u);

  // Pitch bend is held to -1..1 and the mod wheel to 0..1, so values beyond either end stop at the
  // limit.
  SetPitchBend(engine, 3.0);
  EXPECT_EQ(engine.pitchBend, 1.0);
  SetPitchBend(engine, -3.0);
  EXPECT_EQ(engine.pitchBend, -1.0);
  SetModWheel(engine, 1.5);
  EXPECT_EQ(engine.modWheel, 1.0);
  SetModWheel(engine, -0.5);
  EXPECT_EQ(engine.modWheel, 0.0);
}

TEST(KeyAssign, TwoVoiceGlideMovesOnlyVcoOne) {
  SynthEngine engine;
  Patch p;
  p.voices = kTwoVoice;
  p.glide = 0.5;
  test::StartEngine(engine, p);
  NoteOn(engine, 48, 100);
  test::Render(engine, 4800);
  NoteOn(engine, 60, 100);
  NoteOff(engine, 48);
  NoteOn(engine, 36, 100);  // held now: 60 and 36
  test::Render(engine, 1);
  const SynthVoice& v = engine.voices[0];
  EXPECT_EQ(v.pitch2, 36.0);  // VCO II jumps to the bottom key
  EXPECT_GT(v.pitch1, 48.0);  // VCO I is on its way from 48 to 60
  EXPECT_LT(v.pitch1, 49.0);
  // About 29 time constants, which leaves far less than the allowed 1e-3 semitones.
  test::Render(engine, 48000);
  EXPECT_NEAR(v.pitch1, 60.0, 1e-3);
}

// Glide moves the pitch exponentially with a time constant of 0.002 x 300 ^ "Glide" seconds.
TEST(KeyAssign, GlideTimeConstantFollowsTheGlideKnob) {
  for (double glide : {0.2, 0.5, 0.8}) {
    SynthEngine engine;
    Patch p;
    p.keyPriority = kLastKey;
    test::StartEngine(engine, p);
    NoteOn(engine, 48, 100);  // no glide yet: the pitch jumps to 48
    test::Render(engine, 64);
    p.glide = glide;
    ApplyPatch(engine, p);
    NoteOn(engine, 60, 100);  // gate still open: glides from 48
    const double tauSeconds = 0.002 * std::pow(300.0, glide);
    // One time constant in whole samples, about 300 at glide 0.2 and 9204 at 0.8. Rounding is off
    // by at most half a sample, which in the shortest case shifts the result by about 0.0006,
    // inside the 1e-3 tolerance.
    const int32_t n = static_cast<int32_t>(std::lround(tauSeconds * 48000.0));
    test::Render(engine, n);
    const double moved = (engine.voices[0].pitch1 - 48.0) / 12.0;
    // After one time constant 1 - 1/e of the way is done, about 63 percent, or 7.6 of the 12
    // semitones.
    EXPECT_NEAR(moved, 1.0 - std::exp(-1.0), 1e-3) << glide;
    EXPECT_EQ(engine.voices[0].pitch2, engine.voices[0].pitch1) << "1-voice glides both";
  }
}

TEST(KeyAssign, PolyStealWithGlideGlidesFromStolenNote) {
  SynthEngine engine;
  Patch p;
  p.polyMode = kPoly;
  p.polyVoices = 2;
  p.glide = 0.5;
  test::StartEngine(engine, p);
  NoteOn(engine, 60, 100);
  NoteOn(engine, 64, 100);
  test::Render(engine, 4800);
  NoteOn(engine, 72, 100);  // steals slot 0 while it sounds
  // Stealing sets the new target at once but leaves the pitch at the old note, and rendering then
  // moves it. Jumping here would lose the glide.
  EXPECT_EQ(engine.voices[0].target1, 72.0);
  EXPECT_EQ(engine.voices[0].pitch1, 60.0);
  NoteOff(engine, 64);
  test::Render(engine, 48000);  // slot 1 falls idle
  NoteOn(engine, 50, 100);      // a free slot jumps
  // Slot 0 still holds 72, so 50 takes slot 1. That slot last played 64, yet the pitch goes
  // straight to 50 although glide is on, because an idle slot has no sounding note to glide from.
  EXPECT_EQ(engine.voices[1].pitch1, 50.0);
}

}  // namespace
}  // namespace ostrel
