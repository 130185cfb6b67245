// Engine set-up: prepare for a sample rate, reset to silence, take a new patch, unit tolerances.
#include "engine/synth_engine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/control_laws.h"
#include "engine/envelope.h"
#include "engine/key_assign.h"
#include "engine/oversampling.h"

namespace ostrel {

int32_t VoicesInUse(const Patch& patch) {
  return IsPolyMode(patch) ? std::clamp(patch.polyVoices, 2, kVoiceCount) : 1;
}

void Prepare(SynthEngine& engine, double sampleRate, int32_t /*maxBlockSize*/) {
  const double sr = sampleRate > 0.0 ? sampleRate : 48000.0;
  engine.sampleRate = sr;
  for (HalfbandDecimator& decimator : engine.decimators) DesignHalfbandKernel(decimator.taps);
  engine.oversamplingReady = false;
  // The coefficient of a one-pole low-pass with the tangent frequency warp. The corner is 15 kHz,
  // or 0.45 of the rate where that is lower (below about 33.3 kHz), which keeps the tangent clear
  // of its pole at half the rate. At 48 kHz t is about 1.50 and the coefficient about 0.60.
  const double t = std::tan(std::numbers::pi * std::min(0.45 * sr, 15000.0) / sr);
  engine.outputLowpassCoef = t / (1.0 + t);
  UpdateOversampling(engine);
  engine.dcBlockerCoef = 1.0 - 2.0 * std::numbers::pi * 10.0 / sr;
  engine.clickDecay = std::exp(-1.0 / (0.001 * sr));
  ResetEngine(engine);
}

void ResetEngine(SynthEngine& engine) {
  engine.warmupClockSeconds = 0.0;
  for (SynthVoice& voice : engine.voices) {
    // Also puts the envelopes' remembered times back to NaN. The three draws per voice continue
    // the engine's running sequence, so their order is part of the sound and a second reset gives
    // other phases.
    voice = SynthVoice{};
    voice.osc1.phase = UniformDraw(engine);
    voice.osc2.phase = UniformDraw(engine);
    voice.cutoffSpread = 1.0 + 0.03 * BipolarDraw(engine);
  }
  ClearOversampling(engine);
  engine.keyCount = 0;
  engine.modPhase = 0.0;
  engine.sampleHoldValue = 0.0;
  engine.smoothedMod = 0.0;
  engine.externalFeedback = 0.0;
  engine.feedbackDcOut = 0.0;
  engine.feedbackDcPrevIn = 0.0;
  engine.outputLowpassLeft = 0.0;
  engine.outputLowpassRight = 0.0;
  // Every other value carried from sample to sample starts again too, so nothing broken
  // before (a non-finite DC blocker at an unusable rate) outlives the reset.
  engine.noiseModState = 0.0;
  engine.cycleClick = 0.0;
  engine.outputDcLeftOut = 0.0;
  engine.outputDcLeftPrevIn = 0.0;
  engine.outputDcRightOut = 0.0;
  engine.outputDcRightPrevIn = 0.0;
  // The gains start on their targets instead of gliding there from old values.
  engine.outputGain = OutputLevelTarget(engine.patch);
  engine.polyGain = PolyGainTarget(engine.patch);
}

void ApplyPatch(SynthEngine& engine, const Patch& patch) {
  // Only the first patch jumps the gains; later ones are smoothed per sample in StepShared.
  if (!engine.patchSeen) {
    engine.outputGain = OutputLevelTarget(patch);
    engine.polyGain = PolyGainTarget(patch);
    engine.patchSeen = true;
  }
  // These comparisons need the old patch, so they come before the assignment below, while the key
  // assignment after it reads the new one from the engine.
  const bool modeChanged =
      engine.patch.polyMode != patch.polyMode || engine.patch.voices != patch.voices;
  const bool gateHoldChanged = engine.patch.gateHold != patch.gateHold;
  if (engine.patch.powerOff && !patch.powerOff) engine.warmupClockSeconds = 0.0;
  engine.patch = patch;

  if (modeChanged) {
    for (SynthVoice& voice : engine.voices) {
      voice.gate = false;
      voice.key = -1;
      ReleaseEnvelope(voice.filterEnv);
      ReleaseEnvelope(voice.ampEnv);
    }
    if (!IsPolyMode(patch)) AssignDuoKeys(engine, false);
  } else if (gateHoldChanged) {
    if (IsPolyMode(patch)) {
      SwitchPolyGateHold(engine);
    } else {
      AssignDuoKeys(engine, false);
    }
  }
}

UnitTolerances ComputeUnitTolerances(int32_t unit) {
  uint32_t h = 0x5384540Fu + static_cast<uint32_t>(unit) * 0x9E3779B9u;
  // Each step is reversible on 32 bits, so different units never fall into the same state.
  auto mix = [&h] {
    h ^= h << 13;
    h ^= h >> 17;
    h ^= h << 5;
    h *= 0x2545F491u;
  };
  for (int i = 0; i < 4; ++i) mix();
  UnitTolerances tolerances;
  for (double UnitTolerances::*field : kUnitToleranceOrder) {
    mix();
    // The top 24 bits scaled to [-1, 1): h = 0xC0000000 gives 0.75, then 0.5.
    tolerances.*field = static_cast<double>(h >> 8) * (1.0 / 16777216.0) * 2.0 - 1.0;
  }
  return tolerances;
}

}  // namespace ostrel
