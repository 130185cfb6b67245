// Filter and amplifier: self-oscillation, cutoff limits, key tracking, pan, velocity.
#include "engine/filter_amplifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/control_laws.h"
#include "engine/key_assign.h"
#include "engine/synth_engine.h"
#include "tests/engine/engine_test_support.h"

namespace ostrel {
namespace {

// Checks the filter and amplifier partly by measuring rendered audio and partly by calling
// DeriveControls and TickVoiceControl and turning the filter coefficient back into hertz. Each
// case builds a new engine, since state left by an earlier note would disturb the comparison. The
// patch goes in through StartEngine before the note is played, because that call ends with a
// reset. Most expectations are ratios or limits, so they don't depend on the absolute output
// level.
TEST(Filter, SelfOscillatesAtFullResonanceAndStaysSilentAtHalf) {
  struct Case {
    double resonance;
    bool oscillates;
  };
  for (const Case tc : {Case{1.0, true}, Case{0.5, false}}) {
    SynthEngine engine;
    Patch p;
    // With every source at zero, whatever is heard comes from the filter itself.
    p.mixVco1 = 0.0;
    p.mixVco2 = 0.0;
    p.mixNoise = 0.0;
    p.mixExt = 0.0;
    p.vcfEnv = 0.0;
    p.vcaSustain = 1.0;
    p.resonance = tc.resonance;  // base cutoff about 1 kHz at the default "Cutoff"
    test::StartEngine(engine, p);
    NoteOn(engine, 60, 100);
    const test::Stereo out = test::Render(engine, 96000);
    const double rms = test::Rms(out.left, 48000);
    EXPECT_LE(test::PeakAbs(out.left), 1.0);
    if (tc.oscillates) {
      EXPECT_GT(rms, 0.1);
      const double cutoff = DeriveControls(engine, 0.0).baseCutoffHz;
      // The resonance factor in the cutoff table below, 2 ^ (4/3 * r^6), is about 2.52 at
      // resonance 1, so the tone should lie between one and four times the base cutoff.
      const double hz = test::ZeroCrossingHz(out.left, 48000.0, 48000);
      EXPECT_GT(hz, cutoff) << "tone near the raised cutoff";
      EXPECT_LT(hz, 4.0 * cutoff);
    } else {
      EXPECT_LT(rms, 1e-3);
    }
  }
}

TEST(Filter, CutoffIsHeldBetween18HzAndFourTenthsOfTheOversampledRate) {
  struct Case {
    int law;
    double cutoff;
    double envAmount;
    double expectedHz;
  };
  // The upper limit is 0.4 * 192000 = 76800 Hz. The linear case comes to about 34008 Hz, below
  // that limit, so it tests the law and not the clamp.
  const double osr = 4 * 48000.0;
  for (const Case tc :
       {Case{kExponentialCutoff, 1.0, 1.0, 0.4 * osr}, Case{kLinearCutoff, -1.0, 0.0, 18.0},
        Case{kExponentialCutoff, -1.0, 0.0, 18.0},
        // linear law: envelope adds 16 kHz to the 18 kHz base, then the
        // resonance factor
        Case{kLinearCutoff, 1.0, 1.0, 34000.0 * std::pow(2.0, 4.0 / 3.0 * std::pow(0.25, 6))}}) {
    SynthEngine engine;
    Patch p;
    p.cutoffLaw = tc.law;
    p.cutoff = tc.cutoff;
    p.vcfEnv = tc.envAmount;
    test::StartEngine(engine, p);
    NoteOn(engine, 60, 100);
    // Parks the filter envelope at full level. The attack that NoteOn has just begun would not yet
    // add the whole envelope amount.
    engine.voices[0].filterEnv.level = 1.0;
    engine.voices[0].filterEnv.stage = kStageSustain;
    engine.voices[0].filterEnv.sustain = 1.0;
    const ControlValues c = DeriveControls(engine, 0.0);
    const VoiceControl vc = TickVoiceControl(engine.voices[0], 0, engine.patch, c, 0.0, osr, 1.0);
    // Inverts coefficient = 2 * sin(pi * fc / osr). The limit of 0.4 keeps the angle below a
    // quarter turn, where asin gives a single answer.
    const double fc = std::asin(vc.filterCoef / 2.0) * osr / std::numbers::pi;
    EXPECT_NEAR(fc, tc.expectedHz, 0.1) << tc.law << " " << tc.cutoff;
    // Damping must follow the limited cutoff, not the requested one: 18 Hz gives 0.022 / 1.12 +
    // 0.004, about 0.0236.
    EXPECT_NEAR(vc.damping, 0.022 / (tc.expectedHz / 150.0 + 1.0) + 0.004, 1e-9);
  }
}

TEST(Filter, KeyTrackingMovesCutoffByOctaves) {
  // Full key tracking: an octave up the keyboard doubles the cutoff under either law.
  for (int law : {kLinearCutoff, kExponentialCutoff}) {
    double coef[2];
    const int keys[2] = {48, 60};
    for (int i = 0; i < 2; ++i) {
      SynthEngine engine;
      Patch p;
      p.cutoffLaw = law;
      p.keyTrack = 1.0;
      p.vcfEnv = 0.0;
      // A middle setting, so that neither key reaches a cutoff limit, which would spoil the ratio
      // of 2.
      p.cutoff = 0.3;
      test::StartEngine(engine, p);
      NoteOn(engine, keys[i], 100);
      const double osr = 4 * 48000.0;
      const VoiceControl vc = TickVoiceControl(engine.voices[0], 0, engine.patch,
                                               DeriveControls(engine, 0.0), 0.0, osr, 1.0);
      // Holds hertz, not the raw coefficient: the sine would keep the ratio from being exactly 2.
      coef[i] = std::asin(vc.filterCoef / 2.0) * osr / std::numbers::pi;
    }
    EXPECT_NEAR(coef[1] / coef[0], 2.0, 1e-9) << law;
  }
}

TEST(Amplifier, StereoSpreadPansPolySlotsOnly) {
  struct Case {
    int polyMode;
    int key;
    double expectedLeftOverRight;
  };
  // Slot 0 at -0.8, slot 1 at +0.8: gains sqrt(0.9) and sqrt(0.1), a ratio of 3.
  for (const Case tc : {Case{kPoly, 60, 3.0}, Case{kPanel, 60, 1.0}}) {
    SynthEngine engine;
    Patch p;
    p.polyMode = tc.polyMode;
    p.stereoSpread = 1.0;
    test::StartEngine(engine, p);
    NoteOn(engine, tc.key, 100);
    const test::Stereo out = test::Render(engine, 24000);
    EXPECT_NEAR(test::Rms(out.left, 4800) / test::Rms(out.right, 4800), tc.expectedLeftOverRight,
                1e-3)
        << tc.polyMode;
  }
  SynthEngine engine;
  Patch p;
  p.polyMode = kPoly;
  p.stereoSpread = 1.0;
  test::StartEngine(engine, p);
  NoteOn(engine, 60, 100);
  NoteOn(engine, 72, 100);  // slot 1 sits right
  // Silences slot 0 by hand, gate and envelope both, so that slot 1 is measured alone. A NoteOff
  // would leave its release in the left channel.
  engine.voices[0].gate = false;
  engine.voices[0].ampEnv.stage = kStageIdle;
  const test::Stereo out = test::Render(engine, 24000);
  EXPECT_NEAR(test::Rms(out.right, 4800) / test::Rms(out.left, 4800), 3.0, 1e-3);
}

TEST(Amplifier, VelocityScalesLevel) {
  double rms[2];
  const int velocities[2] = {127, 64};
  for (int i = 0; i < 2; ++i) {
    SynthEngine engine;
    Patch p;
    p.velocityToVca = 1.0;
    test::StartEngine(engine, p);
    NoteOn(engine, 55, velocities[i]);
    rms[i] = test::Rms(test::Render(engine, 24000).left, 4800);
  }
  // The tolerance needs velocity to act as a plain gain and two new engines to render the same
  // signal from the same key.
  EXPECT_NEAR(rms[1] / rms[0], 64.0 / 127.0, 1e-6);
}

}  // namespace
}  // namespace ostrel
