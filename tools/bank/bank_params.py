"""The sound parameters as the bank designer sees them: name, C++ enumerator, default, kind."""

# (name, enumerator, default, kind); kind is "real" (with its range), "list" (item count) or "int".
PARAMS = [
    ("Volume", "kVolume", 0.7, ("real", 0.0, 1.0)),
    ("LFO Rate", "kLfoRate", 0.6, ("real", 0.0, 1.0)),
    ("LFO Shape", "kLfoShape", 0, ("list", 4)),
    ("Phones", "kPhones", 0.7, ("real", 0.0, 1.0)),
    ("Tune", "kTune", 0.0, ("real", -1.0, 1.0)),
    ("Glide", "kGlide", 0.0, ("real", 0.0, 1.0)),
    ("Voices", "kVoices", 0, ("list", 2)),
    ("Output", "kOutput", 1, ("list", 2)),
    ("VCO I Range", "kVco1Range", 2, ("list", 5)),
    ("VCO I Wave", "kVco1Wave", 1, ("list", 5)),
    ("VCO I Mod", "kVco1Mod", 0.0, ("real", 0.0, 1.0)),
    ("VCO I FM", "kVco1Fm", 0.0, ("real", 0.0, 1.0)),
    ("VCO II Range", "kVco2Range", 2, ("list", 5)),
    ("VCO II Wave", "kVco2Wave", 1, ("list", 5)),
    ("VCO II Mod", "kVco2Mod", 0.0, ("real", 0.0, 1.0)),
    ("VCO II Detune", "kVco2Detune", 0.0, ("real", -1.0, 1.0)),
    ("Mix VCO I", "kMixVco1", 0.75, ("real", 0.0, 1.0)),
    ("Mix VCO II", "kMixVco2", 0.75, ("real", 0.0, 1.0)),
    ("Mix Noise", "kMixNoise", 0.0, ("real", 0.0, 1.0)),
    ("Mix Ext", "kMixExt", 0.0, ("real", 0.0, 1.0)),
    ("VCF Attack", "kVcfAttack", 0.0, ("real", 0.0, 1.0)),
    ("VCF Decay", "kVcfDecay", 0.35, ("real", 0.0, 1.0)),
    ("VCF Sustain", "kVcfSustain", 0.0, ("real", 0.0, 1.0)),
    ("VCF Release", "kVcfRelease", 0.25, ("real", 0.0, 1.0)),
    ("VCF Env Mode", "kVcfEnvMode", 0, ("list", 2)),
    ("Cutoff", "kCutoff", 0.55, ("real", 0.0, 1.0)),
    ("Resonance", "kResonance", 0.25, ("real", 0.0, 1.0)),
    ("Filter Mode", "kFilterMode", 0, ("list", 2)),
    ("VCF Mod", "kVcfMod", 0.0, ("real", 0.0, 1.0)),
    ("VCF Env", "kVcfEnv", 0.55, ("real", 0.0, 1.0)),
    ("VCA Attack", "kVcaAttack", 0.0, ("real", 0.0, 1.0)),
    ("VCA Decay", "kVcaDecay", 0.35, ("real", 0.0, 1.0)),
    ("VCA Sustain", "kVcaSustain", 0.85, ("real", 0.0, 1.0)),
    ("VCA Release", "kVcaRelease", 0.25, ("real", 0.0, 1.0)),
    ("VCA Env Mode", "kVcaEnvMode", 0, ("list", 2)),
    ("VCA Mod", "kVcaMod", 0.0, ("real", 0.0, 1.0)),
    ("Gate Hold", "kGateHold", 0, ("list", 2)),
    ("Poly Mode", "kPolyMode", 0, ("list", 2)),
    ("Poly Voices", "kPolyVoices", 6, ("int", 2, 8)),
    ("Velocity > VCF", "kVelocityToVcf", 0.0, ("real", 0.0, 1.0)),
    ("Velocity > VCA", "kVelocityToVca", 0.0, ("real", 0.0, 1.0)),
    ("Bend Range", "kBendRange", 2.0, ("real", 0.0, 12.0)),
    ("Wheel > Vibrato", "kWheelToVibrato", 0.5, ("real", 0.0, 1.0)),
    ("Drift", "kDrift", 0.35, ("real", 0.0, 1.0)),
    ("Stereo Spread", "kStereoSpread", 0.0, ("real", 0.0, 1.0)),
    ("Filter Drive", "kFilterDrive", 0.5, ("real", 0.0, 1.0)),
    ("Key Track", "kKeyTrack", 0.62, ("real", 0.0, 1.0)),
    ("Trigger", "kTrigger", 0, ("list", 2)),
    ("Key Priority", "kKeyPriority", 1, ("list", 2)),
    ("Cutoff Law", "kCutoffLaw", 0, ("list", 2)),
]

INDEX = {name: i for i, (name, _, _, _) in enumerate(PARAMS)}
ENUMERATOR = {name: e for name, e, _, _ in PARAMS}
DEFAULT = {name: d for name, _, d, _ in PARAMS}
KIND = {name: k for name, _, _, k in PARAMS}

# How many records set each parameter, over the whole bank.
COUNTS = {
    "Volume": 256, "LFO Rate": 82, "LFO Shape": 39, "Glide": 29, "Voices": 16,
    "VCO I Range": 237, "VCO I Wave": 237, "VCO I Mod": 45, "VCO I FM": 20,
    "VCO II Range": 186, "VCO II Wave": 187, "VCO II Mod": 36, "VCO II Detune": 109,
    "Mix VCO I": 141, "Mix VCO II": 178, "Mix Noise": 41, "Mix Ext": 10,
    "VCF Attack": 40, "VCF Decay": 169, "VCF Sustain": 174, "VCF Release": 9,
    "VCF Env Mode": 21, "Cutoff": 256, "Resonance": 255, "Filter Mode": 45, "VCF Mod": 40,
    "VCF Env": 253, "VCA Attack": 62, "VCA Decay": 103, "VCA Sustain": 255,
    "VCA Release": 197, "VCA Env Mode": 24, "VCA Mod": 5, "Gate Hold": 14, "Poly Mode": 46,
    "Poly Voices": 19, "Velocity > VCF": 22, "Velocity > VCA": 2, "Wheel > Vibrato": 3,
    "Drift": 13, "Stereo Spread": 40, "Filter Drive": 69, "Key Track": 18, "Trigger": 3,
    "Key Priority": 1,
}
TOTAL_PAIRS = 4007

# Never set by a factory record.
EXCLUDED = {"Phones", "Tune", "Output", "Bend Range", "Cutoff Law"}
# Switches and lists (other than ranges, waves and the LFO shape) appear only at this value.
ONLY_VALUE = {
    "Voices": 1, "VCF Env Mode": 1, "Filter Mode": 1, "VCA Env Mode": 1, "Gate Hold": 1,
    "Poly Mode": 1, "Trigger": 1, "Key Priority": 0, "Poly Voices": 6,
}
