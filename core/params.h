// The one parameter table: order, names, kinds, ranges, steps, labels and display formats.
#pragma once

#include <cstdint>
#include <span>

#include "core/param_formats.h"
#include "engine/patch.h"
#include "platform/plug/iparam.h"

namespace iplug {
class IPlugAPIBase;
}

namespace ostrel {

// Host parameter ID of parameter i is i.
enum ParamIndex : int32_t {
  kVolume,
  kLfoRate,
  kLfoShape,
  kPhones,
  kTune,
  kGlide,
  kVoices,
  kOutput,
  kVco1Range,
  kVco1Wave,
  kVco1Mod,
  kVco1Fm,
  kVco2Range,
  kVco2Wave,
  kVco2Mod,
  kVco2Detune,
  kMixVco1,
  kMixVco2,
  kMixNoise,
  kMixExt,
  kVcfAttack,
  kVcfDecay,
  kVcfSustain,
  kVcfRelease,
  kVcfEnvMode,
  kCutoff,
  kResonance,
  kFilterMode,
  kVcfMod,
  kVcfEnv,
  kVcaAttack,
  kVcaDecay,
  kVcaSustain,
  kVcaRelease,
  kVcaEnvMode,
  kVcaMod,
  kGateHold,
  kPolyMode,
  kPolyVoices,
  kVelocityToVcf,
  kVelocityToVca,
  kBendRange,
  kWheelToVibrato,
  kDrift,
  kStereoSpread,
  kFilterDrive,
  kKeyTrack,
  kTrigger,
  kKeyPriority,
  kCutoffLaw,
  kPowerOff,
  kDriftRange,
  kWarmUp,
  kUncalibrated,
  kUnit,
};

constexpr int ParamCount = 55;
// Parameters 0..49 are the sound; presets, GEN, undo and the A/B slots touch only these.
constexpr int SoundParamCount = 50;

// How a value is shown: a value label, the framework's whole number, or one of the formatters.
enum class ParamDisplay {
  Label,
  Number,
  ScaleSix,
  Percent,
  Semitones,
  Cents,
  GlideTime,
  AttackTime,
  DecayTime,
  ReleaseTime,
  Cutoff,
  LfoRate,
};

struct ParamInfo {
  const char* name;
  iplug::ParamKind kind;
  double minValue;
  double maxValue;
  double step;
  bool stepped;  // only enumerations, integers and the bool
  std::span<const char* const> labels;
  const char* unitLabel;
  ParamDisplay display;
};

// Row i of the table; index must be 0..ParamCount-1.
const ParamInfo& GetParamInfo(int index);

// The formatter and the text reading of a display; empty for Label and Number, which the
// framework shows and reads itself.
iplug::ParamFormatter ParamFormatterFor(ParamDisplay display);
iplug::ParamParser ParamParserFor(ParamDisplay display);

// Default value of parameter i in real units: the field of a Patch filled by PatchDefaults.
double ParamDefault(int index);

// Declares all ParamCount parameters from the table, in ParamIndex order, each at its default.
// [ui-thread], before the host sees them.
void DeclareParameters(std::span<iplug::IParam> params);

// Parameters to engine form (ParamCount values at params): continuous values as they are,
// enumerations and integers truncated toward zero, "Power Off" true at 0.5 or above; fields
// start from PatchDefaults. The caller hands the Patch to the engine.
// [audio-thread] no lock, no allocation
void ParamsToPatch(const iplug::IParam* params, Patch& patch);

// Field of parameter i in a Patch as a real value (bool as 0 or 1).
double PatchFieldValue(const Patch& patch, int index);

// One parameter changed from the plug-in side: the value x is constrained and normalised (n),
// stored from n, the host is told n, the change is notified with source "UI" and the controls
// bound to i show n. [ui-thread]
void SetParamAndNotify(iplug::IPlugAPIBase& plug, int index, double x);

// Parameters 0..SoundParamCount-1 from a Patch, in index order, each by SetParamAndNotify;
// "Power Off" and the unit settings stay as they are. [ui-thread]
void PatchToParams(iplug::IPlugAPIBase& plug, const Patch& patch);

}  // namespace ostrel
