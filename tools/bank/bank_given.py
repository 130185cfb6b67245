"""The twelve records whose texts and values are fixed: kept exactly, "Volume" last."""

# name: (description, pairs in their listed order with "Volume" moved to the end)
GIVEN = {
    "Init": ("Every control at its default: the starting point", []),
    "Soviet Monster Bass": (
        "Both saws full into the filter: the overdriven bass it is famous for",
        [("VCO I Range", 1), ("VCO I Wave", 1), ("VCO II Range", 1), ("VCO II Wave", 1),
         ("VCO II Detune", 0.025), ("Mix VCO I", 1), ("Mix VCO II", 1), ("VCF Decay", 0.45),
         ("VCF Sustain", 0.15), ("VCF Release", 0.3), ("Cutoff", 0.28), ("Resonance", 0.45),
         ("VCF Env", 0.55), ("VCA Decay", 0.55), ("VCA Sustain", 0.85), ("VCA Release", 0.3),
         ("Volume", 0.652)]),
    "Duo Bass + Lead": (
        "2-voice: the low key is the bass on VCO II, the top key the lead on VCO I",
        [("Glide", 0.4), ("Voices", 1), ("VCO I Range", 2), ("VCO I Wave", 2),
         ("VCO II Range", 1), ("VCO II Wave", 1), ("Mix VCO I", 0.8), ("Mix VCO II", 1),
         ("VCF Decay", 0.5), ("VCF Sustain", 0.3), ("Cutoff", 0.35), ("Resonance", 0.4),
         ("VCF Env", 0.5), ("VCA Sustain", 1), ("Volume", 0.582)]),
    "The Ostrel Scream": (
        "Saw + pulse full on, resonance at max: it rips and limits itself",
        [("VCO I Range", 2), ("VCO I Wave", 1), ("VCO II Range", 2), ("VCO II Wave", 3),
         ("VCO II Detune", 0.05), ("Mix VCO I", 1), ("Mix VCO II", 1), ("VCF Attack", 0.3),
         ("VCF Decay", 0.6), ("VCF Sustain", 0.5), ("Cutoff", 0.45), ("Resonance", 1),
         ("VCF Env", 0.45), ("VCA Sustain", 1), ("VCA Release", 0.3), ("Volume", 0.563)]),
    "Ring Tear": (
        "Heavy exponential FM: the ring-modulator effect Tolvek describes",
        [("VCO I Range", 2), ("VCO I Wave", 1), ("VCO I FM", 0.85), ("VCO II Range", 1),
         ("VCO II Wave", 1), ("Mix VCO II", 0.15), ("VCF Decay", 0.6), ("VCF Sustain", 0.5),
         ("Cutoff", 0.6), ("Resonance", 0.4), ("VCF Env", 0.3), ("VCA Sustain", 1),
         ("Volume", 0.716)]),
    "Poly Brass": (
        "Rear panel POLY: full chords of brass",
        [("VCO I Range", 2), ("VCO I Wave", 1), ("VCO II Range", 2), ("VCO II Wave", 1),
         ("VCO II Detune", 0.05), ("VCF Attack", 0.42), ("VCF Decay", 0.6), ("VCF Sustain", 0.5),
         ("Cutoff", 0.32), ("Resonance", 0.2), ("VCF Env", 0.5), ("VCA Attack", 0.28),
         ("VCA Sustain", 1), ("VCA Release", 0.45), ("Poly Mode", 1), ("Velocity > VCF", 0.4),
         ("Stereo Spread", 0.5), ("Volume", 0.513)]),
    "Random Computer": (
        "S&H on the pitch and the filter: computer-room bleeps",
        [("LFO Rate", 0.7417), ("LFO Shape", 3), ("VCO I Range", 3), ("VCO I Wave", 2),
         ("VCO I Mod", 0.6), ("Mix VCO II", 0), ("Cutoff", 0.5), ("Resonance", 0.5),
         ("VCF Mod", 0.35), ("VCF Env", 0), ("VCA Sustain", 1), ("Volume", 0.584)]),
    "Drone Machine": (
        "ВКЛ. latched: it plays with no key held; periodic envelopes keep it moving",
        [("VCO I Range", 0), ("VCO I Wave", 1), ("VCO II Range", 1), ("VCO II Wave", 2),
         ("VCO II Detune", 0.03), ("VCF Attack", 0.3), ("VCF Decay", 0.55), ("VCF Sustain", 0),
         ("VCF Env Mode", 1), ("Cutoff", 0.25), ("Resonance", 0.6), ("VCF Env", 0.5),
         ("VCA Sustain", 1), ("Gate Hold", 1), ("Volume", 0.468)]),
    "Feedback Howl": (
        "ВНЕШ. hears the output (the patch-cord loop): it howls and chokes",
        [("VCO I Range", 1), ("VCO I Wave", 2), ("Mix VCO II", 0.3), ("Mix Ext", 0.75),
         ("VCF Sustain", 0.5), ("Cutoff", 0.45), ("Resonance", 0.6), ("VCF Env", 0.25),
         ("VCA Sustain", 1), ("Volume", 0.502)]),
    "Kick 1982": (
        "Resonant filter slammed shut by a fast envelope: an analog kick (play the low keys)",
        [("VCO I Range", 0), ("VCO I Wave", 0), ("Mix VCO I", 0.9), ("Mix VCO II", 0),
         ("VCF Decay", 0.3), ("Cutoff", 0.1), ("Resonance", 0.9), ("VCF Env", 0.85),
         ("VCA Decay", 0.5), ("VCA Sustain", 0), ("VCA Release", 0.35), ("Filter Drive", 0.8),
         ("Key Track", 1), ("Volume", 0.989)]),
    "Manual Fig. 1": (
        "The panel as the factory manual draws it: one saw at 32', filter wide open, organ envelope",
        [("LFO Rate", 0), ("Glide", 0), ("VCO I Range", 0), ("VCO I Wave", 1),
         ("VCO II Range", 0), ("VCO II Wave", 1), ("Mix VCO I", 0.5), ("Mix VCO II", 0),
         ("VCF Attack", 0), ("VCF Decay", 0), ("VCF Sustain", 0), ("VCF Release", 0),
         ("Cutoff", 1), ("Resonance", 0), ("VCF Mod", 0), ("VCF Env", 0), ("VCA Attack", 0),
         ("VCA Decay", 0), ("VCA Sustain", 1), ("VCA Release", 0), ("Volume", 1)]),
    "Ghost Sine": (
        "Both VCOs off, the filter rings by itself an octave above the key, in tune: "
        "a pure whistle lead, play slow melodies",
        [("LFO Rate", 0.6484), ("Glide", 0.35), ("Mix VCO I", 0), ("Mix VCO II", 0),
         ("Cutoff", 0.3486), ("Resonance", 1), ("VCF Mod", 0.05), ("VCF Env", 0),
         ("VCA Attack", 0.3), ("VCA Sustain", 1), ("VCA Release", 0.45), ("Key Track", 1),
         ("Volume", 0.538)]),
}
