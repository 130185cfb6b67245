// The parameter table and the copies between the parameters and the engine's Patch.
#include "core/params.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/plug/plugin_base.h"

namespace ostrel {

namespace {

using iplug::ParamKind;

// One static table drives the code here: each row joins what the host sees of a parameter to the
// Patch member that holds its value. The table carries no defaults; they are read through those
// members from a Patch filled by PatchDefaults. DeclareParameters turns the rows into framework
// parameters, ParamsToPatch then carries their values towards the engine, and PatchToParams brings
// a Patch back through SetParamAndNotify, one parameter at a time. A row's position is its
// parameter index throughout, and the table lookups do not check the index they are given.
constexpr const char* kLfoShapes[] = {"Triangle", "Square (up)", "Noise", "Sample & hold"};
constexpr const char* kVoiceModes[] = {"1-voice", "2-voice"};
constexpr const char* kOutputModes[] = {"Muted (phones)", "On"};
constexpr const char* kRanges[] = {"32'", "16'", "8'", "4'", "2'"};
// A label's position is the stored value: "Saw" is 1 and "Narrow pulse" is 4. The asserts below
// compare only counts, so two swapped labels would still compile and show the wrong names.
constexpr const char* kWaves[] = {"Triangle", "Saw", "Square", "Pulse", "Narrow pulse"};
constexpr const char* kEnvModes[] = {"One-shot", "Periodic"};
constexpr const char* kFilterModes[] = {"Low-pass", "Band-pass"};
// For Gate Hold, whose field is a whole number; the one bool field, Power Off, takes kBoolLabels.
constexpr const char* kOffOn[] = {"Off", "On"};
constexpr const char* kPolyModes[] = {"Panel", "Poly"};
constexpr const char* kTriggers[] = {"Every key", "Legato"};
constexpr const char* kPriorities[] = {"Last", "Lowest"};
constexpr const char* kCutoffLaws[] = {"Linear (original)", "Exponential"};
constexpr const char* kBoolLabels[] = {"off", "on"};
constexpr const char* kDriftRanges[] = {"Calibrated", "Wide"};
// One label for each value of the Patch's enumerations, in their order.
static_assert(std::size(kLfoShapes) == kLfoSampleHold + 1);
static_assert(std::size(kVoiceModes) == kTwoVoice + 1);
static_assert(std::size(kOutputModes) == kOutputOn + 1);
static_assert(std::size(kRanges) == k2ft + 1);
static_assert(std::size(kWaves) == kNarrowPulse + 1);
static_assert(std::size(kEnvModes) == kPeriodic + 1);
static_assert(std::size(kFilterModes) == kBandPass + 1);
static_assert(std::size(kPolyModes) == kPoly + 1);
static_assert(std::size(kTriggers) == kLegato + 1);
static_assert(std::size(kPriorities) == kLowestKey + 1);
static_assert(std::size(kCutoffLaws) == kExponentialCutoff + 1);
static_assert(std::size(kDriftRanges) == kWideDrift + 1);

// Where a parameter lives in the Patch: exactly one of the three is set.
struct PatchField {
  double Patch::*real = nullptr;
  int32_t Patch::*whole = nullptr;
  // Used when the other two are null, and then without a check of its own, so a row must not leave
  // all three empty.
  bool Patch::*flag = nullptr;
};

// Names and labels are pointers and spans, not copies: whatever a row refers to must live as long
// as the table, as the literals and constexpr arrays do.
struct Row {
  ParamInfo info;
  PatchField field;
};

// The stored value runs from minValue to 1, where minValue is 0, or -1 for Tune and VCO II Detune,
// which swing both ways. Seconds, hertz or cents appear only in the display's text, never in the
// Patch field.
constexpr Row Continuous(const char* name, double minValue, double Patch::*field,
                         ParamDisplay display) {
  return {{name, ParamKind::Double, minValue, 1.0, 0.001, false, {}, "", display},
          {field, nullptr, nullptr}};
}

// The upper bound follows from the label count: the five entries of kRanges give 0 to 4. Adding a
// label therefore widens the parameter's range.
constexpr Row Enumeration(const char* name, std::span<const char* const> labels,
                          int32_t Patch::*field) {
  return {{name, ParamKind::Enum, 0.0, static_cast<double>(labels.size() - 1), 1.0, true, labels,
           "", ParamDisplay::Label},
          {nullptr, field, nullptr}};
}

// Both ends are allowed values, and the Patch holds the number itself, not an offset from the
// minimum: Poly Voices stores 2 to 8.
constexpr Row Integer(const char* name, double minValue, double maxValue, int32_t Patch::*field) {
  return {{name, ParamKind::Int, minValue, maxValue, 1.0, true, {}, "", ParamDisplay::Number},
          {nullptr, field, nullptr}};
}

using D = ParamDisplay;

// Rows must stand in ParamIndex order, which nothing checks at compile time: a misplaced row gives
// an index another parameter's name, range and field. Too many rows fail to compile, but a missing
// one leaves the last row empty, with no field set. A new parameter needs an enumerator, a row at
// the same position and a higher ParamCount.
const std::array<Row, ParamCount> kTable = {{
    Continuous("Volume", 0.0, &Patch::volume, D::ScaleSix),
    Continuous("LFO Rate", 0.0, &Patch::lfoRate, D::LfoRate),
    Enumeration("LFO Shape", kLfoShapes, &Patch::lfoShape),
    Continuous("Phones", 0.0, &Patch::phones, D::ScaleSix),
    Continuous("Tune", -1.0, &Patch::tune, D::Cents),
    Continuous("Glide", 0.0, &Patch::glide, D::GlideTime),
    Enumeration("Voices", kVoiceModes, &Patch::voices),
    Enumeration("Output", kOutputModes, &Patch::output),
    Enumeration("VCO I Range", kRanges, &Patch::vco1Range),
    Enumeration("VCO I Wave", kWaves, &Patch::vco1Wave),
    Continuous("VCO I Mod", 0.0, &Patch::vco1Mod, D::ScaleSix),
    Continuous("VCO I FM", 0.0, &Patch::vco1Fm, D::ScaleSix),
    Enumeration("VCO II Range", kRanges, &Patch::vco2Range),
    Enumeration("VCO II Wave", kWaves, &Patch::vco2Wave),
    Continuous("VCO II Mod", 0.0, &Patch::vco2Mod, D::ScaleSix),
    Continuous("VCO II Detune", -1.0, &Patch::vco2Detune, D::Semitones),
    Continuous("Mix VCO I", 0.0, &Patch::mixVco1, D::ScaleSix),
    Continuous("Mix VCO II", 0.0, &Patch::mixVco2, D::ScaleSix),
    Continuous("Mix Noise", 0.0, &Patch::mixNoise, D::ScaleSix),
    Continuous("Mix Ext", 0.0, &Patch::mixExt, D::ScaleSix),
    Continuous("VCF Attack", 0.0, &Patch::vcfAttack, D::AttackTime),
    Continuous("VCF Decay", 0.0, &Patch::vcfDecay, D::DecayTime),
    Continuous("VCF Sustain", 0.0, &Patch::vcfSustain, D::ScaleSix),
    Continuous("VCF Release", 0.0, &Patch::vcfRelease, D::ReleaseTime),
    Enumeration("VCF Env Mode", kEnvModes, &Patch::vcfEnvMode),
    Continuous("Cutoff", 0.0, &Patch::cutoff, D::Cutoff),
    Continuous("Resonance", 0.0, &Patch::resonance, D::ScaleSix),
    Enumeration("Filter Mode", kFilterModes, &Patch::filterMode),
    Continuous("VCF Mod", 0.0, &Patch::vcfMod, D::ScaleSix),
    Continuous("VCF Env", 0.0, &Patch::vcfEnv, D::ScaleSix),
    Continuous("VCA Attack", 0.0, &Patch::vcaAttack, D::AttackTime),
    Continuous("VCA Decay", 0.0, &Patch::vcaDecay, D::DecayTime),
    Continuous("VCA Sustain", 0.0, &Patch::vcaSustain, D::ScaleSix),
    Continuous("VCA Release", 0.0, &Patch::vcaRelease, D::ReleaseTime),
    Enumeration("VCA Env Mode", kEnvModes, &Patch::vcaEnvMode),
    Continuous("VCA Mod", 0.0, &Patch::vcaMod, D::ScaleSix),
    Enumeration("Gate Hold", kOffOn, &Patch::gateHold),
    Enumeration("Poly Mode", kPolyModes, &Patch::polyMode),
    Integer("Poly Voices", 2.0, 8.0, &Patch::polyVoices),
    Continuous("Velocity > VCF", 0.0, &Patch::velocityToVcf, D::Percent),
    Continuous("Velocity > VCA", 0.0, &Patch::velocityToVca, D::Percent),
    // A whole-semitone display, but fractional values are kept: not stepped.
    {{"Bend Range", ParamKind::Double, 0.0, 12.0, 1.0, false, {}, "st", D::Number},
     {&Patch::bendRange, nullptr, nullptr}},
    Continuous("Wheel > Vibrato", 0.0, &Patch::wheelToVibrato, D::Percent),
    Continuous("Drift", 0.0, &Patch::drift, D::Percent),
    Continuous("Stereo Spread", 0.0, &Patch::stereoSpread, D::Percent),
    Continuous("Filter Drive", 0.0, &Patch::filterDrive, D::Percent),
    Continuous("Key Track", 0.0, &Patch::keyTrack, D::Percent),
    Enumeration("Trigger", kTriggers, &Patch::trigger),
    Enumeration("Key Priority", kPriorities, &Patch::keyPriority),
    Enumeration("Cutoff Law", kCutoffLaws, &Patch::cutoffLaw),
    {{"Power Off", ParamKind::Bool, 0.0, 1.0, 1.0, true, kBoolLabels, "", D::Label},
     {nullptr, nullptr, &Patch::powerOff}},
    Enumeration("Drift Range", kDriftRanges, &Patch::driftRange),
    Continuous("Warm-up", 0.0, &Patch::warmUp, D::Percent),
    Continuous("Uncalibrated", 0.0, &Patch::uncalibrated, D::Percent),
    Integer("Unit", 1.0, 12.0, &Patch::unit),
}};

double FieldValue(const Patch& patch, const PatchField& field) {
  if (field.real) return patch.*field.real;
  if (field.whole) return patch.*field.whole;
  return patch.*field.flag ? 1.0 : 0.0;
}

// Enumerations and integers truncate toward zero; a value the parameter could never hold
// (it is constrained on every store) is still kept inside 32 bits.
int32_t TruncateToInt32(double value) {
  // The comparison is negated so that NaN, which fails every ordering test, lands here too and
  // ends as 0; an infinity becomes the limit of its sign. Casting such values directly would be
  // undefined behaviour.
  if (!(std::fabs(value) < 2147483647.0))
    return value > 0.0 ? INT32_MAX : value < 0.0 ? INT32_MIN : 0;
  // 2.9 becomes 2 and -2.9 becomes -2.
  return static_cast<int32_t>(value);
}

// The formatter and parser of a display, side by side so they always come as a pair.
struct DisplayText {
  void (*format)(double, std::string&) = nullptr;
  bool (*parse)(const char*, double&) = nullptr;
};

DisplayText DisplayTextFor(ParamDisplay display) {
  // With no default label, a compiler that warns about unhandled enumerators can point out a new
  // ParamDisplay forgotten here. The return after the switch covers a value outside the
  // enumeration.
  switch (display) {
    case D::Label:
    case D::Number:
      return {};
    case D::ScaleSix:
      return {FormatScaleSix, ParseScaleSix};
    case D::Percent:
      return {FormatPercent, ParsePercent};
    case D::Semitones:
      return {FormatSemitones, ParseSemitones};
    case D::Cents:
      return {FormatCents, ParseCents};
    case D::GlideTime:
      return {FormatGlideTime, ParseGlideTime};
    case D::AttackTime:
      return {FormatAttackTime, ParseAttackTime};
    case D::DecayTime:
      return {FormatDecayTime, ParseDecayTime};
    case D::ReleaseTime:
      return {FormatReleaseTime, ParseReleaseTime};
    case D::Cutoff:
      return {FormatCutoff, ParseCutoff};
    case D::LfoRate:
      return {FormatLfoRate, ParseLfoRate};
  }
  return {};
}

}  // namespace

const ParamInfo& GetParamInfo(int index) {
  return kTable[static_cast<size_t>(index)].info;
}

iplug::ParamFormatter ParamFormatterFor(ParamDisplay display) {
  return DisplayTextFor(display).format;  // a null pointer makes an empty function
}

iplug::ParamParser ParamParserFor(ParamDisplay display) {
  return DisplayTextFor(display).parse;
}

// Fills a whole Patch to read one field; a loop over many parameters should fill one Patch and
// reuse it, as DeclareParameters does.
double ParamDefault(int index) {
  Patch defaults;
  PatchDefaults(defaults);
  return FieldValue(defaults, kTable[static_cast<size_t>(index)].field);
}

void DeclareParameters(std::span<iplug::IParam> params) {
  Patch defaults;
  PatchDefaults(defaults);
  // A short span gets just the first parameters, and entries beyond the table stay untouched.
  const size_t count = std::min(params.size(), kTable.size());
  for (size_t i = 0; i < count; ++i) {
    const ParamInfo& info = kTable[i].info;
    const double value = FieldValue(defaults, kTable[i].field);
    iplug::IParam& param = params[i];
    if (info.kind == ParamKind::Enum) {
      // Range and step are not passed for an enumeration, only its labels and the number of the
      // default one.
      param.InitParamEnumLabels(info.name, static_cast<int>(value),
                                std::vector<const char*>(info.labels.begin(), info.labels.end()));
      continue;
    }
    // Default and bounds are in the parameter's own units: Bend Range is declared as 0 to 12, not
    // 0 to 1.
    param.InitParamFull(info.name, value, info.minValue, info.maxValue, info.step, info.unitLabel,
                        info.kind, info.stepped, ParamFormatterFor(info.display),
                        ParamParserFor(info.display));
    // Only Power Off brings labels this far, "off" for 0 and "on" for 1; the other rows that reach
    // this loop have an empty span.
    for (size_t label = 0; label < info.labels.size(); ++label)
      param.AddParamValueLabel(static_cast<int>(label), info.labels[label]);
  }
}

void ParamsToPatch(const iplug::IParam* params, Patch& patch) {
  // Fields with a row are overwritten below, so these defaults remain only in Patch members the
  // table does not name.
  PatchDefaults(patch);
  for (size_t i = 0; i < kTable.size(); ++i) {
    const PatchField& field = kTable[i].field;
    const double value = params[i].Value();
    if (field.real)
      patch.*field.real = value;
    else if (field.whole)
      patch.*field.whole = TruncateToInt32(value);
    else
      patch.*field.flag = value >= 0.5;
  }
}

double PatchFieldValue(const Patch& patch, int index) {
  return FieldValue(patch, kTable[static_cast<size_t>(index)].field);
}

void SetParamAndNotify(iplug::IPlugAPIBase& plug, int index, double x) {
  iplug::IParam* param = plug.GetParam(index);
  if (param == nullptr) return;
  // The value goes to its normalised form and back before it is stored, so the parameter holds
  // what the host's number n converts to, not a slightly different x.
  const double normalised = param->ParamValueToUnit(x);
  // The store comes before the notifications because the change hook and the controls are given
  // only the index; the new value must already be in place.
  param->SetParamValue(param->ParamUnitToValue(normalised));
  plug.InformHostParamValue(index, normalised);
  plug.OnParamChange(index, iplug::EParamSource::UI, -1);
  plug.PushParamToControls(index);
}

// Each of the 50 parameters is announced separately, even when its value does not change. Values
// go in as real units, so an enumeration's 3 is passed as 3.0 and normalised on the way.
void PatchToParams(iplug::IPlugAPIBase& plug, const Patch& patch) {
  for (int i = 0; i < SoundParamCount; ++i) SetParamAndNotify(plug, i, PatchFieldValue(patch, i));
}

}  // namespace ostrel
