"""The designed records, one line each: name, description, values in short keys, register.

Short keys (see SHORT): r1/w1 VCO I range/wave, r2/w2 VCO II, m1/m2 modulator to pitch, fm,
det, x1/x2/nz/ext mixer, fa/fd/fs/fr filter envelope, fpm periodic filter envelope, cut, res,
bp band-pass, fmod, fenv, aa/ad/as/ar amplifier envelope, apm periodic amplifier envelope,
amod, hold, poly, pv, vf/va velocity, vib, drift, spread, drive, kt, leg legato, last.
Ranges 0..4 = 32' 16' 8' 4' 2'; waves 0..4 = triangle saw square pulse narrow pulse; LFO
shapes 0..3 = triangle, square (up), noise, sample & hold. "Volume" is not written here: it is
the measured level from bank_levels.py, always the last pair. low=True auditions the record in
the low register (basses, kicks, toms, low drones); bank_design.py writes low_register.txt.
"""

SHORT = {
    "rate": "LFO Rate", "shape": "LFO Shape", "glide": "Glide", "voices": "Voices",
    "r1": "VCO I Range", "w1": "VCO I Wave", "m1": "VCO I Mod", "fm": "VCO I FM",
    "r2": "VCO II Range", "w2": "VCO II Wave", "m2": "VCO II Mod", "det": "VCO II Detune",
    "x1": "Mix VCO I", "x2": "Mix VCO II", "nz": "Mix Noise", "ext": "Mix Ext",
    "fa": "VCF Attack", "fd": "VCF Decay", "fs": "VCF Sustain", "fr": "VCF Release",
    "fpm": "VCF Env Mode", "cut": "Cutoff", "res": "Resonance", "bp": "Filter Mode",
    "fmod": "VCF Mod", "fenv": "VCF Env", "aa": "VCA Attack", "ad": "VCA Decay",
    "as": "VCA Sustain", "ar": "VCA Release", "apm": "VCA Env Mode", "amod": "VCA Mod",
    "hold": "Gate Hold", "poly": "Poly Mode", "pv": "Poly Voices", "vf": "Velocity > VCF",
    "va": "Velocity > VCA", "vib": "Wheel > Vibrato", "drift": "Drift",
    "spread": "Stereo Spread", "drive": "Filter Drive", "kt": "Key Track", "leg": "Trigger",
    "last": "Key Priority",
}

RECORDS = []


def R(name, description, spec, low=False):
    RECORDS.append((name, description, spec, low))

# BASS
R("Rubber Sub", "Triangles at 32' and 16' under a low filter with a round envelope pop: a soft, rubbery sub",
  "r1=0 w1=0 r2=1 w2=0 x1=1 x2=.5 fs=.2 cut=.22 res=.35 fenv=.35 ad=.5 as=.8 ar=.25", True)
R("Acid Squelch", "One 16' saw, resonance high, a snappy filter envelope and glide: a squelchy acid line",
  "glide=.25 r1=1 x2=0 fd=.38 cut=.2 res=.85 fenv=.6 ad=.45 as=.7 vf=.4 drive=.75", True)
R("Octave Bass", "Saw at 16' over a square at 32': every note doubled an octave down",
  "r1=1 r2=0 w2=2 fs=.2 cut=.3 res=.3 fenv=.45 ad=.45 as=.7 det=.01", True)
R("FM Growl Bass", "VCO II frequency-modulates a 16' saw under a resonant filter: a growling bass",
  "r1=1 fm=.22 r2=1 w2=2 x1=1 x2=.5 fd=.5 fs=.3 cut=.3 res=.6 fenv=.5 as=.85 ar=.25", True)
R("Pluck Bass", "Pulse and saw at 16' with short filter and amplifier decays: a plucked bass",
  "r1=1 w1=3 r2=1 det=.02 x1=1 x2=.6 cut=.18 res=.4 fenv=.6 as=0 vf=.4", True)
R("Looping Wobble", "A triangle modulator at about 3 Hz sweeps a resonant filter over 16' saw and square: a wobble bass",
  "rate=.55 shape=0 r1=1 r2=1 w2=2 det=.03 fd=.5 fs=.3 cut=.22 res=.6 fmod=.55 fenv=.15 as=1 ar=.25", True)
R("Noise Grit Bass", "Square and saw at 16' with noise in the mix, driven hard: a gritty bass",
  "r1=1 w1=2 r2=1 det=.02 x1=1 nz=.35 fs=.2 cut=.25 res=.4 fenv=.45 as=.85 drive=.85", True)
R("Tractor", "Pulse and saw at 32' a little apart, drive full: a beating, engine-like low rumble",
  "r1=0 w1=3 r2=0 w2=1 det=.04 fd=.45 fs=.4 cut=.2 res=.3 fenv=.3 as=.9 drive=1", True)
R("Thump Sub", "A 32' triangle with a fast filter thump on each note, then a steady sub",
  "r1=0 w1=0 x2=0 fd=.25 cut=.2 res=.5 ad=.45 as=.7 kt=.3", True)
R("Sub Pulse 32", "Pulse at 32' with a 16' triangle underneath: a deep, hollow sub",
  "r1=0 w1=3 r2=1 w2=0 x1=1 x2=.5 fs=.3 cut=.25 res=.2 fenv=.3 as=.9 ar=.25", True)
R("Rubber Ruble", "Two squares at 16', a resonant filter bouncing on each note and a touch of glide: a rubbery bass",
  "glide=.15 r1=1 w1=2 r2=1 w2=2 det=.02 fs=.1 cut=.22 res=.6 fenv=.5 ad=.4 as=.6", True)
R("Third Bass", "VCO II tuned a minor third above VCO I at 16': every note a low interval",
  "r1=1 w1=1 r2=1 w2=1 det=.75 x1=1 fs=.2 cut=.28 res=.3 fenv=.45", True)
R("Deep Drone Bass", "Two 32' saws a shade apart, a slow modulator on the filter, long attack and release: a deep drone",
  "rate=.2 r1=0 w1=1 r2=0 w2=1 det=.02 fa=.5 fd=.7 fs=.4 cut=.2 res=.5 fmod=.2 fenv=.3 aa=.5 as=1 ar=.7", True)
R("Square Trill Bass", "16' squares with last-key priority: trill against a held key for fast bass figures",
  "glide=.1 r1=1 w1=2 r2=1 w2=2 det=.01 x1=1 x2=.6 fs=.3 cut=.28 res=.35 fenv=.4 as=.9 ar=.15 last=0", True)
R("Electro Funk", "Pulse at 16' and a saw an octave up, a short resonant filter snap, velocity on the filter: electro funk bass",
  "r1=1 w1=3 w2=1 x1=1 x2=.5 fs=.1 cut=.25 res=.55 as=.6 ar=.15 vf=.5", True)
R("Monster Unison", "Two 16' saws detuned wide, drive full and drift up: a huge unison bass",
  "r1=1 w1=1 r2=1 w2=1 det=.06 fd=.5 fs=.3 cut=.3 res=.5 fenv=.5 as=1 drift=.6 drive=1", True)

# LEAD
R("BP Nasal Lead", "Band-pass filter on pulse and saw: a thin, nasal lead",
  "w1=3 w2=1 det=.02 x1=1 x2=.6 fd=.5 fs=.4 cut=.55 res=.6 bp=1 fenv=.25 as=1 m1=.05 rate=.62")
R("Duo Bend Lead", "2-voice: hold one key and play another; only VCO I glides, so the top key bends over the held one",
  "glide=.3 voices=1 w1=1 w2=2 fd=.5 fs=.4 cut=.45 res=.4 fenv=.4 as=1")
R("Trill Chord", "2-voice with a square modulator trilling VCO I a whole tone: two keys make a trilled interval",
  "rate=.8 shape=1 voices=1 w1=2 m1=.2887 r2=2 w2=3 x1=.9 x2=.9 fs=.5 cut=.5 res=.3 fenv=.35 as=1 ar=.25")
R("Hollow Square", "Squares at 8' and 4', the filter mostly open: a hollow, woody lead",
  "w1=2 r2=3 w2=2 x1=1 x2=.35 fd=.45 fs=.6 cut=.45 res=.2 fenv=.2 as=1 m1=.05")
R("Siren Lead", "A slow triangle modulator swings both VCOs about three semitones up and down: a siren lead",
  "rate=.35 shape=0 r1=2 w1=1 m1=.35 r2=2 w2=3 m2=.35 det=.01 fd=.5 fs=.5 cut=.55 res=.45 fenv=.2 as=1 ar=.35 fmod=.2")
R("FM Bell Lead", "VCO II at 4' frequency-modulates a triangle: bell tones that decay to a soft sustain",
  "r1=2 w1=0 fm=.5 r2=3 w2=0 x2=0 fd=.6 fs=.2 cut=.75 res=.1 fenv=.2 ad=.65 as=.3 ar=.5")
R("Red Square", "Two squares a few cents apart, resonance up, light vibrato: a fat square lead",
  "r1=2 w1=2 r2=2 w2=2 det=.04 fd=.5 fs=.4 cut=.5 res=.5 fenv=.4 as=1 m1=.05 rate=.62")
R("Grivelko Whistle", "A 4' triangle through a band-pass with slight vibrato, a soft attack and glide: a whistled lead",
  "rate=.62 glide=.2 r1=3 w1=0 m1=.06 x2=0 fd=.5 fs=.5 cut=.55 res=.55 fenv=.1 aa=.3 as=1 ar=.35 bp=1")
R("Pulse Pilot", "Narrow and wide pulses together, VCO II gently wavering: a reedy pulse lead",
  "rate=.6 r1=2 w1=4 r2=2 w2=3 m2=.08 det=.02 x1=1 fd=.45 fs=.4 cut=.5 res=.3 fenv=.35 as=1")
R("Soft Triangle", "Triangles at 8' and 4' with soft attack and release: a gentle, flute-like lead",
  "r1=2 w1=0 r2=3 w2=0 x1=1 x2=.3 fs=.5 cut=.5 res=.1 fenv=.1 aa=.35 as=1 ar=.45 m1=.05 rate=.58")
R("Glider", "Long glide and legato trigger: notes slide into each other without restarting the envelopes",
  "glide=.55 r1=2 w1=1 r2=2 w2=1 det=.03 fd=.5 fs=.5 cut=.45 res=.4 fenv=.35 as=1 vib=.8 leg=1")
R("Hot Wire", "Saw and pulse driven full into a resonant filter: a hot, edgy lead",
  "r1=2 w1=1 r2=2 w2=3 det=.03 fs=.6 cut=.55 res=.7 fenv=.45 as=1 ar=.25 drive=1 m1=.05 rate=.65")
R("Theremin", "Triangle, long glide, legato trigger and steady vibrato; the wheel adds more: a theremin-like wail",
  "rate=.66 glide=.5 r1=2 w1=0 m1=.08 x2=0 cut=.4 res=.2 fenv=0 aa=.45 as=1 ar=.5 vib=1 leg=1")
R("Laser Duo", "2-voice: a resonant filter zaps down from the top on every note, one voice for each key",
  "voices=1 r1=3 w1=1 r2=2 w2=3 fs=.3 cut=.35 res=.8 fenv=.7 as=1")
R("Cosmic Pop", "Square at 4' and a triangle with a resonant filter pop on each note: a bright space-pop lead",
  "r1=3 w1=2 r2=2 w2=0 x1=1 x2=.6 fs=.1 cut=.4 res=.6 fenv=.5 ad=.4 as=.5")
R("Synth Rock", "Two detuned saws with drive and a touch of glide: a rock synth lead",
  "glide=.12 r1=2 w1=1 r2=2 w2=1 det=.04 fd=.5 fs=.5 cut=.45 res=.5 fenv=.4 as=1 drive=.9 m1=.05 rate=.63")
R("Screaming Duo", "2-voice with resonance near the edge and drive: two keys scream as two voices",
  "voices=1 r1=2 w1=1 r2=2 w2=3 fd=.6 fs=.5 cut=.45 res=.9 fenv=.45 as=1 drive=.9 m1=.05 rate=.65")
R("Bandpass Vox", "A band-pass swept by its envelope and a slow modulator over two saws: a vocal 'wah' lead",
  "rate=.55 r1=2 w1=1 r2=2 w2=1 det=.02 fa=.3 fd=.55 fs=.4 cut=.45 res=.7 bp=1 fmod=.15 fenv=.3 as=1")
R("Gun Sight", "Narrow pulses at 4', a fast square modulator flicking VCO I's pitch: a sharp targeting beep",
  "rate=.85 shape=1 r1=3 w1=4 m1=.15 r2=3 w2=4 det=.5 x1=1 fd=.25 fs=.3 cut=.6 res=.5 fenv=.4 as=1")

# BRASS
R("Pioneer Brass", "Two saws with a slow filter swell on each note and velocity on the filter: a brass lead",
  "r1=2 w1=1 r2=2 w2=1 det=.03 fa=.4 fd=.55 fs=.55 cut=.3 res=.15 fenv=.5 aa=.3 as=.9 vf=.3 m2=.04")
R("Parade", "Saws at 8' and 4' with a brassy filter rise and light vibrato: a marching horn",
  "rate=.62 r1=2 w1=1 m1=.04 r2=3 w2=1 det=.01 x1=1 x2=.6 fa=.3 fd=.5 fs=.5 cut=.32 fenv=.5 aa=.25 as=.9 ar=.25")
R("Duo Horns", "2-voice: two horns, each key its own saw, with a brassy filter swell",
  "voices=1 r1=2 w1=1 r2=2 w2=1 fa=.4 fd=.55 fs=.5 cut=.3 res=.15 fenv=.5 aa=.3 as=.9 det=.02")
R("Tuba Square", "Square and saw at 16' with a slow filter swell: a low tuba",
  "r1=1 w1=2 r2=1 w2=1 det=.02 x1=1 x2=.5 fa=.35 fd=.5 fs=.4 cut=.22 res=.15 fenv=.45 aa=.3 as=.9 ar=.25", True)
R("Fanfare Stab", "Poly: brass chords with a quick filter blare that falls back: a fanfare stab",
  "r1=2 w1=1 r2=2 w2=1 det=.04 fd=.45 fs=.2 cut=.35 res=.2 ad=.5 as=0 poly=1 pv=6 spread=.4")

# PAD
R("Two-Voice Strings", "2-voice: slow saws for two-note string lines, long attack and release",
  "voices=1 r1=2 w1=1 r2=2 w2=1 det=.03 fa=.5 fd=.6 fs=.6 fr=.6 cut=.4 res=.1 fenv=.2 aa=.55 as=1 ar=.6 m2=.05")
R("Drifting Pad", "Poly: saw and pulse pads with drift turned up, so the voices wander in pitch",
  "r1=2 w1=1 r2=2 w2=3 det=.04 x1=.9 x2=.9 fa=.6 fd=.7 fs=.5 cut=.35 res=.25 fenv=.25 aa=.6 as=1 ar=.65 poly=1 drift=.9 spread=.6 m2=.05 pv=6")
R("Ural Strings", "Poly: saws at 8' and 4', VCO II gently wavering, slow attack: a string ensemble",
  "rate=.6 r1=2 w1=1 r2=3 w2=1 m2=.05 det=.02 x1=1 fa=.5 fd=.6 fs=.7 cut=.42 res=.1 fenv=.15 aa=.55 as=1 ar=.6 poly=1 spread=.5 pv=6")
R("Cold Tundra", "Poly: pulse and triangle opening very slowly, VCO II wavering: a cold, bleak pad",
  "r1=2 w1=3 r2=2 w2=0 x1=.8 x2=1 fa=.7 fd=.8 fs=.3 cut=.3 res=.35 fenv=.25 aa=.7 as=1 ar=.75 poly=1 spread=.7 m2=.05 pv=6")
R("Glass Choir", "Poly: triangles and squares through a resonant filter, VCO II wavering: a glassy choir",
  "r1=3 w1=0 r2=2 w2=2 x1=1 x2=.6 fd=.6 fs=.5 cut=.45 res=.55 fenv=.15 aa=.55 as=1 ar=.6 poly=1 spread=.5 m2=.04 pv=6")
R("Aurora", "Poly: a saw pad whose filter a slow modulator and a long envelope keep moving, spread wide",
  "rate=.2 r1=2 w1=1 r2=3 w2=1 det=.02 fa=.7 fd=.8 fs=.4 cut=.3 res=.45 fmod=.2 fenv=.3 aa=.6 as=1 ar=.7 poly=1 spread=.8 m2=.06 pv=6")
R("Tremolo Organ", "Poly: squares at 8' and 4', the modulator on the amplifier: an organ with tremolo",
  "rate=.66 r1=2 w1=2 r2=3 w2=2 x1=1 cut=.6 res=.1 fenv=0 as=1 ar=.15 amod=.97 poly=1 pv=6")
R("Taiga Organ", "Poly: squares at 16' and 8' with a short filter click on each key: a reedy folk organ",
  "r1=1 w1=2 r2=2 w2=2 x1=.9 x2=1 cut=.55 res=.15 fenv=.1 as=1 poly=1 det=.01 spread=.3 pv=6")
R("Space Station", "Poly: resonant pad with a slowly sweeping filter, spread wide",
  "rate=.3 shape=0 r1=2 w1=1 r2=3 w2=3 det=.01 x1=.9 fa=.7 fd=.8 fs=.4 cut=.3 res=.6 fmod=.25 fenv=.3 aa=.7 as=1 ar=.8 poly=1 pv=6 spread=.7 m2=.05")
R("Hymn", "Poly: triangle with a soft 16' saw underneath and a gentle swell: a chordal hymn pad",
  "r1=2 w1=0 r2=1 w2=1 x1=1 x2=.5 fa=.3 fd=.6 fs=.6 cut=.4 res=.1 fenv=.2 aa=.4 as=1 ar=.55 poly=1 spread=.4 det=.01 pv=6")
R("Iron Curtain", "Poly: dark 16' and 8' saws opening over seconds, VCO II wavering: a heavy, ominous pad",
  "r1=1 w1=1 r2=2 w2=1 det=.05 fa=.75 fd=.8 fs=.5 cut=.22 res=.5 fenv=.35 aa=.65 as=1 ar=.7 poly=1 spread=.6 m2=.05 pv=6")

# KEYS
R("Plucked Wire", "Narrow pulse with a fast filter decay, velocity on brightness: a bright plucked string",
  "r1=2 w1=4 r2=3 w2=1 det=.01 x1=1 x2=.5 cut=.35 res=.45 fenv=.55 ad=.5 as=0 ar=.4 vf=.4")
R("Balalaika", "Periodic amplifier and filter envelopes re-pluck held notes of saw and pulse: tremolo picking",
  "r1=3 w1=1 r2=3 w2=3 det=.015 cut=.35 res=.3 fenv=.5 ad=.38 as=0 apm=1 fpm=1 fd=.38")
R("Clavi", "Pulses at 8' and 4' with a snappy filter, velocity on level and brightness: a funky clavinet",
  "r1=2 w1=3 r2=3 w2=4 x1=1 x2=.6 fd=.25 fs=.1 cut=.35 res=.35 fenv=.55 as=0 ar=.15 vf=.4 va=.6")
R("E-Piano Sketch", "Poly: a lightly FM'd triangle that decays away, velocity on level: a sketch of an electric piano",
  "r1=2 w1=0 fm=.2 r2=3 w2=0 x1=1 x2=.3 fd=.55 cut=.45 res=.1 fenv=.3 ad=.75 as=0 ar=.45 poly=1 vf=.3 va=.7 spread=.3 pv=6")
R("Harpsichord Duo", "2-voice: narrow pulses at 8' and 4' with quick decays: a two-part harpsichord",
  "voices=1 r1=2 w1=4 r2=3 w2=4 cut=.5 res=.3 fenv=.5 ad=.45 as=0 vf=.3")
R("Marimba Block", "Poly: triangles with short decays and a resonant knock: wooden mallets",
  "r1=2 w1=0 r2=4 w2=0 x1=1 x2=.25 fd=.25 cut=.3 res=.45 fenv=.35 ad=.4 as=0 poly=1 vf=.4 pv=6")
R("Music Box", "Poly: high triangles with long decays and steady pitch: a music box",
  "r1=3 w1=0 r2=4 w2=0 x1=1 x2=.2 fd=.45 cut=.6 res=.2 fenv=.2 ad=.6 as=0 ar=.5 poly=1 spread=.4 drift=0 pv=6")
R("Poly Pluck Wide", "Poly: saw and pulse plucks, the voices spread hard left and right",
  "r1=2 w1=1 r2=2 w2=3 det=.05 x2=.8 cut=.3 res=.35 fenv=.55 ad=.5 as=0 ar=.4 poly=1 pv=6 spread=1 vf=.4")

# RHYTHM
R("Pseudo-Arp", "A square modulator jumps VCO I a fifth while a periodic envelope repeats: an arpeggio from one key",
  "rate=.7 shape=1 r1=2 w1=2 m1=.54 r2=3 w2=2 x1=1 x2=.7 cut=.5 res=.4 fenv=.3 ad=.42 as=0 apm=1")
R("Gallop", "Periodic filter and amplifier envelopes at different rates on a 16' saw and a square: a galloping pulse",
  "r1=1 w1=1 r2=2 w2=2 x1=1 x2=.6 fpm=1 cut=.35 res=.4 fenv=.45 ad=.45 as=0 apm=1 fd=.55")
R("Meow Sequence", "A periodic filter envelope with attack and decay through a resonant filter: a repeating 'meow'",
  "r1=2 w1=1 r2=2 w2=3 det=.02 x1=1 x2=.8 fa=.45 fd=.45 fpm=1 cut=.25 res=.7 fenv=.55 as=1 ar=.25")
R("Morse Code", "A 4' square through a band-pass, keyed on and off by a periodic envelope: beeping code",
  "rate=.5 shape=1 r1=3 w1=2 x2=0 cut=.55 res=.5 fenv=0 ad=.45 as=0 ar=.05 apm=1 bp=1")
R("Duo Sequencer", "2-voice with periodic envelopes: hold two keys and both pulse as a sequence",
  "voices=1 r1=2 w1=3 r2=1 w2=1 fpm=1 cut=.3 res=.5 fenv=.45 ad=.45 as=0 apm=1 fd=.6")
R("Trance Gate", "Detuned saws chopped by periodic amplifier and filter envelopes: a trance gate",
  "r1=2 w1=1 r2=2 w2=1 det=.04 fd=.4 fs=0 cut=.45 res=.3 fenv=.2 ad=.4 as=0 ar=.1 apm=1 fpm=1")
R("Pulse Train", "Periodic envelopes on filter and amplifier: a steady train of pulses",
  "r1=1 w1=3 r2=2 w2=4 x1=1 x2=.6 fd=.4 fpm=1 cut=.35 res=.45 fenv=.5 ad=.4 as=0 apm=1")
R("Polyrhythm Chord", "Poly: periodic filter and amplifier envelopes at different rates on every chord note",
  "r1=2 w1=1 r2=2 w2=2 x1=1 x2=.8 fd=.55 fpm=1 cut=.3 res=.4 fenv=.45 ad=.42 as=0 apm=1 poly=1 spread=.6")

# FX
R("Wind", "ВКЛ. latched: noise through a resonant band-pass that a slow triangle modulator sweeps: wind",
  "rate=.1 shape=0 x1=0 x2=0 nz=1 cut=.45 res=.7 bp=1 fmod=.35 fenv=0 aa=.6 as=1 ar=.6 hold=1")
R("Surf", "ВКЛ. latched: noise through a low-pass that a slow triangle opens and closes: waves on a shore",
  "rate=.2 shape=0 x1=0 x2=0 nz=1 cut=.4 res=.3 fmod=.45 fenv=.1 aa=.5 as=1 ar=.6 hold=1")
R("Gunfire", "Band-passed noise bursts repeated by a periodic amplifier envelope, driven hard: gunfire",
  "x1=0 x2=0 nz=1 fd=.25 cut=.35 res=.2 fenv=.6 ad=.33 as=0 ar=.25 apm=1 drive=1 bp=1")
R("Rain", "ВКЛ. latched: noise through a band-pass that fast sample and hold scatters: rain",
  "rate=.9 shape=3 x1=0 x2=0 nz=.8 cut=.7 res=.4 bp=1 fmod=.3 fenv=0 as=1 ar=.5 hold=1 aa=.5")
R("Steam Train", "Noise chuffs from a periodic filter envelope through a band-pass: a steam train",
  "x1=0 x2=0 nz=1 fpm=1 cut=.35 res=.5 bp=1 fenv=.6 as=.9 fd=.5 ad=.4")
R("UFO", "A fast triangle modulator sweeps VCO I and the filter: a hovering saucer",
  "rate=.65 shape=0 r1=3 w1=0 m1=.45 x2=0 cut=.55 res=.6 fmod=.3 fenv=0 aa=.3 as=1 ar=.5")
R("Laser Zap", "A self-resonating filter falling fast from the top on a 4' saw: a laser zap",
  "r1=3 w1=1 x2=0 cut=.2 res=.95 fenv=.9 ad=.4 as=0 kt=1")
R("Robot Talk", "FM buzz through a band-pass that sample and hold jumps around: robot speech",
  "rate=.75 shape=3 r1=1 w1=1 fm=.6 r2=2 w2=2 x1=1 x2=.3 cut=.5 res=.75 bp=1 fmod=.5 fenv=.1 as=1")
R("Metal Bell", "A triangle FM'd by an out-of-tune VCO II with a long decay: a metallic bell",
  "r1=2 w1=0 fm=.7 r2=3 w2=0 det=.54 x1=1 x2=.2 fd=.7 cut=.7 res=.2 fenv=.1 ad=.75 as=0 ar=.7")
R("Machine Clank", "Harsh FM and noise with a periodic filter envelope clanking on: a machine at work",
  "r1=1 w1=2 fm=.8 r2=2 w2=2 det=.37 x1=1 x2=.5 nz=.2 fd=.5 fs=0 cut=.3 res=.6 fenv=.6 as=.8 fpm=1 ad=.4")
R("Noise Jitter", "Noise and a thin pulse through a band-pass that very fast sample and hold jitters",
  "rate=.95 shape=3 r1=3 w1=4 x1=.4 x2=0 nz=.8 cut=.55 res=.5 bp=1 fmod=.55 fenv=0 as=1")
R("Sputnik Beacon", "A 4' square beeping through a band-pass from a periodic envelope: a satellite beacon",
  "r1=3 w1=2 x2=0 cut=.55 res=.6 fenv=0 ad=.6 as=0 ar=.2 apm=1 bp=1")
R("UFO Landing", "A fast wobble on VCO I over a long resonant filter fall: a saucer coming down",
  "rate=.75 shape=0 r1=3 w1=0 m1=.3 x2=0 fd=.85 fs=0 cut=.3 res=.8 fenv=.6 aa=.3 ad=.8 as=.6 ar=.5 fmod=.2")
R("Countdown", "A 4' square beeping through a band-pass from a periodic envelope: a countdown timer",
  "r1=3 w1=2 x2=0 cut=.6 res=.3 fenv=.2 ad=.7 as=0 apm=1 bp=1")

# DRUMS
R("Snare", "Noise over two triangles with short decays: a snappy snare",
  "r1=2 w1=0 r2=3 w2=0 x1=.5 x2=.3 nz=1 fd=.3 fs=0 cut=.74 res=.2 fenv=.55 ad=.33 as=0 ar=.3")
R("Hi-Hat", "Noise through a high band-pass with a very short decay: a closed hi-hat",
  "x1=0 x2=0 nz=1 cut=.92 res=.4 bp=1 fenv=0 ad=.18 as=0 ar=.12")
R("Open Hat", "Noise through a high band-pass with a longer decay: an open hi-hat",
  "x1=0 x2=0 nz=1 cut=.9 res=.35 bp=1 fenv=0 ad=.45 as=0 ar=.45")
R("Tom Zap", "A resonant filter swept down fast over a 16' triangle, tuned by the keys: an electronic tom",
  "r1=1 w1=0 x2=0 fs=0 cut=.15 res=.9 fenv=.7 ad=.45 as=0 ar=.35 kt=1", True)
R("Clap", "Noise through a high band-pass with a quick decay: a bright clap",
  "x1=0 x2=0 nz=1 fd=.2 cut=.76 res=.5 bp=1 fenv=.3 ad=.3 as=0")
R("Cowbell 82", "Two squares a major third apart through a band-pass with a short decay: a cowbell",
  "r1=3 w1=2 r2=3 w2=2 det=1 cut=.65 res=.5 bp=1 fenv=.1 ad=.4 as=0 ar=.3 drift=0")
R("Rim Click", "A noise tick into a ringing band-pass with a very short decay: a rim click",
  "r1=3 w1=0 x1=1 x2=0 nz=.3 fd=.15 fs=0 cut=.5 res=.95 bp=1 fenv=.6 ad=.15 as=0 ar=.1 kt=1")

# CLASSIC
R("Two-Hand Duet", "2-voice: the lower key plays a 16' saw, the upper an 8' square: a duet on one panel",
  "voices=1 r1=2 w1=2 r2=1 w2=1 x1=.9 x2=1 fd=.5 fs=.4 cut=.4 res=.3 fenv=.35 as=1 ar=.3")
R("Detuned Unison", "Two saws a quarter semitone apart with drift up: a thick, beating unison",
  "r1=2 w1=1 r2=2 w2=1 det=.06 fd=.45 fs=.5 cut=.45 res=.25 fenv=.35 as=1 ar=.3 drift=.6 m2=.05")
R("Octave Organ", "Poly: squares an octave apart, the filter steady, organ envelope",
  "r1=2 w1=2 r2=1 w2=2 cut=.6 res=.05 fenv=0 as=1 ar=.15 poly=1")
R("Cinema Sweep", "Poly: saw chords whose resonant filter opens over seconds: a cinematic sweep",
  "r1=1 w1=1 r2=2 w2=1 det=.03 fa=.85 fd=.85 fs=.3 fr=.7 cut=.15 res=.6 fenv=.55 aa=.5 as=1 ar=.7 poly=1 spread=.6 m2=.05 rate=.45")
R("Agitprop", "Pulse and saw with a punchy resonant filter and drive: a bold, declamatory lead",
  "r1=2 w1=3 r2=3 w2=1 x1=1 x2=.7 fs=.3 cut=.4 res=.5 fenv=.5 as=.9 ar=.2 drive=.8 m1=.05")
R("Ext-In Loop", "ВНЕШ. feeds the output back into the mixer over a triangle: the loop thickens and rings",
  "r1=2 w1=0 x1=.7 x2=0 ext=.6 fd=.5 fs=.4 cut=.5 res=.5 fenv=.3 as=1 ar=.4")
R("Ostrel Sounds", "16' saw and 8' pulse, resonant and driven, with a little glide: the instrument's signature voice",
  "glide=.15 r1=1 w1=1 r2=2 w2=3 det=.03 fd=.55 fs=.4 cut=.35 res=.65 fenv=.5 as=1 ar=.3 drive=.8 m1=.05")

# METAL PACK
R("Drop A Growl Bass", "32' saw and 16' pulse with drive full: a growling drop-tuned bass",
  "r1=0 w1=1 r2=1 w2=3 det=.02 fs=.3 cut=.25 res=.5 fenv=.5 as=1 ar=.2 drive=1", True)
R("Breakdown Sub", "Triangles at 32' and 16' under a closed filter: the sub under a breakdown",
  "r1=0 w1=0 r2=1 w2=0 x1=1 x2=.6 fd=.4 fs=.2 cut=.18 res=.3 fenv=.3 ad=.6 as=.6 ar=.3", True)
R("808 Dive", "A 32' triangle with a long decay and slow glide: play a high then a low key for a diving boom",
  "glide=.6 r1=0 w1=0 x2=0 fd=.4 fs=.2 cut=.2 res=.4 fenv=.3 ad=.75 as=0 ar=.5 drive=.8", True)
R("Djent Chug Bass", "16' pulse and saw with a tight filter and amplifier snap, drive full: palm-muted chugs",
  "r1=1 w1=3 r2=1 w2=1 det=.02 fd=.22 fs=0 cut=.25 res=.45 fenv=.6 ad=.3 as=0 ar=.15 drive=1 vf=.4", True)
R("Nu Bass Slap", "A 16' square with a snapping filter and velocity on brightness: a slap bass",
  "r1=1 w1=2 r2=2 w2=1 x1=1 x2=.4 fd=.25 fs=.15 cut=.25 res=.5 fenv=.6 ad=.4 as=.5 ar=.2 vf=.5", True)
R("Industrial Grind", "Heavy FM, noise and full drive on 16' saws: a grinding industrial bass",
  "r1=1 w1=1 fm=.65 r2=1 w2=2 det=.13 x1=1 x2=.7 nz=.3 fd=.5 fs=.5 cut=.3 res=.5 fenv=.3 as=1 ar=.2 drive=1", True)
R("Wobble Breakdown", "A slow triangle modulator wobbles a resonant filter on 16' saw and 32' square: a breakdown wobble",
  "rate=.45 shape=0 r1=1 w1=1 r2=0 w2=2 x1=1 x2=.8 fd=.5 fs=.5 cut=.2 res=.65 fmod=.55 fenv=.1 as=1 ar=.2 drive=.9", True)
R("Gated Sub 16ths", "A periodic amplifier envelope chops a square sub into fast repeats",
  "r1=0 w1=2 r2=1 w2=0 x1=1 x2=.6 fd=.2 cut=.2 res=.3 fenv=.3 ad=.4 as=0 ar=.1 apm=1", True)
R("Scream Lead", "Saw and pulse driven into a near-screaming filter, light vibrato: a metal lead",
  "rate=.7 r1=2 w1=1 m1=.06 r2=2 w2=3 det=.04 fd=.55 fs=.6 cut=.5 res=.9 fenv=.4 as=1 ar=.3 drive=1 glide=.1")
R("Pinch Squeal", "High saws into a band-pass at the edge of ringing, ВНЕШ. feeding back: pinch-harmonic squeals",
  "r1=3 w1=1 r2=4 w2=3 x1=1 x2=.6 fs=.4 cut=.55 res=.95 fenv=.6 as=1 ar=.25 drive=1 kt=1 bp=1 ext=.3")
R("Whammy Lead", "Glide and legato trigger bend between notes like a whammy bar; the wheel adds full vibrato",
  "glide=.45 r1=2 w1=1 r2=2 w2=1 det=.02 fd=.5 fs=.5 cut=.5 res=.6 fenv=.35 as=1 ar=.3 vib=1 drive=.9 leg=1")
R("Fuzz Solo", "Square and pulse driven to full fuzz with a little glide: a solo lead",
  "glide=.1 r1=2 w1=2 r2=2 w2=3 det=.03 fd=.5 fs=.6 cut=.55 res=.4 fenv=.3 as=1 ar=.3 drive=1 m1=.05 rate=.66")
R("Trancecore Lead", "Detuned saws at 8' and 4': a bright, wide lead",
  "r1=2 w1=1 r2=3 w2=1 det=.05 x1=1 x2=.9 fd=.45 fs=.6 cut=.55 res=.35 fenv=.35 as=1 ar=.35 m2=.05")
R("Siren Trill", "A fast square modulator trills a band-passed 4' square a whole tone: a siren trill",
  "rate=.75 shape=1 r1=3 w1=2 m1=.2887 x2=0 cut=.6 res=.4 fenv=.2 as=1 ar=.3 bp=1")
R("Riot Siren", "A slow triangle swings both VCOs several semitones up and down, driven: a riot siren",
  "rate=.3 shape=0 r1=3 w1=1 m1=.55 r2=3 w2=1 m2=.55 det=.02 x1=1 x2=.8 cut=.55 res=.5 fenv=.1 as=1 ar=.3 drive=.8 fmod=.2")
R("Turntable Scratch", "Fast triangle pitch sweeps of an octave and a band-pass on saw and noise: scratching",
  "rate=.8 shape=0 r1=2 w1=1 m1=.7 x2=0 nz=.3 cut=.5 res=.5 bp=1 fmod=.5 fenv=.3 as=1 ar=.1")
R("Trancecore Pluck", "Poly: detuned saw plucks that decay fast, spread wide",
  "r1=2 w1=1 r2=3 w2=1 det=.04 x1=1 x2=.8 fs=0 cut=.35 res=.4 fenv=.55 ad=.45 as=0 ar=.35 poly=1 spread=.6 vf=.4")
R("Dark Choir Pad", "Poly: band-passed pulse and saw with slow swells: a dark, vocal choir",
  "r1=2 w1=3 r2=1 w2=1 det=.02 x1=1 x2=.8 fa=.6 fd=.7 fs=.5 cut=.4 res=.6 bp=1 fenv=.15 aa=.6 as=1 ar=.65 poly=1 spread=.5 m2=.05")
R("Abyss Pad", "Poly: 16' saw and square, a slow modulator on the filter, very slow to open and fade",
  "rate=.2 r1=1 w1=1 r2=1 w2=2 det=.05 fa=.8 fd=.8 fs=.3 cut=.18 res=.55 fmod=.15 fenv=.35 aa=.75 as=1 ar=.8 poly=1 drive=.8 m2=.05")
R("Metalcore Stab", "Poly: driven saw and pulse chords with a hard filter hit: a metalcore stab",
  "r1=1 w1=1 r2=2 w2=3 det=.03 fd=.4 fs=.1 cut=.3 res=.4 fenv=.55 ad=.45 as=0 ar=.2 poly=1 drive=1")
R("Power Octave", "Saws an octave apart, drive full: a power-chord riff voice",
  "r1=1 w1=1 r2=2 w2=1 det=.01 fd=.5 fs=.5 cut=.4 res=.35 fenv=.35 as=1 ar=.25 drive=1")
R("Noise Wall", "Noise, a 16' saw and a 32' pulse driven, ВНЕШ. feeding the output back: a wall of sound",
  "r1=1 w1=1 r2=0 w2=3 x1=.8 x2=.8 nz=1 cut=.45 res=.4 fenv=0 as=1 ar=.6 drive=1 ext=.3 aa=.4")
R("Breakdown Riser", "The filter opens over several seconds on a saw and noise: a riser",
  "r1=2 w1=1 x2=0 nz=.6 fa=.9 fd=.9 fs=1 cut=.1 res=.6 fenv=.7 aa=.7 as=1 ar=.4")
R("Downlifter", "Noise and a 4' saw with the filter falling over seconds: a downlifter",
  "r1=3 w1=1 x1=.5 x2=0 nz=1 fd=.85 fs=0 cut=.15 res=.6 fenv=.6 ad=.85 as=0 ar=.5")
R("Impact Boom", "Triangle and noise slammed by the filter envelope with a long decay: a cinematic impact",
  "r1=0 w1=0 x2=0 nz=.4 fs=0 cut=.15 res=.7 fenv=.75 ad=.7 as=0 ar=.6 drive=1", True)
R("Amp Feedback", "ВКЛ. latched and ВНЕШ. up: the output feeds back through a resonant, driven filter",
  "r1=2 w1=1 x1=.4 x2=0 ext=.63 cut=.5 res=.7 fenv=0 as=1 ar=.5 hold=1 drive=1 aa=.4")
R("Glitch Gate", "Periodic gating of filter and level, fast sample and hold on pitch and filter: glitchy stutters",
  "rate=.85 shape=3 r1=2 w1=3 m1=.3 x1=1 x2=.5 cut=.45 res=.5 fmod=.3 fenv=.2 ad=.3 as=0 apm=1 fpm=1 fd=.3")
R("Sample & Hold Robot", "Sample and hold jumps a resonant filter over an FM buzz: robotic chatter",
  "rate=.7 shape=3 r1=1 w1=1 fm=.4 r2=2 w2=2 x1=1 x2=.4 cut=.35 res=.7 fmod=.5 fenv=.1 as=1")
R("Radio Static Intro", "ВКЛ. latched: band-passed noise, the noise modulator on the filter, a faint tone: radio static",
  "rate=.9 shape=2 r1=3 w1=0 x1=.3 x2=0 nz=.9 cut=.6 res=.6 bp=1 fmod=.4 fenv=0 as=1 ar=.4 hold=1 aa=.3")
R("Doom Drone", "ВКЛ. latched: two 32' saws beating, driven, a slow filter movement: a doom drone",
  "rate=.2 r1=0 w1=1 r2=0 w2=1 det=.04 cut=.2 res=.5 fmod=.2 fenv=0 as=1 ar=.7 hold=1 drive=1 aa=.5", True)
R("Duo Riff & Lead", "2-voice: the lower key plays the 16' pulse riff, the upper key the saw lead",
  "voices=1 r1=2 w1=1 r2=1 w2=3 fd=.4 fs=.3 cut=.35 res=.5 fenv=.45 as=1 ar=.2 drive=1")
R("Chug Gate Lead", "Driven saw and pulse chopped by periodic envelopes: a chugging gated lead",
  "r1=2 w1=1 r2=2 w2=3 det=.03 cut=.4 res=.5 fenv=.4 ad=.38 as=0 apm=1 drive=1 fpm=1 fd=.38")

# DANCE PACK
R("House Organ Bass", "Squares at 16' and 8' with a short envelope: a house organ bass",
  "r1=1 w1=2 r2=2 w2=2 x1=1 x2=.8 fs=0 cut=.35 res=.2 fenv=.4 ad=.35 as=.3 ar=.15", True)
R("Deep House Sub", "Triangles at 16' and 32', rounded by the filter: a deep house sub",
  "r1=1 w1=0 r2=0 w2=0 x1=1 x2=.5 fs=0 cut=.25 res=.2 fenv=.2 ad=.45 as=.5 ar=.2", True)
R("Acid Line Bass", "A 16' saw, resonance near ringing, a snappy filter, glide and velocity on the filter: an acid line",
  "glide=.2 r1=1 w1=1 x2=0 fs=0 cut=.15 res=.9 fenv=.55 as=.8 ar=.15 vf=.6 drive=.8", True)
R("Acid Square Bass", "The acid line on a 16' square: hollow and rounder, a shorter filter snap, less resonance, a longer glide",
  "glide=.3 r1=1 w1=2 x2=0 fd=.25 fs=0 cut=.22 res=.7 fenv=.45 as=.7 ar=.15 vf=.5 drive=.6", True)
R("Techno Rumble Bass", "A 32' saw with noise, drive full and a long decay: a rumbling techno bass",
  "r1=0 w1=1 r2=1 w2=0 x1=1 x2=.7 nz=.15 fd=.55 fs=.2 cut=.18 res=.5 fenv=.25 ad=.7 as=.3 ar=.4 drive=1", True)
R("Electro Zap Bass", "A resonant filter zaps down on each note of a 16' pulse: electro bass",
  "r1=1 w1=3 r2=2 w2=0 x1=1 x2=.5 fd=.25 fs=.1 cut=.18 res=.8 fenv=.75 as=.8 ar=.15 kt=.8", True)
R("EBM Drive Bass", "Tight, driven 16' saw and square with a short filter snap: a sequencer bass",
  "r1=1 w1=1 r2=1 w2=2 det=.01 x1=1 x2=.8 fd=.25 fs=.1 cut=.25 res=.4 fenv=.5 ad=.3 as=.5 ar=.1 drive=1", True)
R("Disco Octave Bass", "Saws at 16' and 8' with a springy filter: play octave jumps for disco",
  "r1=1 w1=1 r2=2 w2=1 x1=1 x2=.7 fs=0 cut=.3 res=.4 fenv=.5 ad=.4 as=.4 ar=.15 det=.01", True)
R("Italo Pulse Bass", "Two pulses at 16' with a tight envelope: an eighth-note disco bass",
  "r1=1 w1=3 r2=1 w2=3 det=.02 x1=1 x2=.8 fs=0 cut=.28 res=.35 fenv=.45 ad=.35 as=.3 ar=.1", True)
R("FM Techno Bass", "A 16' triangle frequency-modulated by VCO II, driven: a hard, metallic techno bass",
  "r1=1 w1=0 fm=.25 r2=2 w2=1 x2=0 fs=.1 cut=.35 res=.45 fenv=.4 ad=.4 as=.5 ar=.15 drive=1", True)
R("Click Bass", "A very short filter spike on a 16' square: a bass with a click on top",
  "r1=1 w1=2 x2=0 fd=.12 fs=0 cut=.2 res=.3 fenv=.8 ad=.4 as=.4 ar=.15", True)
R("Italo Lead", "Saw and pulse with a little detune, vibrato and glide: a bright disco lead",
  "rate=.62 glide=.1 r1=2 w1=1 m1=.04 r2=2 w2=3 det=.04 x1=1 x2=.9 fd=.5 fs=.5 cut=.5 res=.3 fenv=.3 as=1 ar=.35 m2=.04")
R("Synth-Pop Pulse", "Pulses at 8' and 4', clean and bright: a synth-pop lead",
  "r1=2 w1=3 r2=3 w2=3 x1=1 x2=.5 fd=.45 fs=.3 cut=.45 res=.3 fenv=.35 as=.9 ar=.3")
R("Rave Hoover", "Detuned saws, both VCOs wobbling, with glide and drive: a rave 'hoover'",
  "rate=.55 glide=.3 r1=2 w1=1 m1=.12 r2=2 w2=1 m2=.1 det=.07 fd=.5 fs=.5 cut=.55 res=.3 fenv=.2 as=1 ar=.4 drive=.9 fmod=.15")
R("Acid Scream Lead", "An 8' saw screaming through resonance near the top, with glide and velocity on the filter",
  "glide=.15 r1=2 w1=1 x2=0 fd=.4 fs=.2 cut=.3 res=.95 fenv=.6 as=1 ar=.2 vf=.5 drive=1")
R("Hardcore Stab Lead", "Driven saws at 8' and 4' with a hard filter stab: a hardcore rave lead",
  "r1=2 w1=1 r2=3 w2=1 det=.04 fs=.2 cut=.4 res=.5 fenv=.5 ad=.45 as=.3 ar=.2 drive=1")
R("Trance Pluck", "Poly: detuned saw plucks with short decays, spread wide",
  "r1=2 w1=1 r2=2 w2=1 det=.05 fd=.33 fs=0 cut=.3 res=.3 fenv=.55 ad=.45 as=0 ar=.35 poly=1 spread=.7 vf=.4")
R("Minimal Blip", "A 4' triangle with a very short resonant blip that follows the keys: minimal techno",
  "r1=3 w1=0 x2=0 fd=.2 fs=0 cut=.4 res=.6 fenv=.45 ad=.2 as=0 ar=.1 kt=.9")
R("FM Ping", "A short ping of a 4' triangle frequency-modulated by VCO II",
  "r1=3 w1=0 fm=.45 r2=3 w2=0 x2=0 fs=0 cut=.6 res=.3 fenv=.3 ad=.3 as=0 ar=.2")
R("Deep Chord Stab", "Poly: dark saw and pulse chords with a soft filter decay: a deep-house chord stab",
  "r1=2 w1=1 r2=2 w2=3 det=.03 x1=1 x2=.8 fd=.4 fs=0 cut=.3 res=.3 fenv=.35 ad=.55 as=0 ar=.4 poly=1 pv=6 spread=.5")
R("Techno Stab", "Poly: resonant square and saw chords that decay quickly: a techno stab",
  "r1=2 w1=2 r2=3 w2=1 x1=1 x2=.7 fs=0 cut=.35 res=.55 fenv=.5 ad=.4 as=0 ar=.2 poly=1 spread=.4 vf=.5")
R("Rave Organ Stab", "Poly: squares an octave apart with a short organ stab envelope, driven: a rave organ",
  "r1=2 w1=2 r2=1 w2=2 fs=0 cut=.5 res=.2 fenv=.3 ad=.45 as=.3 ar=.2 poly=1 drive=.8")
R("Anthem Saws", "Poly: wide detuned saws spread across the stereo field: anthem chords",
  "r1=2 w1=1 r2=2 w2=1 det=.06 fd=.5 fs=.5 cut=.5 res=.2 fenv=.2 aa=.2 as=1 ar=.5 poly=1 pv=6 spread=.9 m2=.06 rate=.45")
R("Warm Chord Pad", "Poly: saw and triangle with slow attacks: a warm chord pad",
  "r1=2 w1=1 r2=2 w2=0 det=.02 x1=1 x2=.8 fa=.5 fd=.6 fs=.5 cut=.32 res=.2 fenv=.2 aa=.5 as=1 ar=.55 poly=1 spread=.5 m2=.05")
R("Breakdown Pad", "Poly: saws opening slowly with long filter and amplifier releases: a breakdown pad",
  "r1=2 w1=1 r2=3 w2=1 det=.04 x1=1 x2=.8 fa=.7 fd=.8 fs=.5 fr=.7 cut=.25 res=.4 fenv=.4 aa=.7 as=1 ar=.7 poly=1 spread=.7 m2=.05")
R("Noise Riser", "Noise swelling in, the filter rising over several seconds: a riser",
  "x1=0 x2=0 nz=1 fa=.9 fd=.9 fs=1 cut=.15 res=.5 fenv=.7 aa=.7 as=1 ar=.3")
R("Siren Riser", "A wobbling 8' saw with the filter and level rising slowly: a siren riser",
  "rate=.55 r1=2 w1=1 m1=.35 x2=0 fa=.85 fd=.8 fs=1 cut=.2 res=.5 fenv=.6 aa=.8 as=1")
R("Drop Sweep", "Saws and noise with the filter falling from wide open over seconds: a drop sweep",
  "r1=1 w1=1 r2=1 w2=1 det=.05 nz=.4 fd=.8 fs=0 cut=.1 res=.6 fenv=.8 ad=.85 as=0 ar=.5 drive=.8")
R("Kick Boom", "A resonant filter slammed shut over a 32' triangle with a long decay: a booming kick",
  "r1=0 w1=0 x2=0 fs=0 cut=.1 res=.9 fenv=.8 ad=.6 as=0 ar=.4 drive=.9 kt=1", True)
R("Club Clap", "Band-passed noise with a quick decay and a touch of drive: a club clap",
  "x1=0 x2=0 nz=1 fd=.25 fs=0 cut=.76 res=.5 bp=1 fenv=.25 ad=.35 as=0 ar=.3 drive=.8")

# COLDWAVE PACK
R("Cold Chorus Bass", "Two 16' saws detuned into a chorus-like beat: a cold bass",
  "r1=1 w1=1 r2=1 w2=1 det=.04 fd=.45 fs=.3 cut=.3 res=.3 fenv=.35 as=.9 ar=.25", True)
R("Eighth Note Bass", "A 16' pulse and an 8' saw with a short envelope, made for steady eighth notes",
  "r1=1 w1=3 r2=2 w2=1 x1=1 x2=.5 fs=0 cut=.28 res=.35 fenv=.45 ad=.35 as=.2 ar=.1 det=.01", True)
R("Picked Wire Bass", "Narrow pulse and saw at 16', plucked: a picked bass",
  "r1=1 w1=4 r2=1 w2=1 x1=1 x2=.6 fs=0 cut=.25 res=.45 fenv=.55 ad=.45 as=0 ar=.25 det=.02", True)
R("Pulse Chorus Bass", "Two 16' pulses detuned into a chorus-like beat",
  "r1=1 w1=3 r2=1 w2=3 det=.05 fd=.4 fs=.3 cut=.3 res=.3 fenv=.35 as=.9 ar=.2", True)
R("Concrete Sub", "A 32' square with a 16' triangle, driven: a hard, grey sub",
  "r1=0 w1=2 r2=1 w2=0 x1=1 x2=.6 fd=.4 fs=.2 cut=.2 res=.25 fenv=.25 as=1 ar=.3 drive=.8", True)
R("Warped Tape Bass", "Drift and a slow modulator bend both VCOs: a bass off a warped tape",
  "rate=.25 r1=1 w1=1 m1=.05 r2=1 w2=2 m2=.05 det=.02 x1=1 x2=.8 fd=.4 fs=.3 cut=.3 res=.3 fenv=.35 as=.9 ar=.25 drift=.8", True)
R("Night Tram Bass", "A 16' square over a 32' saw with slow glide: a dark, gliding bass",
  "glide=.3 r1=1 w1=2 r2=0 w2=1 x1=1 x2=.6 fd=.55 fs=.3 cut=.25 res=.35 fenv=.3 as=.9 ar=.35", True)
R("Sixteenth Gate Bass", "Periodic amplifier and filter envelopes repeat a 16' saw bass in fast steps",
  "r1=1 w1=1 r2=1 w2=2 x1=1 x2=.7 fd=.4 cut=.25 res=.4 fenv=.35 ad=.4 as=0 ar=.05 apm=1 fpm=1", True)
R("Frozen Pad", "Poly: pulse and a high triangle opening slowly, with drift: a frozen pad",
  "r1=2 w1=3 r2=3 w2=0 x1=.9 x2=.9 fa=.7 fd=.8 fs=.4 cut=.3 res=.45 fenv=.3 aa=.7 as=1 ar=.75 poly=1 drift=.6 spread=.6 m2=.06")
R("Winter Courtyard", "Poly: triangle and square with slow swells, VCO II wavering: a quiet winter pad",
  "r1=2 w1=0 r2=3 w2=2 x1=1 x2=.5 fa=.55 fd=.7 fs=.5 cut=.35 res=.4 fenv=.25 aa=.55 as=1 ar=.7 poly=1 spread=.5 m2=.05 det=.02")
R("Grey Strings", "Poly: darker saws for slow string lines",
  "r1=2 w1=1 r2=2 w2=1 det=.03 fa=.5 fd=.6 fs=.6 cut=.3 res=.15 fenv=.2 aa=.55 as=1 ar=.6 poly=1 spread=.5 m2=.05 fr=.6")
R("Snowfall Strings", "Poly: airy saws at 4' and 8' with a gentle waver: high strings",
  "rate=.6 r1=3 w1=1 m1=.05 r2=2 w2=1 det=.03 x1=.8 x2=1 fa=.55 fd=.6 fs=.6 cut=.45 res=.15 fenv=.15 aa=.55 as=1 ar=.7 poly=1 spread=.7 m2=.05")
R("Broken Cassette Pad", "Poly: drift full and a slow wow on both VCOs: a pad off a broken cassette",
  "rate=.35 r1=2 w1=1 m1=.08 r2=2 w2=3 m2=.08 det=.03 x1=1 x2=.8 fa=.5 fd=.6 fs=.5 cut=.3 res=.3 fenv=.2 aa=.5 as=1 ar=.6 poly=1 drift=1 spread=.5")
R("Empty Platform", "Slow pulse and 16' triangle swells with long releases: a lonely pad",
  "r1=2 w1=3 r2=1 w2=0 x1=.7 x2=1 fa=.6 fd=.7 fs=.4 fr=.6 cut=.3 res=.5 fenv=.25 aa=.6 as=1 ar=.7")
R("Lonely Square", "One square with light vibrato: a plain, lonely lead",
  "rate=.6 r1=2 w1=2 m1=.05 x2=0 fd=.5 fs=.5 cut=.45 res=.3 fenv=.25 as=1 ar=.4 glide=.15")
R("Pulse Lament", "Pulses with slow attacks and glide: a mournful lead",
  "glide=.2 r1=2 w1=3 r2=2 w2=4 det=.02 x1=1 x2=.7 fa=.3 fd=.5 fs=.5 cut=.4 res=.35 fenv=.3 aa=.35 as=1 ar=.5 m1=.05 rate=.55")
R("Broadcast Lead", "A band-pass thins saw and pulse: a lead heard over the radio",
  "r1=2 w1=1 r2=2 w2=3 x1=1 x2=.8 fd=.5 fs=.5 cut=.6 res=.4 bp=1 fenv=.2 as=1 ar=.3 m1=.05 rate=.6 glide=.1")
R("Tape Whistle", "A 4' triangle through a ringing band-pass, drifting in pitch, with glide: a whistle on old tape",
  "glide=.2 r1=3 w1=0 x2=0 cut=.55 res=.7 bp=1 fenv=0 aa=.3 as=1 ar=.4 drift=.7 m1=.05 rate=.5")
R("Glass Arp", "Poly: a periodic envelope repeats high triangle and square plucks, a square modulator lifts the square a fifth: held chords arpeggiate",
  "rate=.525 shape=1 r1=3 w1=0 r2=4 w2=2 m2=.54 x1=.6 x2=1 fs=0 cut=.5 res=.65 fenv=.3 ad=.45 as=0 apm=1 ar=.45 poly=1 spread=.6 kt=.8 bp=1")
R("Ice Pluck", "Poly: bright 4' pulse and triangle plucks with a resonant snap",
  "r1=3 w1=3 r2=3 w2=0 x1=.8 x2=1 fd=.28 fs=0 cut=.35 res=.5 fenv=.5 ad=.4 as=0 ar=.35 poly=1 spread=.5 vf=.4")
R("Frost Window", "Poly: high triangles with a resonant edge: frosted chords",
  "r1=3 w1=0 r2=2 w2=0 x1=1 x2=.5 fd=.5 fs=.3 cut=.55 res=.45 fenv=.2 aa=.35 as=.8 ar=.6 poly=1 spread=.6")
R("Sad Bell", "Poly: triangles FM'd by a slightly detuned VCO II: bell chords that ring out",
  "r1=2 w1=0 fm=.55 r2=3 w2=0 det=.3 x2=0 fd=.6 fs=0 cut=.6 res=.2 fenv=.2 ad=.75 as=0 ar=.65 poly=1 spread=.4")
R("Courtyard Chimes", "Poly: high FM chimes with long decays, spread wide",
  "r1=3 w1=0 fm=.6 r2=4 w2=0 det=.15 x2=0 fd=.6 cut=.7 res=.15 fenv=.1 ad=.8 as=0 ar=.75 poly=1 pv=6 spread=.8")
R("Satellite Keys", "Poly: band-passed pulse keys over a wavering 4' triangle: distant satellite keys",
  "rate=.65 r1=2 w1=3 r2=3 w2=0 m2=.05 x1=1 x2=.5 fd=.45 fs=.2 cut=.4 res=.35 fenv=.35 ad=.6 as=0 ar=.4 poly=1 spread=.5 bp=1")
R("Eighties Stab", "Poly: saw and pulse chords with a brassy filter stab",
  "r1=2 w1=1 r2=2 w2=3 det=.04 fd=.38 fs=.1 cut=.35 res=.35 fenv=.5 ad=.45 as=0 ar=.25 poly=1 spread=.5 vf=.4")
R("Anthem Brass", "Poly: saws at 8' and 16' swelling slowly open, wide and bright, velocity on the filter: anthem brass chords",
  "r1=2 w1=1 r2=1 w2=1 det=.05 fa=.55 fd=.7 fs=.7 cut=.4 res=.3 fenv=.55 aa=.45 as=1 ar=.6 poly=1 vf=.35 spread=.9")
R("Factory Drone", "ВКЛ. latched: a 32' pulse and a 16' saw under a slowly moving filter: factory hum",
  "rate=.2 r1=0 w1=3 r2=1 w2=1 det=.01 x1=1 x2=.8 cut=.25 res=.5 fmod=.2 fenv=0 as=1 ar=.6 hold=1 drive=.8 aa=.5", True)
R("Power Line Drone", "ВКЛ. latched: two 32' squares beating, a fast modulator buzzing the level: power-line hum",
  "rate=.9 shape=0 r1=0 w1=2 r2=0 w2=2 det=.05 cut=.35 res=.5 fenv=0 as=1 ar=.5 amod=.6 hold=1 aa=.4", True)
R("Cold Boom Kick", "A dark resonant kick on a 32' triangle with a longer boom",
  "r1=0 w1=0 x2=0 fd=.32 fs=0 cut=.08 res=.85 fenv=.8 ad=.55 as=0 ar=.3 kt=1", True)
R("Machine Snare", "Noise and a square with short decays, driven: a hard machine snare",
  "r1=2 w1=2 x1=.4 x2=0 nz=1 fd=.25 fs=0 cut=.8 res=.3 fenv=.5 ad=.3 as=0 ar=.25 drive=1")
R("Synth Tom", "An 8' triangle under a gently falling filter with a longer body, tuned by the keys: a round synth tom",
  "r1=2 w1=0 x2=0 fd=.5 fs=0 cut=.3 res=.55 fenv=.35 ad=.55 as=0 ar=.45 kt=1", True)
R("Tin Hat", "Noise and a 2' narrow pulse through a high band-pass: a tinny hi-hat",
  "r1=4 w1=4 x1=.3 x2=0 nz=1 cut=.9 res=.5 bp=1 fenv=0 ad=.2 as=0 ar=.15")

# EXPERIMENTAL PACK
R("Ringing Filter Bass", "A near self-oscillating filter that follows the keys, ringing on the key over a soft 16' triangle: a ringing bass",
  "r1=1 w1=0 x1=.5 x2=0 fd=.45 fs=.06 cut=.12 res=.98 fenv=.3 as=1 ar=.3 kt=1", True)
R("Whistle Between", "2-voice: the filter rings by itself over two soft triangles, tuned between the two keys",
  "voices=1 r1=2 w1=0 r2=2 w2=0 x1=.4 x2=.4 cut=.5 res=1 bp=1 fenv=0 as=1 ar=.4 kt=1")
R("Struck Resonance", "A resonant filter struck by a fast envelope rings out at the key's pitch",
  "r1=2 w1=3 x1=.3 x2=0 fs=0 cut=.3 res=.97 fenv=.5 ad=.55 as=0 ar=.4 kt=1")
R("Three Against Two", "Periodic filter and amplifier envelopes with decays set 3:2: a cross-rhythm",
  "r1=2 w1=2 r2=2 w2=2 fd=.4587 fpm=1 cut=.35 res=.5 fenv=.45 ad=.4 as=0 apm=1")
R("Clockwork", "Periodic clicks, about four a second, through a ringing band-pass: ticking clockwork",
  "r1=3 w1=2 x2=0 fd=.1 cut=.6 res=.6 bp=1 fenv=.2 ad=.5 as=0 ar=.05 apm=1 kt=.8")
R("Limping Loop", "A periodic amplifier envelope pulled out of step by a square modulator on the level: a limping loop",
  "rate=.45 shape=1 r1=1 w1=1 r2=2 w2=3 x1=1 x2=.6 fd=.3 cut=.35 res=.4 fenv=.4 ad=.45 as=0 apm=1 amod=.8")
R("Duo Pattern", "2-voice under a periodic, resonant filter envelope: two held keys sound on while the filter beats out a pattern",
  "voices=1 r1=2 w1=1 r2=2 w2=2 fd=.5 fpm=1 cut=.3 res=.7 fenv=.5 ad=.42 as=.9")
R("Broken Gong", "Heavy FM from an off-tune square with a very long decay: a cracked gong",
  "r1=1 w1=0 fm=.8 r2=2 w2=2 det=.41 x1=1 x2=.2 fd=.8 fs=0 cut=.5 res=.3 fenv=.3 ad=.85 as=0 ar=.75")
R("Tin Foil", "Narrow pulses FM'd out of tune through a high band-pass: crinkling tin foil",
  "r1=3 w1=4 fm=.7 r2=4 w2=4 det=.23 x1=1 x2=.4 fd=.3 fs=0 cut=.75 res=.4 bp=1 fenv=.2 ad=.35 as=0 ar=.3")
R("Static Tongue", "FM buzz and noise through a band-pass roughened by the noise modulator",
  "rate=.8 shape=2 r1=2 w1=1 fm=.6 r2=1 w2=2 x2=0 nz=.4 cut=.5 res=.6 bp=1 fmod=.4 fenv=.2 as=1 ar=.2")
R("Interval Metal", "Two squares a whole tone apart through a resonant band-pass, driven: clanging metal intervals",
  "r1=2 w1=2 r2=2 w2=2 det=.5 x1=1 x2=.8 fd=.5 fs=.2 cut=.45 res=.5 fenv=.4 ad=.6 as=.5 ar=.4 drive=1 bp=1")
R("Dice Melody", "Sample and hold throws a 4' triangle to a new random pitch on each step: a dice melody",
  "rate=.55 shape=3 r1=3 w1=0 m1=.5 x2=0 fd=.3 cut=.55 res=.4 fenv=.2 as=1 ar=.3")
R("Dice Bass", "Sample and hold throws a 16' saw's pitch and filter around: a random bass line",
  "rate=.5 shape=3 r1=1 w1=1 m1=.4 x2=0 fd=.3 cut=.25 res=.55 fmod=.2 fenv=.3 as=1 ar=.2", True)
R("Number Station", "Band-passed beeps over hiss from a periodic envelope: a number station",
  "r1=3 w1=2 x2=0 nz=.3 cut=.55 res=.5 bp=1 fenv=0 ad=.55 as=0 apm=1")
R("Nervous Wire", "A fast random modulator on pitch and filter and raised drift keep both pulses trembling",
  "rate=.85 shape=2 r1=2 w1=4 m1=.08 r2=2 w2=3 m2=.08 det=.02 x1=1 x2=.8 fd=.4 fs=.4 cut=.5 res=.5 fenv=.3 as=1 ar=.2 drift=.8 fmod=.2")
R("Warped Tape", "Drift high and a slow wow on both VCOs: a warped tape",
  "rate=.2 r1=2 w1=1 m1=.1 r2=2 w2=0 m2=.12 x1=1 x2=.6 fd=.5 fs=.5 cut=.4 res=.25 fenv=.25 as=1 ar=.4 drift=.9")
R("Howlround", "ВКЛ. latched, ВНЕШ. up: the output howls round through a ringing band-pass",
  "r1=3 w1=0 x1=.2 x2=0 ext=.9 cut=.55 res=.75 bp=1 fenv=0 as=1 ar=.5 hold=1 aa=.45")
R("Choke Bass", "ВНЕШ. feeds the output back into a driven 16' bass: it chokes and growls",
  "r1=1 w1=1 r2=1 w2=2 x1=1 x2=.6 ext=.5 fd=.4 fs=.2 cut=.25 res=.5 fenv=.4 as=1 ar=.2 drive=.9", True)
R("Feedback Drone", "ВКЛ. latched, ВНЕШ. up: a low drone feeding on its own output, a slow modulator on the filter",
  "rate=.15 r1=0 w1=1 r2=1 w2=2 x1=.8 x2=.5 ext=.7 cut=.3 res=.6 fmod=.2 fenv=0 as=1 ar=.6 hold=1 aa=.5", True)
R("Bent Interval", "2-voice with long glide on VCO I: the upper key bends away from the lower",
  "glide=.5 voices=1 r1=2 w1=2 r2=2 w2=1 fd=.5 fs=.5 cut=.45 res=.4 fenv=.3 as=1 ar=.3")
R("Trill Split", "2-voice: a square modulator trills the upper key's VCO I a whole tone while the lower key holds",
  "rate=.8 shape=1 voices=1 r1=2 w1=2 m1=.2887 r2=2 w2=1 fd=.45 fs=.4 cut=.45 res=.35 fenv=.3 as=1 ar=.3")
R("Wah Mouth", "A periodic envelope opens and closes a resonant band-pass: a talking wah",
  "r1=2 w1=1 r2=2 w2=3 x1=1 x2=.8 fa=.5 fd=.5 fs=0 fpm=1 cut=.3 res=.7 bp=1 fenv=.5 as=1 ar=.3")
R("Vowel Chatter", "A fast periodic filter envelope and sample and hold on a ringing band-pass: chattering vowels",
  "rate=.75 shape=3 r1=2 w1=1 x1=1 x2=.6 fd=.4 fs=0 fpm=1 cut=.4 res=.75 bp=1 fmod=.3 fenv=.4 as=1 ar=.2")
R("Throat Singer", "A band-pass near ringing over 16' saw and pulse, slowly moving: overtone singing",
  "rate=.15 r1=1 w1=1 r2=1 w2=3 det=.01 cut=.45 res=.9 bp=1 fmod=.15 fenv=0 aa=.3 as=1 ar=.4")
R("Ember Crackle", "Band-passed noise clicked by a fast periodic envelope, the noise modulator on the level: embers",
  "rate=.8 shape=2 x1=0 x2=0 nz=1 fd=.1 cut=.55 res=.5 fenv=.2 ad=.3 as=0 apm=1 amod=.8 bp=1")
R("Geiger", "Short periodic noise clicks through a band-pass that sample and hold scatters: a Geiger counter",
  "rate=.95 shape=3 x1=0 x2=0 nz=1 cut=.5 res=.4 bp=1 fmod=.6 fenv=0 ad=.35 as=0 apm=1")
R("Cold Front", "Poly: saws, pulses and noise opening slowly and drifting: a cold front rolling in",
  "r1=2 w1=1 r2=2 w2=3 det=.04 x1=.8 x2=.8 nz=.35 fa=.75 fd=.8 fs=.3 cut=.25 res=.5 fenv=.35 aa=.7 as=1 ar=.75 poly=1 drift=.7 spread=.7 m2=.06 fr=.7")
R("Abyss Drone", "ВКЛ. latched: a 32' triangle and saw under a resonant filter moving very slowly",
  "rate=.1 r1=0 w1=0 r2=0 w2=1 det=.03 x1=1 x2=.7 cut=.15 res=.7 fmod=.2 fenv=0 as=1 ar=.8 hold=1 drive=.8 aa=.6", True)
R("Bit Snap", "A very short FM snap of narrow pulse and square: digital-sounding snaps",
  "r1=3 w1=4 fm=.5 r2=4 w2=2 x1=1 x2=.4 fd=.15 fs=0 cut=.6 res=.5 fenv=.5 ad=.2 as=0 ar=.1")
R("Stutter Hit", "A fast periodic filter envelope stutters a driven saw and pulse",
  "r1=1 w1=1 r2=2 w2=3 fd=.3 cut=.4 res=.5 fenv=.5 as=.7 drive=.9 fpm=1 ad=.3")

# INFERNO PACK
R("Pit Sub", "A 32' triangle and square, the filter closed and driven: a sub from the pit",
  "r1=0 w1=0 r2=0 w2=2 x1=1 x2=.4 fd=.4 fs=.3 cut=.15 res=.4 fenv=.2 as=1 ar=.3 drive=.9", True)
R("Sub & Hiss", "A 32' triangle under an open filter with a layer of hiss on top",
  "r1=0 w1=0 x2=0 nz=.6 fd=.4 fs=.2 cut=.8 res=.1 fenv=.2 as=1 ar=.3", True)
R("Nine-String Bass", "A 32' pulse and a 16' saw, picked and driven: a very low string",
  "r1=0 w1=3 r2=1 w2=1 x1=1 x2=.8 fd=.3 fs=.1 cut=.25 res=.45 fenv=.55 ad=.45 as=.4 ar=.2 drive=1", True)
R("Riff Double Bass", "Two 16' saws, VCO II a little flat, driven: a doubled riff bass",
  "r1=1 w1=1 r2=1 w2=1 det=-.07 fs=.2 cut=.28 res=.4 fenv=.5 ad=.4 as=.6 ar=.15 drive=1", True)
R("Gut Grinder Bass", "Heavy FM, noise and full drive on a 16' square: a grinding bass",
  "r1=1 w1=2 fm=.7 r2=1 w2=1 det=.07 x1=1 x2=.6 nz=.2 fd=.4 fs=.3 cut=.28 res=.55 fenv=.4 as=1 ar=.2 drive=1", True)
R("Piston Bass", "Periodic envelopes pump a driven 16' pulse bass like a piston",
  "r1=1 w1=3 r2=1 w2=1 x1=1 x2=.8 fd=.45 fpm=1 cut=.25 res=.45 fenv=.5 ad=.45 as=0 ar=.1 apm=1 drive=1", True)
R("Hellgate Drone", "ВКЛ. latched, ВНЕШ. up: a 32' saw, a beating 16' pulse and noise, driven, the filter slowly moving",
  "rate=.12 r1=0 w1=1 r2=1 w2=3 det=.06 nz=.25 cut=.2 res=.6 fmod=.2 fenv=0 as=1 ar=.8 hold=1 drive=1 aa=.5 ext=.4", True)
R("Skull Splitter", "FM'd saw and pulse into a near-screaming filter, driven: a splitting lead",
  "r1=2 w1=1 fm=.55 r2=2 w2=3 fd=.5 fs=.5 cut=.5 res=.85 fenv=.4 as=1 ar=.3 drive=1 m1=.05")
R("Brimstone Lead", "Driven pulse and saw with resonance and a little glide: a burning lead",
  "glide=.1 r1=2 w1=3 r2=2 w2=1 det=.04 fd=.5 fs=.5 cut=.45 res=.6 fenv=.45 as=1 ar=.3 drive=1 m1=.05 rate=.64")
R("Burning Valve", "Square and saw driven hard with slight vibrato: an overdriven valve lead",
  "rate=.6 r1=2 w1=2 m1=.04 r2=2 w2=1 x1=1 x2=.8 fd=.5 fs=.5 cut=.5 res=.45 fenv=.3 aa=.2 as=1 ar=.35 drive=1")
R("Phrygian Duo", "2-voice: a 16' square a semitone sharp on the low key, the saw lead on top, driven through a dark resonant filter",
  "voices=1 r1=2 w1=1 r2=1 w2=2 det=.25 fd=.6 fs=.2 cut=.25 res=.7 fenv=.45 as=1 ar=.5 drive=1")
R("Pedal Chain Sine", "Both VCOs off, the filter rings by itself following the keys with glide, driven: a sine lead",
  "glide=.25 x1=0 x2=0 cut=.3 res=1 fenv=0 aa=.3 as=1 ar=.45 drive=1 kt=1")
R("Alarm Klaxon", "Two squares a semitone apart, a square modulator switching both up: an alarm klaxon",
  "rate=.5 shape=1 r1=2 w1=2 m1=.4 r2=2 w2=2 m2=.4 det=.25 cut=.55 res=.3 fenv=.1 as=1 ar=.2 drive=1 fmod=.2")
R("Generator Pulse", "A 16' pulse chopped by a square modulator on the level: a throbbing generator",
  "rate=.7 shape=1 r1=1 w1=3 x2=0 cut=.35 res=.45 fenv=0 as=1 ar=.3 amod=.95 drive=.8", True)
R("Mangler Gate", "A periodic filter envelope and sample and hold on the filter mangle a driven 16' saw and pulse",
  "rate=.8 shape=3 r1=1 w1=1 r2=1 w2=3 x1=1 x2=.8 cut=.35 res=.6 fmod=.4 fenv=.3 as=.8 drive=1 fpm=1 fd=.38 ad=.4")
R("Chaingun Burst", "Very fast periodic bursts of band-passed noise and square, driven: a chaingun",
  "r1=1 w1=2 x1=.5 x2=0 nz=1 fd=.12 cut=.4 res=.3 fenv=.5 ad=.28 as=0 apm=1 drive=1 bp=1")
R("Chainsaw Rip", "Driven saw and pulse with FM and beating: a ripping chainsaw",
  "r1=1 w1=1 fm=.5 r2=1 w2=3 det=.08 fd=.5 fs=.5 cut=.45 res=.4 fenv=.3 as=1 ar=.15 drive=1")
R("Starved Spits", "Noise and narrow pulse spitting from a periodic filter envelope, sample and hold on the filter",
  "rate=.85 shape=3 r1=2 w1=4 x1=.5 x2=0 nz=.6 cut=.4 res=.5 fmod=.4 fenv=.3 as=.7 fpm=1 bp=1 ad=.3")
R("Tape Interference", "The noise modulator jitters VCO I, with drift and hiss through a band-pass: tape interference",
  "rate=.85 shape=2 r1=2 w1=1 m1=.15 r2=2 w2=3 x1=1 x2=.6 nz=.3 fd=.5 fs=.4 cut=.55 res=.4 bp=1 fenv=.2 as=1 ar=.3 drift=.9")
R("Feedback Array", "ВНЕШ. up on two squares: the output feeds back into a resonant, driven filter and screams",
  "r1=2 w1=2 r2=3 w2=2 det=.1 x1=.6 x2=.5 ext=.85 fd=.5 fs=.5 cut=.5 res=.65 fenv=.2 as=1 ar=.4 drive=.9")
R("Swelling Tail", "Poly: chords that swell in slowly and fade over long releases",
  "r1=2 w1=1 r2=3 w2=3 det=.03 x1=1 x2=.8 fa=.8 fd=.85 fs=.6 fr=.8 cut=.25 res=.45 fenv=.4 aa=.75 as=1 ar=.85 poly=1 spread=.7 m2=.05")
R("Ash Wind", "ВКЛ. latched: noise through a dark band-pass swept slowly: a wind of ash",
  "rate=.2 shape=0 x1=0 x2=0 nz=1 cut=.35 res=.6 bp=1 fmod=.4 fenv=0 as=1 ar=.6 hold=1 aa=.6")
R("Furnace Choir", "Poly: driven, band-passed saw and pulse with slow swells: a choir in the furnace",
  "r1=2 w1=1 r2=1 w2=3 det=.03 fa=.5 fd=.65 fs=.5 cut=.35 res=.65 bp=1 fenv=.25 aa=.55 as=1 ar=.6 poly=1 pv=6 spread=.6 drive=1 m2=.05")
R("Portal Riser", "Saws and noise rising over several seconds through a resonant filter: a portal opening",
  "rate=.7 r1=2 w1=1 r2=3 w2=1 det=.05 nz=.4 fa=.9 fd=.9 fs=1 cut=.1 res=.7 fmod=.1 fenv=.75 aa=.85 as=1 ar=.4")
R("Slam Boom", "A resonant filter slam with noise and a long boom, driven: a low impact",
  "r1=0 w1=0 x2=0 nz=.5 fs=0 cut=.12 res=.85 fenv=.85 ad=.65 as=0 ar=.5 drive=1", True)
R("Collapse", "Noise and low saw and pulse with a long falling filter and decay: something coming down",
  "r1=0 w1=1 r2=1 w2=3 det=.1 nz=.6 fd=.85 fs=0 cut=.25 res=.6 fenv=.7 ad=.85 as=0 ar=.7 drive=1", True)
