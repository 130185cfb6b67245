// The six GEN recipes, step for step; the order of the draws decides every value.
#include "generator/kind_recipes.h"

#include <algorithm>

#include "generator/recipe_draws.h"

namespace ostrel {

namespace {

// Turns a kind, a sub-type and a run of random draws into a sound by writing patch fields.
// RunKindRecipe picks the recipe. Where the sub-types share fields the recipe writes those first,
// then a switch adds the sub-type's own or overwrites shared ones. A field no step writes keeps
// what the patch came with, so the defaults must already be in place, as DrawGenSound sees to. The
// only state carried along is the GenRandom: adding, dropping or swapping one draw changes the
// later values of the same seed, further attempts included.
constexpr int32_t kSubtypeCounts[kGenKindCount] = {5, 5, 4, 6, 5, 6};
// Looked up by the kind number alone, so the order has to match kSubtypeCounts and the cases of
// RunKindRecipe.
constexpr const char* kKindNames[kGenKindCount] = {"Bass",  "Lead",     "Scream",
                                                   "Weird", "Coldwave", "Sovietwave"};

// Maps a bad sub-type to the last one, the one each recipe's default label handles: for kind 2
// with its 4 sub-types, 7 and -1 both give 3. The kind itself is not checked and must be 0..5; the
// recipes pass their own fixed number. Raising a count without adding a case would send two
// sub-types to default.
int32_t ValidSubtype(int32_t kind, int32_t subtype) {
  int32_t n = kSubtypeCounts[kind];
  return (subtype < 0 || subtype >= n) ? n - 1 : subtype;
}

// Handles ranges as plain numbers with k2ft as the ceiling, so a step up from k2ft stays there.
// The explicit int32_t lets the sum and the constant be compared as one type.
int32_t RangeUp(int32_t range, int32_t steps) {
  return std::min<int32_t>(range + steps, k2ft);
}

}  // namespace

// The smallest count is 4, which DrawGenSubtype depends on: it also picks from count - 1, and a
// pick from 0 would divide by zero.
int32_t GenSubtypeCount(int32_t kind) {
  return kSubtypeCounts[(kind < 0 || kind >= kGenKindCount) ? 0 : kind];
}

// The result points to a string literal: it stays valid for the life of the module and is not the
// caller's to free.
const char* GenKindName(int32_t kind) {
  return kKindNames[(kind < 0 || kind >= kGenKindCount) ? 0 : kind];
}

// The 16-foot range and three amplifier values are shared; sub-types 2 and 4 overwrite some of
// them. An overwritten value has still used up its draw, so the shared lines cannot be moved into
// single cases without changing what a seed gives.
bool GenerateBass(int32_t subtype, GenRandom& rng, Patch& p) {
  p.vco1Range = k16ft;
  p.vcaSustain = U(rng, 0.75, 1);
  p.vcaDecay = U(rng, 0.42, 0.58);
  p.vcaRelease = U(rng, 0.2, 0.32);
  // The first argument is this recipe's own kind number; a wrong one would clamp against another
  // kind's count.
  switch (ValidSubtype(0, subtype)) {
    case 0:
      p.vco1Wave = kSaw;
      p.vco2Wave = C(rng, 0.7) ? kSaw : kPulse;
      // Two oscillators in the same range get a detune of at least 0.015 either way, so they never
      // line up exactly; an octave apart they stay in tune. The first branch takes two more draws
      // than the second, so this coin also shifts all later values.
      if (C(rng, 0.75)) {
        p.vco2Range = k16ft;
        // Sign first, then size: unit draws of 0.7 and 0.5 give a negative sign and 0.5 * 0.035 +
        // 0.015, so -0.0325.
        p.vco2Detune = SignedU(rng, 0.015, 0.05);
      } else {
        p.vco2Range = k8ft;
        p.vco2Detune = 0;
      }
      p.mixVco1 = U(rng, 0.85, 1);
      p.mixVco2 = U(rng, 0.6, 1);
      p.cutoff = U(rng, 0.22, 0.33);
      p.resonance = U(rng, 0.3, 0.7);
      p.vcfEnv = U(rng, 0.4, 0.65);
      p.vcfDecay = U(rng, 0.38, 0.52);
      p.vcfSustain = U(rng, 0.05, 0.3);
      p.filterDrive = U(rng, 0.6, 1);
      break;
    case 1:
      p.vco1Wave = C(rng, 0.5) ? kSquare : kSaw;
      p.vco2Range = C(rng, 0.5) ? k32ft : k16ft;
      p.vco2Wave = P(rng, {kTriangle, kSaw, kSquare});
      p.vco1Fm = U(rng, 0.3, 0.55);
      p.mixVco1 = 1;
      p.mixVco2 = U(rng, 0, 0.3);
      p.cutoff = U(rng, 0.26, 0.36);
      p.resonance = U(rng, 0.35, 0.6);
      p.vcfEnv = U(rng, 0.35, 0.55);
      p.vcfDecay = U(rng, 0.42, 0.55);
      p.vcfSustain = U(rng, 0.1, 0.3);
      p.filterDrive = U(rng, 0.7, 1);
      break;
    // Both envelopes sustain at 0, so a held note dies away by itself. The shared amplifier
    // sustain, decay and release are all replaced here.
    case 2:
      p.vco1Wave = P(rng, {kSaw, kPulse, kSquare});
      p.vco2Wave = P(rng, {kSaw, kSquare, kTriangle});
      p.vco2Range = C(rng, 0.7) ? k16ft : k8ft;
      p.mixVco1 = U(rng, 0.75, 1);
      p.mixVco2 = U(rng, 0.4, 0.85);
      p.cutoff = U(rng, 0.16, 0.26);
      p.resonance = U(rng, 0.35, 0.6);
      p.vcfEnv = U(rng, 0.6, 0.85);
      p.vcfSustain = 0;
      p.vcfDecay = U(rng, 0.3, 0.4);
      p.vcaSustain = 0;
      p.vcaDecay = U(rng, 0.42, 0.52);
      p.vcaRelease = U(rng, 0.25, 0.35);
      break;
    case 3:
      p.vco1Range = k16ft;
      p.vco2Range = k16ft;
      p.vco1Wave = C(rng, 0.6) ? kTriangle : kSquare;
      p.vco2Wave = P(rng, {kSquare, kSaw, kTriangle});
      p.mixVco1 = U(rng, 0.8, 1);
      p.mixVco2 = U(rng, 0, 0.55);
      p.cutoff = U(rng, 0.18, 0.26);
      p.resonance = U(rng, 0.2, 0.55);
      p.vcfEnv = U(rng, 0.3, 0.5);
      p.vcfDecay = U(rng, 0.3, 0.45);
      p.vcfSustain = U(rng, 0, 0.15);
      break;
    // Sub-type 4 sounds VCO 1 alone. With mixVco2 at 0, VCO 2's wave, range and detune are left as
    // the patch had them.
    default:
      p.mixVco1 = 1;
      p.mixVco2 = 0;
      p.vco1Wave = C(rng, 0.65) ? kSaw : kSquare;
      p.cutoff = U(rng, 0.18, 0.26);
      p.resonance = U(rng, 0.68, 0.84);
      p.vcfEnv = U(rng, 0.6, 0.85);
      p.vcfSustain = 0;
      p.vcfDecay = U(rng, 0.33, 0.45);
      p.vcfRelease = U(rng, 0.2, 0.3);
      p.vcaSustain = 1;
      p.glide = U(rng, 0.3, 0.5);
      p.trigger = C(rng, 0.5) ? kLegato : kEveryKey;
      break;
  }
  return true;
}

// Attack, vibrato and glide are optional here: each has a coin, and its values are drawn only when
// the coin comes up true. Two seeds can therefore reach the switch after a different number of
// draws.
bool GenerateLead(int32_t subtype, GenRandom& rng, Patch& p) {
  p.vcaSustain = 1;
  p.vcaRelease = U(rng, 0.22, 0.38);
  if (C(rng, 0.2)) {
    p.vcaAttack = U(rng, 0.15, 0.3);
  } else {
    p.vcaAttack = 0;
  }
  p.vco1Range = C(rng, 0.7) ? k8ft : k4ft;
  // Reads vco1Range, so it has to follow the line that sets it: the same range six times in ten,
  // else one step higher.
  p.vco2Range = C(rng, 0.6) ? p.vco1Range : RangeUp(p.vco1Range, 1);
  if (C(rng, 0.55)) {
    // One draw serves both oscillators, so the vibrato moves them by the same depth and their
    // interval holds. Two draws would let them drift apart within each LFO cycle.
    double depth = U(rng, 0.1, 0.16);
    p.vco1Mod = depth;
    p.vco2Mod = depth;
    p.lfoRate = U(rng, 0.45, 0.56);
  }
  if (C(rng, 0.5)) p.glide = U(rng, 0.2, 0.45);
  switch (ValidSubtype(1, subtype)) {
    case 0:
      p.vco1Wave = kSaw;
      p.vco2Wave = C(rng, 0.6) ? kSaw : kPulse;
      p.vco2Detune = SignedU(rng, 0.02, 0.06);
      p.mixVco1 = 1;
      p.mixVco2 = U(rng, 0.6, 1);
      p.cutoff = U(rng, 0.5, 0.66);
      p.resonance = U(rng, 0.3, 0.55);
      p.vcfEnv = U(rng, 0.25, 0.45);
      p.vcfDecay = U(rng, 0.5, 0.62);
      p.vcfSustain = U(rng, 0.4, 0.6);
      break;
    case 1:
      p.vco1Wave = P(rng, {kSquare, kPulse, kNarrowPulse});
      p.vco2Wave = P(rng, {kNarrowPulse, kPulse, kSquare});
      p.mixVco1 = 1;
      p.vco2Detune = U(rng, 0.01, 0.04);
      p.mixVco2 = U(rng, 0.5, 0.9);
      p.cutoff = U(rng, 0.56, 0.7);
      p.resonance = U(rng, 0.25, 0.45);
      p.vcfEnv = U(rng, 0.2, 0.35);
      p.vcfDecay = U(rng, 0.5, 0.62);
      p.vcfSustain = U(rng, 0.5, 0.65);
      // Swaps any vibrato for a stepped filter. The patch has one LFO shape and rate for pitch and
      // filter, so the pitch depths are cleared; otherwise a vibrato drawn above would jump in
      // sample-and-hold steps too.
      if (C(rng, 0.35)) {
        p.lfoShape = kLfoSampleHold;
        p.vcfMod = U(rng, 0.12, 0.22);
        p.vco1Mod = 0;
        p.vco2Mod = 0;
        p.lfoRate = U(rng, 0.5, 0.6);
      }
      break;
    case 2:
      p.vco1Wave = kSaw;
      p.vco2Wave = kSaw;
      p.filterMode = kBandPass;
      // Replaces the shared coin's choice: in this sub-type VCO 2 is one step up whenever there is
      // room below k2ft.
      p.vco2Range = RangeUp(p.vco1Range, 1);
      p.cutoff = U(rng, 0.5, 0.6);
      p.resonance = U(rng, 0.6, 0.76);
      p.vcfEnv = U(rng, 0.25, 0.4);
      p.vcfSustain = U(rng, 0.45, 0.6);
      break;
    case 3:
      // Both ranges are fixed at 8 feet here, whatever the shared part drew, and the glide below
      // replaces the optional one.
      p.vco1Range = k8ft;
      p.voices = kTwoVoice;
      p.vco1Wave = kSaw;
      p.vco2Range = k8ft;
      p.vco2Wave = C(rng, 0.5) ? kSquare : kPulse;
      p.cutoff = U(rng, 0.5, 0.62);
      p.resonance = U(rng, 0.3, 0.5);
      p.vcfEnv = U(rng, 0.25, 0.4);
      p.vcfSustain = U(rng, 0.45, 0.6);
      p.glide = U(rng, 0.45, 0.65);
      break;
    default:
      p.vco2Wave = kSquare;
      p.vco1Wave = C(rng, 0.5) ? kTriangle : kSaw;
      // A pick of 0 steps leaves VCO 2 in VCO 1's range, a pick of 1 puts it one step higher.
      p.vco2Range = RangeUp(p.vco1Range, P(rng, {0, 1}));
      p.vco1Fm = U(rng, 0.4, 0.62);
      if (C(rng, 0.5)) {
        p.vco2Detune = U(rng, 0.25, 0.4);
      } else {
        p.vco2Detune = 0;
      }
      p.mixVco1 = 1;
      p.mixVco2 = U(rng, 0, 0.2);
      p.cutoff = U(rng, 0.6, 0.78);
      p.resonance = U(rng, 0.15, 0.4);
      p.vcfEnv = U(rng, 0, 0.3);
      p.vcfSustain = 0.5;
      p.vcfDecay = U(rng, 0.5, 0.65);
      break;
  }
  return false;
}

// The shared part sets nearly the whole sound, with high resonance and a slow filter attack; the
// sub-types mainly choose VCO 2, the cutoff and the envelope depth.
bool GenerateScream(int32_t subtype, GenRandom& rng, Patch& p) {
  p.vcaSustain = 1;
  p.vcaRelease = U(rng, 0.25, 0.4);
  // One coin for both oscillators, so they start in the same range; only the last sub-type may
  // part them again.
  int32_t range = C(rng, 0.7) ? k8ft : k16ft;
  p.vco1Range = range;
  p.vco2Range = range;
  p.mixVco1 = U(rng, 0.85, 1);
  p.mixVco2 = U(rng, 0.8, 1);
  p.filterDrive = U(rng, 0.8, 1);
  p.resonance = U(rng, 0.86, 1);
  p.vcfAttack = U(rng, 0.18, 0.38);
  p.vcfDecay = U(rng, 0.5, 0.66);
  p.vcfSustain = U(rng, 0.35, 0.6);
  p.vco1Wave = kSaw;
  switch (ValidSubtype(2, subtype)) {
    case 0:
      p.vco2Wave = kPulse;
      p.vco2Detune = U(rng, 0.03, 0.07);
      p.cutoff = U(rng, 0.38, 0.5);
      p.vcfEnv = U(rng, 0.35, 0.55);
      break;
    case 1:
      p.vco2Wave = C(rng, 0.5) ? kSaw : kSquare;
      p.vco2Detune = U(rng, 0.02, 0.05);
      p.cutoff = U(rng, 0.36, 0.48);
      p.vcfEnv = U(rng, 0.2, 0.4);
      p.vcfMod = U(rng, 0.3, 0.5);
      p.lfoShape = C(rng, 0.7) ? kLfoTriangle : kLfoSampleHold;
      p.lfoRate = U(rng, 0.3, 0.5);
      break;
    case 2:
      p.vco2Wave = kNarrowPulse;
      p.filterMode = kBandPass;
      // A second resonance draw replaces the shared 0.86 to 1, so the band-pass sub-type can fall
      // as low as 0.8.
      p.resonance = U(rng, 0.8, 0.95);
      p.cutoff = U(rng, 0.45, 0.58);
      p.vcfEnv = U(rng, 0.3, 0.5);
      break;
    default:
      p.vco2Wave = C(rng, 0.5) ? kSaw : kSquare;
      // When the shared range is already 16 feet both outcomes agree, so VCO 2 ends there with
      // probability 0.3 + 0.7 * 0.5 = 0.65.
      p.vco2Range = C(rng, 0.5) ? k16ft : p.vco1Range;
      p.vco1Fm = U(rng, 0.3, 0.6);
      p.mixVco2 = U(rng, 0.2, 0.6);
      p.cutoff = U(rng, 0.4, 0.52);
      p.vcfEnv = U(rng, 0.3, 0.5);
      break;
  }
  // Every sub-type ends with the same glide coin.
  if (C(rng, 0.35)) p.glide = U(rng, 0.25, 0.45);
  return false;
}

// The two ranges are picked independently, so the oscillators may lie several steps apart, in
// either direction.
bool GenerateWeird(int32_t subtype, GenRandom& rng, Patch& p) {
  p.vcaSustain = 1;
  p.vcaRelease = U(rng, 0.3, 0.55);
  p.vco1Range = P(rng, {k16ft, k8ft, k4ft});
  p.vco2Range = P(rng, {k16ft, k8ft, k4ft, k2ft});
  switch (ValidSubtype(3, subtype)) {
    case 0:
      p.vco1Wave = P(rng, {kTriangle, kSquare, kSaw});
      p.vco2Wave = kSquare;
      p.mixVco2 = U(rng, 0, 0.6);
      p.vco1Mod = U(rng, 0.4, 0.75);
      // Takes over the depth just drawn, so VCO 2 either moves exactly with VCO 1 or is not
      // modulated at all.
      p.vco2Mod = C(rng, 0.5) ? p.vco1Mod : 0;
      p.lfoShape = kLfoSquareUp;
      p.lfoRate = U(rng, 0.3, 0.7);
      p.cutoff = U(rng, 0.5, 0.72);
      p.resonance = U(rng, 0.3, 0.7);
      p.vcfEnv = 0;
      break;
    case 1:
      p.vco1Wave = kSaw;
      p.vco2Wave = kPulse;
      p.filterMode = kBandPass;
      p.cutoff = U(rng, 0.38, 0.5);
      p.resonance = U(rng, 0.65, 0.8);
      p.lfoShape = kLfoSampleHold;
      p.vcfMod = U(rng, 0.45, 0.65);
      p.lfoRate = U(rng, 0.45, 0.65);
      p.vcfEnv = 0;
      break;
    case 2:
      p.vco1Wave = C(rng, 0.5) ? kSaw : kNarrowPulse;
      p.vco2Wave = P(rng, {kSaw, kSquare, kTriangle});
      p.vco1Fm = U(rng, 0.7, 0.95);
      // A single draw across zero: 0.25 gives 0.25 * 2 - 1 = -0.5. Unlike SignedU it has no
      // smallest size, so values close to 0 can occur.
      p.vco2Detune = U(rng, -1, 1);
      p.mixVco2 = U(rng, 0, 0.3);
      p.filterMode = C(rng, 0.4) ? kBandPass : kLowPass;
      p.cutoff = U(rng, 0.45, 0.65);
      p.resonance = U(rng, 0.35, 0.6);
      p.vcfEnv = U(rng, 0.2, 0.4);
      p.vcfSustain = 0.5;
      p.vcfDecay = U(rng, 0.5, 0.65);
      break;
    case 3:
      p.vco1Wave = P(rng, {kSaw, kSquare, kNarrowPulse});
      p.vco2Wave = kSaw;
      if (C(rng, 0.4)) {
        p.mixNoise = U(rng, 0.2, 0.6);
      } else {
        p.mixNoise = 0;
      }
      // The filter envelope repeats instead of running once per note, and with sustain 0 each
      // round falls all the way before the next.
      p.vcfEnvMode = kPeriodic;
      p.vcfAttack = U(rng, 0, 0.4);
      p.vcfSustain = 0;
      p.vcfDecay = U(rng, 0.3, 0.5);
      // Six times in ten the amplifier repeats as well, with times of its own, so the two cycles
      // usually run at different speeds. Otherwise the shared sustain of 1 stands and a held note
      // stays open while the filter cycles.
      if (C(rng, 0.6)) {
        p.vcaEnvMode = kPeriodic;
        p.vcaAttack = U(rng, 0, 0.3);
        p.vcaSustain = 0;
        p.vcaDecay = U(rng, 0.3, 0.5);
      } else {
        p.vcaEnvMode = kOneShot;
      }
      p.cutoff = U(rng, 0.22, 0.36);
      p.resonance = U(rng, 0.5, 0.8);
      p.vcfEnv = U(rng, 0.45, 0.7);
      break;
    case 4: {
      p.vco1Wave = kSaw;
      p.vco2Wave = kSquare;
      p.lfoShape = kLfoNoise;
      double depth = U(rng, 0.25, 0.4);
      p.vco2Mod = depth;
      p.vco1Mod = depth;
      p.cutoff = U(rng, 0.48, 0.62);
      p.resonance = U(rng, 0.45, 0.65);
      p.vcfSustain = 0.5;
      p.vcfEnv = U(rng, 0.1, 0.3);
      break;
    }
    // With both oscillators mixed out and resonance at its top, the tone comes from the filter
    // ringing by itself; keyTrack of at least 0.7 makes its pitch follow the keys.
    default:
      p.mixVco1 = 0;
      p.mixVco2 = 0;
      p.resonance = 1;
      p.keyTrack = U(rng, 0.7, 1);
      p.cutoff = U(rng, 0.42, 0.55);
      p.vcfMod = U(rng, 0.35, 0.6);
      p.lfoShape = C(rng, 0.6) ? kLfoTriangle : kLfoSampleHold;
      p.lfoRate = U(rng, 0.05, 0.35);
      p.vcfEnv = 0;
      p.glide = U(rng, 0.5, 0.85);
      // Brings VCO 1 back quietly under the filter tone. It has to come after the lines that set
      // mixVco1 to 0, and it replaces the range picked at the start.
      if (C(rng, 0.4)) {
        p.vco1Range = k4ft;
        p.vco1Wave = kTriangle;
        p.mixVco1 = U(rng, 0.2, 0.45);
      }
      break;
  }
  return false;
}

// The cases return for themselves because the register differs: only sub-type 1 is auditioned low.
// The drift drawn here replaces the one DrawGenSound drew, whose draw stays spent.
bool GenerateColdwave(int32_t subtype, GenRandom& rng, Patch& p) {
  p.drift = U(rng, 0.4, 0.6);
  switch (ValidSubtype(4, subtype)) {
    case 0:
      p.polyVoices = 6;
      p.polyMode = kPoly;
      p.vco1Range = k8ft;
      p.stereoSpread = U(rng, 0.35, 0.65);
      p.vco1Wave = kSaw;
      p.vco2Range = C(rng, 0.6) ? k8ft : k16ft;
      p.vco2Wave = C(rng, 0.6) ? kSaw : kPulse;
      p.vco2Detune = SignedU(rng, 0.03, 0.06);
      p.mixVco1 = 0.9;
      p.mixVco2 = U(rng, 0.7, 0.9);
      p.cutoff = U(rng, 0.4, 0.52);
      p.resonance = U(rng, 0.15, 0.35);
      p.vcfEnv = U(rng, 0.12, 0.28);
      p.vcfAttack = U(rng, 0.45, 0.6);
      p.vcfSustain = 0.5;
      p.vcfDecay = U(rng, 0.6, 0.72);
      p.vcaDecay = 0.6;
      p.vcaSustain = 1;
      p.vcaAttack = U(rng, 0.45, 0.6);
      p.vcaRelease = U(rng, 0.55, 0.7);
      // Half of these pads get a slow, shallow filter sway; the others keep the patch's own vcfMod
      // and lfoRate.
      if (C(rng, 0.5)) {
        p.vcfMod = U(rng, 0.06, 0.14);
        p.lfoRate = U(rng, 0.1, 0.25);
      }
      return false;
    case 1:
      p.vco1Range = k16ft;
      p.vco2Range = k16ft;
      p.vco1Wave = C(rng, 0.5) ? kSquare : kSaw;
      p.vco2Wave = C(rng, 0.5) ? kPulse : kSaw;
      p.mixVco1 = 1;
      p.vco2Detune = U(rng, 0.02, 0.045);
      p.mixVco2 = U(rng, 0.5, 0.85);
      p.cutoff = U(rng, 0.28, 0.38);
      p.resonance = U(rng, 0.2, 0.4);
      p.vcfEnv = U(rng, 0.3, 0.45);
      p.vcfDecay = U(rng, 0.4, 0.5);
      p.vcaDecay = 0.5;
      p.vcfSustain = U(rng, 0.2, 0.4);
      p.vcaSustain = U(rng, 0.75, 0.9);
      p.vcaRelease = U(rng, 0.2, 0.3);
      return true;
    case 2: {
      int32_t range = C(rng, 0.6) ? k8ft : k4ft;
      p.vco1Range = range;
      p.vco2Range = range;
      p.vco1Wave = P(rng, {kSquare, kPulse, kNarrowPulse});
      p.vco2Wave = kSquare;
      p.mixVco1 = 1;
      p.vco2Detune = U(rng, 0.015, 0.035);
      p.mixVco2 = U(rng, 0.4, 0.8);
      // Shared by both oscillators, as in the lead, so the vibrato leaves their detune as it is.
      double depth = U(rng, 0.08, 0.12);
      p.vco2Mod = depth;
      p.vco1Mod = depth;
      p.lfoRate = U(rng, 0.42, 0.5);
      p.glide = U(rng, 0.15, 0.3);
      p.cutoff = U(rng, 0.55, 0.65);
      p.resonance = U(rng, 0.2, 0.4);
      p.vcfSustain = 0.55;
      p.vcfEnv = U(rng, 0.15, 0.3);
      p.vcaSustain = 1;
      p.vcaAttack = U(rng, 0.1, 0.2);
      p.vcaRelease = U(rng, 0.4, 0.5);
      return false;
    }
    // A polyphonic pluck: both sustains are 0, and vcfDecay (below 0.55) stays under vcaDecay
    // (0.55 or more), so the filter has the shorter decay setting.
    case 3:
      p.polyMode = kPoly;
      p.polyVoices = 6;
      p.vco1Range = k4ft;
      p.vco2Range = k8ft;
      p.stereoSpread = U(rng, 0.3, 0.6);
      p.vco2Wave = kSquare;
      p.vco1Wave = C(rng, 0.5) ? kTriangle : kPulse;
      p.vco1Fm = U(rng, 0.08, 0.22);
      p.mixVco1 = 1;
      p.mixVco2 = U(rng, 0.2, 0.5);
      p.cutoff = U(rng, 0.45, 0.58);
      p.resonance = U(rng, 0.25, 0.45);
      p.vcfEnv = U(rng, 0.3, 0.45);
      p.vcfDecay = U(rng, 0.45, 0.55);
      p.vcfSustain = 0;
      p.vcaSustain = 0;
      p.vcaDecay = U(rng, 0.55, 0.65);
      p.vcaRelease = U(rng, 0.5, 0.6);
      return false;
    default:
      p.polyVoices = 6;
      p.polyMode = kPoly;
      p.vco1Range = k8ft;
      p.vco2Range = k8ft;
      p.vco1Wave = kNarrowPulse;
      p.vco2Wave = kSaw;
      p.stereoSpread = U(rng, 0.4, 0.7);
      p.filterMode = kBandPass;
      p.vco2Detune = U(rng, 0.03, 0.05);
      p.cutoff = U(rng, 0.48, 0.58);
      p.vcfEnv = 0.1;
      p.resonance = U(rng, 0.3, 0.5);
      p.vcfMod = U(rng, 0.1, 0.2);
      p.lfoRate = U(rng, 0.1, 0.25);
      p.vcaSustain = 1;
      p.vcaAttack = U(rng, 0.5, 0.62);
      p.vcaRelease = U(rng, 0.6, 0.7);
      return false;
  }
}

// Nothing is shared ahead of the switch, so each case sets its own amplifier sustain and release,
// and the drift from DrawGenSound stands.
bool GenerateSovietwave(int32_t subtype, GenRandom& rng, Patch& p) {
  switch (ValidSubtype(5, subtype)) {
    case 0: {
      p.vco1Range = k4ft;
      p.vco2Range = C(rng, 0.5) ? k4ft : k8ft;
      p.vco2Wave = kSquare;
      p.vco1Wave = C(rng, 0.6) ? kSaw : kSquare;
      p.vco2Detune = U(rng, 0.02, 0.04);
      double depth = U(rng, 0.14, 0.2);
      p.vco2Mod = depth;
      p.vco1Mod = depth;
      p.lfoRate = U(rng, 0.5, 0.58);
      p.glide = U(rng, 0.35, 0.55);
      p.cutoff = U(rng, 0.6, 0.74);
      p.resonance = U(rng, 0.3, 0.5);
      p.vcfSustain = 0.6;
      p.vcfEnv = U(rng, 0.15, 0.3);
      p.vcaSustain = 1;
      p.vcaAttack = U(rng, 0.12, 0.25);
      p.vcaRelease = U(rng, 0.5, 0.6);
      return false;
    }
    case 1:
      p.polyVoices = 6;
      p.polyMode = kPoly;
      p.vco1Range = k8ft;
      p.vco2Range = k8ft;
      p.vco1Wave = kSaw;
      p.vco2Wave = kSaw;
      p.stereoSpread = U(rng, 0.4, 0.7);
      p.vco2Detune = U(rng, 0.025, 0.05);
      p.cutoff = U(rng, 0.35, 0.45);
      p.resonance = U(rng, 0.55, 0.7);
      p.vcfMod = U(rng, 0.25, 0.4);
      p.vcfEnv = 0.1;
      p.lfoRate = U(rng, 0.05, 0.18);
      p.vcaSustain = 1;
      p.vcaAttack = U(rng, 0.55, 0.68);
      p.vcaRelease = U(rng, 0.65, 0.75);
      return false;
    // The one sub-type here that returns true. The filter falls to 0 while the amplifier holds at
    // 0.3 to 0.5, so a held note grows darker rather than silent.
    case 2:
      p.vco1Range = k16ft;
      p.vco2Range = k8ft;
      p.vco2Wave = kSaw;
      p.mixVco1 = 1;
      p.vco1Wave = C(rng, 0.5) ? kSaw : kSquare;
      p.mixVco2 = U(rng, 0.5, 0.8);
      p.cutoff = U(rng, 0.25, 0.32);
      p.resonance = U(rng, 0.35, 0.5);
      p.vcfEnv = U(rng, 0.55, 0.7);
      p.vcfSustain = 0;
      p.vcaDecay = 0.45;
      p.vcfDecay = U(rng, 0.36, 0.42);
      p.vcaRelease = 0.25;
      p.vcaSustain = U(rng, 0.3, 0.5);
      return true;
    case 3:
      p.vco1Wave = kTriangle;
      p.mixVco2 = 0;
      p.vco1Range = C(rng, 0.5) ? k4ft : k2ft;
      // Deep enough to be heard as jumps in pitch rather than vibrato, since the LFO shape chosen
      // next is a square or sample-and-hold.
      p.vco1Mod = U(rng, 0.45, 0.7);
      p.lfoShape = C(rng, 0.7) ? kLfoSquareUp : kLfoSampleHold;
      p.lfoRate = U(rng, 0.5, 0.65);
      p.cutoff = U(rng, 0.7, 0.8);
      p.vcfEnv = 0;
      p.vcaSustain = 1;
      p.vcaRelease = 0.4;
      p.resonance = U(rng, 0.2, 0.35);
      return false;
    case 4:
      p.vco1Range = k8ft;
      p.vco1Wave = kTriangle;
      p.mixVco2 = 0;
      p.mixVco1 = 1;
      p.vco1Mod = U(rng, 0.12, 0.16);
      p.lfoRate = U(rng, 0.48, 0.55);
      p.glide = U(rng, 0.55, 0.75);
      p.cutoff = U(rng, 0.68, 0.78);
      p.vcfEnv = 0;
      p.resonance = U(rng, 0.1, 0.25);
      p.vcaSustain = 1;
      p.vcaAttack = U(rng, 0.22, 0.32);
      p.vcaRelease = U(rng, 0.5, 0.6);
      return false;
    default:
      p.polyVoices = 6;
      p.polyMode = kPoly;
      p.vco1Range = k8ft;
      p.vco2Range = k8ft;
      p.vco1Wave = kSaw;
      p.vco2Wave = kSaw;
      p.stereoSpread = U(rng, 0.2, 0.4);
      p.vco2Detune = U(rng, 0.015, 0.035);
      p.cutoff = U(rng, 0.3, 0.4);
      p.resonance = U(rng, 0.15, 0.3);
      p.vcfEnv = U(rng, 0.4, 0.55);
      p.vcfAttack = U(rng, 0.28, 0.36);
      p.vcfDecay = U(rng, 0.55, 0.65);
      p.vcfSustain = U(rng, 0.3, 0.45);
      p.vcaSustain = 1;
      p.vcaAttack = U(rng, 0.15, 0.25);
      p.vcaRelease = U(rng, 0.35, 0.45);
      return false;
  }
}

// Default takes kind 0 and any unknown kind, matching the fallback to entry 0 in GenSubtypeCount
// and GenKindName. A new kind needs kGenKindCount raised, an entry in both tables and a case here,
// or it would sound as Bass under another name; LastGenSubtype needs one more -1 as well, since a
// missing entry starts at 0.
bool RunKindRecipe(int32_t kind, int32_t subtype, GenRandom& rng, Patch& patch) {
  switch (kind) {
    case 1:
      return GenerateLead(subtype, rng, patch);
    case 2:
      return GenerateScream(subtype, rng, patch);
    case 3:
      return GenerateWeird(subtype, rng, patch);
    case 4:
      return GenerateColdwave(subtype, rng, patch);
    case 5:
      return GenerateSovietwave(subtype, rng, patch);
    default:
      return GenerateBass(subtype, rng, patch);
  }
}

}  // namespace ostrel
