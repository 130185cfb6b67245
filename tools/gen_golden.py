#!/usr/bin/env python3
"""Golden vectors for the GEN recipes, from a second, independent implementation.

Prints, as C++ table rows, for chosen (seed, kind, last sub-type): the sub-type drawn, the
"Drift" value, every field the first attempt's recipe writes (hex floats, in writing order;
a field written twice appears once with its final value) and the generator state after the
recipe. Seeds are chosen so that every sub-type of every kind, both sides of every coin and the
sub-type re-draw are covered.

    python3 tools/gen_golden.py > tests/generator/recipe_golden_table.inc
"""

import sys

MASK = (1 << 64) - 1
SUBTYPE_COUNTS = [5, 5, 4, 6, 5, 6]
KIND_NAMES = ["Bass", "Lead", "Scream", "Weird", "Coldwave", "Sovietwave"]


class Rng:
    def __init__(self, state):
        self.state = state

    def next(self):
        s = self.state
        s ^= (s << 13) & MASK
        s ^= s >> 7
        s ^= (s << 17) & MASK
        self.state = s

    def unit(self):
        self.next()
        return ((self.state >> 11) & 0xFFFFFF) * 2.0**-24

    def pick_index(self, n):
        self.next()
        return ((self.state >> 11) & 0xFFFFFFFF) % n


class Draws:
    """The recipe's draw helpers, recording coin outcomes by tag for coverage."""

    def __init__(self, rng):
        self.rng = rng
        self.trace = []
        self.fields = {}  # insertion order kept; a later write replaces the value

    def U(self, a, b):
        u = self.rng.unit()
        return u * (b - a) + a

    def C(self, p, tag):
        result = self.rng.unit() < p
        self.trace.append((tag, result))
        return result

    def PMU(self, a, b, tag):
        positive = self.C(0.5, tag + "/sign")
        size = self.U(a, b)
        return size if positive else -size

    def P(self, *values):
        return values[self.rng.pick_index(len(values))]

    def set(self, name, value):
        if name in self.fields:
            del self.fields[name]
        self.fields[name] = float(value)

    def get(self, name):
        return self.fields[name]


def bass(sub, d):
    d.set("VCO I Range", 1)
    d.set("VCA Sustain", d.U(0.75, 1))
    d.set("VCA Decay", d.U(0.42, 0.58))
    d.set("VCA Release", d.U(0.2, 0.32))
    if sub == 0:
        d.set("VCO I Wave", 1)
        d.set("VCO II Wave", 1 if d.C(0.7, "b0.6") else 3)
        if d.C(0.75, "b0.7"):
            d.set("VCO II Range", 1)
            d.set("VCO II Detune", d.PMU(0.015, 0.05, "b0.7"))
        else:
            d.set("VCO II Range", 2)
            d.set("VCO II Detune", 0)
        d.set("Mix VCO I", d.U(0.85, 1))
        d.set("Mix VCO II", d.U(0.6, 1))
        d.set("Cutoff", d.U(0.22, 0.33))
        d.set("Resonance", d.U(0.3, 0.7))
        d.set("VCF Env", d.U(0.4, 0.65))
        d.set("VCF Decay", d.U(0.38, 0.52))
        d.set("VCF Sustain", d.U(0.05, 0.3))
        d.set("Filter Drive", d.U(0.6, 1))
    elif sub == 1:
        d.set("VCO I Wave", 2 if d.C(0.5, "b1.5") else 1)
        d.set("VCO II Range", 0 if d.C(0.5, "b1.6") else 1)
        d.set("VCO II Wave", d.P(0, 1, 2))
        d.set("VCO I FM", d.U(0.3, 0.55))
        d.set("Mix VCO I", 1)
        d.set("Mix VCO II", d.U(0, 0.3))
        d.set("Cutoff", d.U(0.26, 0.36))
        d.set("Resonance", d.U(0.35, 0.6))
        d.set("VCF Env", d.U(0.35, 0.55))
        d.set("VCF Decay", d.U(0.42, 0.55))
        d.set("VCF Sustain", d.U(0.1, 0.3))
        d.set("Filter Drive", d.U(0.7, 1))
    elif sub == 2:
        d.set("VCO I Wave", d.P(1, 3, 2))
        d.set("VCO II Wave", d.P(1, 2, 0))
        d.set("VCO II Range", 1 if d.C(0.7, "b2.7") else 2)
        d.set("Mix VCO I", d.U(0.75, 1))
        d.set("Mix VCO II", d.U(0.4, 0.85))
        d.set("Cutoff", d.U(0.16, 0.26))
        d.set("Resonance", d.U(0.35, 0.6))
        d.set("VCF Env", d.U(0.6, 0.85))
        d.set("VCF Sustain", 0)
        d.set("VCF Decay", d.U(0.3, 0.4))
        d.set("VCA Sustain", 0)
        d.set("VCA Decay", d.U(0.42, 0.52))
        d.set("VCA Release", d.U(0.25, 0.35))
    elif sub == 3:
        d.set("VCO I Range", 1)
        d.set("VCO II Range", 1)
        d.set("VCO I Wave", 0 if d.C(0.6, "b3.7") else 2)
        d.set("VCO II Wave", d.P(2, 1, 0))
        d.set("Mix VCO I", d.U(0.8, 1))
        d.set("Mix VCO II", d.U(0, 0.55))
        d.set("Cutoff", d.U(0.18, 0.26))
        d.set("Resonance", d.U(0.2, 0.55))
        d.set("VCF Env", d.U(0.3, 0.5))
        d.set("VCF Decay", d.U(0.3, 0.45))
        d.set("VCF Sustain", d.U(0, 0.15))
    else:
        d.set("Mix VCO I", 1)
        d.set("Mix VCO II", 0)
        d.set("VCO I Wave", 1 if d.C(0.65, "b4.7") else 2)
        d.set("Cutoff", d.U(0.18, 0.26))
        d.set("Resonance", d.U(0.68, 0.84))
        d.set("VCF Env", d.U(0.6, 0.85))
        d.set("VCF Sustain", 0)
        d.set("VCF Decay", d.U(0.33, 0.45))
        d.set("VCF Release", d.U(0.2, 0.3))
        d.set("VCA Sustain", 1)
        d.set("Glide", d.U(0.3, 0.5))
        d.set("Trigger", 1 if d.C(0.5, "b4.16") else 0)
    return True


def lead(sub, d):
    d.set("VCA Sustain", 1)
    d.set("VCA Release", d.U(0.22, 0.38))
    if d.C(0.2, "l.3"):
        d.set("VCA Attack", d.U(0.15, 0.3))
    else:
        d.set("VCA Attack", 0)
    d.set("VCO I Range", 2 if d.C(0.7, "l.4") else 3)
    if d.C(0.6, "l.5"):
        d.set("VCO II Range", d.get("VCO I Range"))
    else:
        d.set("VCO II Range", min(d.get("VCO I Range") + 1, 4))
    if d.C(0.55, "l.6"):
        m = d.U(0.1, 0.16)
        d.set("VCO I Mod", m)
        d.set("VCO II Mod", m)
        d.set("LFO Rate", d.U(0.45, 0.56))
    if d.C(0.5, "l.7"):
        d.set("Glide", d.U(0.2, 0.45))
    if sub == 0:
        d.set("VCO I Wave", 1)
        d.set("VCO II Wave", 1 if d.C(0.6, "l0.9") else 3)
        d.set("VCO II Detune", d.PMU(0.02, 0.06, "l0.10"))
        d.set("Mix VCO I", 1)
        d.set("Mix VCO II", d.U(0.6, 1))
        d.set("Cutoff", d.U(0.5, 0.66))
        d.set("Resonance", d.U(0.3, 0.55))
        d.set("VCF Env", d.U(0.25, 0.45))
        d.set("VCF Decay", d.U(0.5, 0.62))
        d.set("VCF Sustain", d.U(0.4, 0.6))
    elif sub == 1:
        d.set("VCO I Wave", d.P(2, 3, 4))
        d.set("VCO II Wave", d.P(4, 3, 2))
        d.set("Mix VCO I", 1)
        d.set("VCO II Detune", d.U(0.01, 0.04))
        d.set("Mix VCO II", d.U(0.5, 0.9))
        d.set("Cutoff", d.U(0.56, 0.7))
        d.set("Resonance", d.U(0.25, 0.45))
        d.set("VCF Env", d.U(0.2, 0.35))
        d.set("VCF Decay", d.U(0.5, 0.62))
        d.set("VCF Sustain", d.U(0.5, 0.65))
        if d.C(0.35, "l1.18"):
            d.set("LFO Shape", 3)
            d.set("VCF Mod", d.U(0.12, 0.22))
            d.set("VCO I Mod", 0)
            d.set("VCO II Mod", 0)
            d.set("LFO Rate", d.U(0.5, 0.6))
    elif sub == 2:
        d.set("VCO I Wave", 1)
        d.set("VCO II Wave", 1)
        d.set("Filter Mode", 1)
        d.set("VCO II Range", min(d.get("VCO I Range") + 1, 4))
        d.set("Cutoff", d.U(0.5, 0.6))
        d.set("Resonance", d.U(0.6, 0.76))
        d.set("VCF Env", d.U(0.25, 0.4))
        d.set("VCF Sustain", d.U(0.45, 0.6))
    elif sub == 3:
        d.set("VCO I Range", 2)
        d.set("Voices", 1)
        d.set("VCO I Wave", 1)
        d.set("VCO II Range", 2)
        d.set("VCO II Wave", 2 if d.C(0.5, "l3.12") else 3)
        d.set("Cutoff", d.U(0.5, 0.62))
        d.set("Resonance", d.U(0.3, 0.5))
        d.set("VCF Env", d.U(0.25, 0.4))
        d.set("VCF Sustain", d.U(0.45, 0.6))
        d.set("Glide", d.U(0.45, 0.65))
    else:
        d.set("VCO II Wave", 2)
        d.set("VCO I Wave", 0 if d.C(0.5, "l4.9") else 1)
        d.set("VCO II Range", min(d.get("VCO I Range") + d.P(0, 1), 4))
        d.set("VCO I FM", d.U(0.4, 0.62))
        if d.C(0.5, "l4.12"):
            d.set("VCO II Detune", d.U(0.25, 0.4))
        else:
            d.set("VCO II Detune", 0)
        d.set("Mix VCO I", 1)
        d.set("Mix VCO II", d.U(0, 0.2))
        d.set("Cutoff", d.U(0.6, 0.78))
        d.set("Resonance", d.U(0.15, 0.4))
        d.set("VCF Env", d.U(0, 0.3))
        d.set("VCF Sustain", 0.5)
        d.set("VCF Decay", d.U(0.5, 0.65))
    return False


def scream(sub, d):
    d.set("VCA Sustain", 1)
    d.set("VCA Release", d.U(0.25, 0.4))
    r = 2 if d.C(0.7, "s.3") else 1
    d.set("VCO I Range", r)
    d.set("VCO II Range", r)
    d.set("Mix VCO I", d.U(0.85, 1))
    d.set("Mix VCO II", d.U(0.8, 1))
    d.set("Filter Drive", d.U(0.8, 1))
    d.set("Resonance", d.U(0.86, 1))
    d.set("VCF Attack", d.U(0.18, 0.38))
    d.set("VCF Decay", d.U(0.5, 0.66))
    d.set("VCF Sustain", d.U(0.35, 0.6))
    d.set("VCO I Wave", 1)
    if sub == 0:
        d.set("VCO II Wave", 3)
        d.set("VCO II Detune", d.U(0.03, 0.07))
        d.set("Cutoff", d.U(0.38, 0.5))
        d.set("VCF Env", d.U(0.35, 0.55))
        if d.C(0.35, "s0.16"):
            d.set("Glide", d.U(0.25, 0.45))
    elif sub == 1:
        d.set("VCO II Wave", 1 if d.C(0.5, "s1.12") else 2)
        d.set("VCO II Detune", d.U(0.02, 0.05))
        d.set("Cutoff", d.U(0.36, 0.48))
        d.set("VCF Env", d.U(0.2, 0.4))
        d.set("VCF Mod", d.U(0.3, 0.5))
        d.set("LFO Shape", 0 if d.C(0.7, "s1.17") else 3)
        d.set("LFO Rate", d.U(0.3, 0.5))
        if d.C(0.35, "s1.19"):
            d.set("Glide", d.U(0.25, 0.45))
    elif sub == 2:
        d.set("VCO II Wave", 4)
        d.set("Filter Mode", 1)
        d.set("Resonance", d.U(0.8, 0.95))
        d.set("Cutoff", d.U(0.45, 0.58))
        d.set("VCF Env", d.U(0.3, 0.5))
        if d.C(0.35, "s2.17"):
            d.set("Glide", d.U(0.25, 0.45))
    else:
        d.set("VCO II Wave", 1 if d.C(0.5, "s3.12") else 2)
        d.set("VCO II Range", 1 if d.C(0.5, "s3.13") else d.get("VCO I Range"))
        d.set("VCO I FM", d.U(0.3, 0.6))
        d.set("Mix VCO II", d.U(0.2, 0.6))
        d.set("Cutoff", d.U(0.4, 0.52))
        d.set("VCF Env", d.U(0.3, 0.5))
        if d.C(0.35, "s3.18"):
            d.set("Glide", d.U(0.25, 0.45))
    return False


def weird(sub, d):
    d.set("VCA Sustain", 1)
    d.set("VCA Release", d.U(0.3, 0.55))
    d.set("VCO I Range", d.P(1, 2, 3))
    d.set("VCO II Range", d.P(1, 2, 3, 4))
    if sub == 0:
        d.set("VCO I Wave", d.P(0, 2, 1))
        d.set("VCO II Wave", 2)
        d.set("Mix VCO II", d.U(0, 0.6))
        d.set("VCO I Mod", d.U(0.4, 0.75))
        d.set("VCO II Mod", d.get("VCO I Mod") if d.C(0.5, "w0.9") else 0)
        d.set("LFO Shape", 1)
        d.set("LFO Rate", d.U(0.3, 0.7))
        d.set("Cutoff", d.U(0.5, 0.72))
        d.set("Resonance", d.U(0.3, 0.7))
        d.set("VCF Env", 0)
    elif sub == 1:
        d.set("VCO I Wave", 1)
        d.set("VCO II Wave", 3)
        d.set("Filter Mode", 1)
        d.set("Cutoff", d.U(0.38, 0.5))
        d.set("Resonance", d.U(0.65, 0.8))
        d.set("LFO Shape", 3)
        d.set("VCF Mod", d.U(0.45, 0.65))
        d.set("LFO Rate", d.U(0.45, 0.65))
        d.set("VCF Env", 0)
    elif sub == 2:
        d.set("VCO I Wave", 1 if d.C(0.5, "w2.5") else 4)
        d.set("VCO II Wave", d.P(1, 2, 0))
        d.set("VCO I FM", d.U(0.7, 0.95))
        d.set("VCO II Detune", d.U(-1, 1))
        d.set("Mix VCO II", d.U(0, 0.3))
        d.set("Filter Mode", 1 if d.C(0.4, "w2.10") else 0)
        d.set("Cutoff", d.U(0.45, 0.65))
        d.set("Resonance", d.U(0.35, 0.6))
        d.set("VCF Env", d.U(0.2, 0.4))
        d.set("VCF Sustain", 0.5)
        d.set("VCF Decay", d.U(0.5, 0.65))
    elif sub == 3:
        d.set("VCO I Wave", d.P(1, 2, 4))
        d.set("VCO II Wave", 1)
        if d.C(0.4, "w3.7"):
            d.set("Mix Noise", d.U(0.2, 0.6))
        else:
            d.set("Mix Noise", 0)
        d.set("VCF Env Mode", 1)
        d.set("VCF Attack", d.U(0, 0.4))
        d.set("VCF Sustain", 0)
        d.set("VCF Decay", d.U(0.3, 0.5))
        if d.C(0.6, "w3.12"):
            d.set("VCA Env Mode", 1)
            d.set("VCA Attack", d.U(0, 0.3))
            d.set("VCA Sustain", 0)
            d.set("VCA Decay", d.U(0.3, 0.5))
        else:
            d.set("VCA Env Mode", 0)
        d.set("Cutoff", d.U(0.22, 0.36))
        d.set("Resonance", d.U(0.5, 0.8))
        d.set("VCF Env", d.U(0.45, 0.7))
    elif sub == 4:
        d.set("VCO I Wave", 1)
        d.set("VCO II Wave", 2)
        d.set("LFO Shape", 2)
        m = d.U(0.25, 0.4)
        d.set("VCO II Mod", m)
        d.set("VCO I Mod", m)
        d.set("Cutoff", d.U(0.48, 0.62))
        d.set("Resonance", d.U(0.45, 0.65))
        d.set("VCF Sustain", 0.5)
        d.set("VCF Env", d.U(0.1, 0.3))
    else:
        d.set("Mix VCO I", 0)
        d.set("Mix VCO II", 0)
        d.set("Resonance", 1)
        d.set("Key Track", d.U(0.7, 1))
        d.set("Cutoff", d.U(0.42, 0.55))
        d.set("VCF Mod", d.U(0.35, 0.6))
        d.set("LFO Shape", 0 if d.C(0.6, "w5.11") else 3)
        d.set("LFO Rate", d.U(0.05, 0.35))
        d.set("VCF Env", 0)
        d.set("Glide", d.U(0.5, 0.85))
        if d.C(0.4, "w5.15"):
            d.set("VCO I Range", 3)
            d.set("VCO I Wave", 0)
            d.set("Mix VCO I", d.U(0.2, 0.45))
    return False


def coldwave(sub, d):
    d.set("Drift", d.U(0.4, 0.6))
    if sub == 0:
        d.set("Poly Voices", 6)
        d.set("Poly Mode", 1)
        d.set("VCO I Range", 2)
        d.set("Stereo Spread", d.U(0.35, 0.65))
        d.set("VCO I Wave", 1)
        d.set("VCO II Range", 2 if d.C(0.6, "c0.7") else 1)
        d.set("VCO II Wave", 1 if d.C(0.6, "c0.8") else 3)
        d.set("VCO II Detune", d.PMU(0.03, 0.06, "c0.9"))
        d.set("Mix VCO I", 0.9)
        d.set("Mix VCO II", d.U(0.7, 0.9))
        d.set("Cutoff", d.U(0.4, 0.52))
        d.set("Resonance", d.U(0.15, 0.35))
        d.set("VCF Env", d.U(0.12, 0.28))
        d.set("VCF Attack", d.U(0.45, 0.6))
        d.set("VCF Sustain", 0.5)
        d.set("VCF Decay", d.U(0.6, 0.72))
        d.set("VCA Decay", 0.6)
        d.set("VCA Sustain", 1)
        d.set("VCA Attack", d.U(0.45, 0.6))
        d.set("VCA Release", d.U(0.55, 0.7))
        if d.C(0.5, "c0.22"):
            d.set("VCF Mod", d.U(0.06, 0.14))
            d.set("LFO Rate", d.U(0.1, 0.25))
        return False
    if sub == 1:
        d.set("VCO I Range", 1)
        d.set("VCO II Range", 1)
        d.set("VCO I Wave", 2 if d.C(0.5, "c1.4") else 1)
        d.set("VCO II Wave", 3 if d.C(0.5, "c1.5") else 1)
        d.set("Mix VCO I", 1)
        d.set("VCO II Detune", d.U(0.02, 0.045))
        d.set("Mix VCO II", d.U(0.5, 0.85))
        d.set("Cutoff", d.U(0.28, 0.38))
        d.set("Resonance", d.U(0.2, 0.4))
        d.set("VCF Env", d.U(0.3, 0.45))
        d.set("VCF Decay", d.U(0.4, 0.5))
        d.set("VCA Decay", 0.5)
        d.set("VCF Sustain", d.U(0.2, 0.4))
        d.set("VCA Sustain", d.U(0.75, 0.9))
        d.set("VCA Release", d.U(0.2, 0.3))
        return True
    if sub == 2:
        r = 2 if d.C(0.6, "c2.2") else 3
        d.set("VCO I Range", r)
        d.set("VCO II Range", r)
        d.set("VCO I Wave", d.P(2, 3, 4))
        d.set("VCO II Wave", 2)
        d.set("Mix VCO I", 1)
        d.set("VCO II Detune", d.U(0.015, 0.035))
        d.set("Mix VCO II", d.U(0.4, 0.8))
        m = d.U(0.08, 0.12)
        d.set("VCO II Mod", m)
        d.set("VCO I Mod", m)
        d.set("LFO Rate", d.U(0.42, 0.5))
        d.set("Glide", d.U(0.15, 0.3))
        d.set("Cutoff", d.U(0.55, 0.65))
        d.set("Resonance", d.U(0.2, 0.4))
        d.set("VCF Sustain", 0.55)
        d.set("VCF Env", d.U(0.15, 0.3))
        d.set("VCA Sustain", 1)
        d.set("VCA Attack", d.U(0.1, 0.2))
        d.set("VCA Release", d.U(0.4, 0.5))
        return False
    if sub == 3:
        d.set("Poly Mode", 1)
        d.set("Poly Voices", 6)
        d.set("VCO I Range", 3)
        d.set("VCO II Range", 2)
        d.set("Stereo Spread", d.U(0.3, 0.6))
        d.set("VCO II Wave", 2)
        d.set("VCO I Wave", 0 if d.C(0.5, "c3.8") else 3)
        d.set("VCO I FM", d.U(0.08, 0.22))
        d.set("Mix VCO I", 1)
        d.set("Mix VCO II", d.U(0.2, 0.5))
        d.set("Cutoff", d.U(0.45, 0.58))
        d.set("Resonance", d.U(0.25, 0.45))
        d.set("VCF Env", d.U(0.3, 0.45))
        d.set("VCF Decay", d.U(0.45, 0.55))
        d.set("VCF Sustain", 0)
        d.set("VCA Sustain", 0)
        d.set("VCA Decay", d.U(0.55, 0.65))
        d.set("VCA Release", d.U(0.5, 0.6))
        return False
    d.set("Poly Voices", 6)
    d.set("Poly Mode", 1)
    d.set("VCO I Range", 2)
    d.set("VCO II Range", 2)
    d.set("VCO I Wave", 4)
    d.set("VCO II Wave", 1)
    d.set("Stereo Spread", d.U(0.4, 0.7))
    d.set("Filter Mode", 1)
    d.set("VCO II Detune", d.U(0.03, 0.05))
    d.set("Cutoff", d.U(0.48, 0.58))
    d.set("VCF Env", 0.1)
    d.set("Resonance", d.U(0.3, 0.5))
    d.set("VCF Mod", d.U(0.1, 0.2))
    d.set("LFO Rate", d.U(0.1, 0.25))
    d.set("VCA Sustain", 1)
    d.set("VCA Attack", d.U(0.5, 0.62))
    d.set("VCA Release", d.U(0.6, 0.7))
    return False


def sovietwave(sub, d):
    if sub == 0:
        d.set("VCO I Range", 3)
        d.set("VCO II Range", 3 if d.C(0.5, "v0.2") else 2)
        d.set("VCO II Wave", 2)
        d.set("VCO I Wave", 1 if d.C(0.6, "v0.4") else 2)
        d.set("VCO II Detune", d.U(0.02, 0.04))
        m = d.U(0.14, 0.2)
        d.set("VCO II Mod", m)
        d.set("VCO I Mod", m)
        d.set("LFO Rate", d.U(0.5, 0.58))
        d.set("Glide", d.U(0.35, 0.55))
        d.set("Cutoff", d.U(0.6, 0.74))
        d.set("Resonance", d.U(0.3, 0.5))
        d.set("VCF Sustain", 0.6)
        d.set("VCF Env", d.U(0.15, 0.3))
        d.set("VCA Sustain", 1)
        d.set("VCA Attack", d.U(0.12, 0.25))
        d.set("VCA Release", d.U(0.5, 0.6))
        return False
    if sub == 1:
        d.set("Poly Voices", 6)
        d.set("Poly Mode", 1)
        d.set("VCO I Range", 2)
        d.set("VCO II Range", 2)
        d.set("VCO I Wave", 1)
        d.set("VCO II Wave", 1)
        d.set("Stereo Spread", d.U(0.4, 0.7))
        d.set("VCO II Detune", d.U(0.025, 0.05))
        d.set("Cutoff", d.U(0.35, 0.45))
        d.set("Resonance", d.U(0.55, 0.7))
        d.set("VCF Mod", d.U(0.25, 0.4))
        d.set("VCF Env", 0.1)
        d.set("LFO Rate", d.U(0.05, 0.18))
        d.set("VCA Sustain", 1)
        d.set("VCA Attack", d.U(0.55, 0.68))
        d.set("VCA Release", d.U(0.65, 0.75))
        return False
    if sub == 2:
        d.set("VCO I Range", 1)
        d.set("VCO II Range", 2)
        d.set("VCO II Wave", 1)
        d.set("Mix VCO I", 1)
        d.set("VCO I Wave", 1 if d.C(0.5, "v2.5") else 2)
        d.set("Mix VCO II", d.U(0.5, 0.8))
        d.set("Cutoff", d.U(0.25, 0.32))
        d.set("Resonance", d.U(0.35, 0.5))
        d.set("VCF Env", d.U(0.55, 0.7))
        d.set("VCF Sustain", 0)
        d.set("VCA Decay", 0.45)
        d.set("VCF Decay", d.U(0.36, 0.42))
        d.set("VCA Release", 0.25)
        d.set("VCA Sustain", d.U(0.3, 0.5))
        return True
    if sub == 3:
        d.set("VCO I Wave", 0)
        d.set("Mix VCO II", 0)
        d.set("VCO I Range", 3 if d.C(0.5, "v3.3") else 4)
        d.set("VCO I Mod", d.U(0.45, 0.7))
        d.set("LFO Shape", 1 if d.C(0.7, "v3.5") else 3)
        d.set("LFO Rate", d.U(0.5, 0.65))
        d.set("Cutoff", d.U(0.7, 0.8))
        d.set("VCF Env", 0)
        d.set("VCA Sustain", 1)
        d.set("VCA Release", 0.4)
        d.set("Resonance", d.U(0.2, 0.35))
        return False
    if sub == 4:
        d.set("VCO I Range", 2)
        d.set("VCO I Wave", 0)
        d.set("Mix VCO II", 0)
        d.set("Mix VCO I", 1)
        d.set("VCO I Mod", d.U(0.12, 0.16))
        d.set("LFO Rate", d.U(0.48, 0.55))
        d.set("Glide", d.U(0.55, 0.75))
        d.set("Cutoff", d.U(0.68, 0.78))
        d.set("VCF Env", 0)
        d.set("Resonance", d.U(0.1, 0.25))
        d.set("VCA Sustain", 1)
        d.set("VCA Attack", d.U(0.22, 0.32))
        d.set("VCA Release", d.U(0.5, 0.6))
        return False
    d.set("Poly Voices", 6)
    d.set("Poly Mode", 1)
    d.set("VCO I Range", 2)
    d.set("VCO II Range", 2)
    d.set("VCO I Wave", 1)
    d.set("VCO II Wave", 1)
    d.set("Stereo Spread", d.U(0.2, 0.4))
    d.set("VCO II Detune", d.U(0.015, 0.035))
    d.set("Cutoff", d.U(0.3, 0.4))
    d.set("Resonance", d.U(0.15, 0.3))
    d.set("VCF Env", d.U(0.4, 0.55))
    d.set("VCF Attack", d.U(0.28, 0.36))
    d.set("VCF Decay", d.U(0.55, 0.65))
    d.set("VCF Sustain", d.U(0.3, 0.45))
    d.set("VCA Sustain", 1)
    d.set("VCA Attack", d.U(0.15, 0.25))
    d.set("VCA Release", d.U(0.35, 0.45))
    return False


RECIPES = [bass, lead, scream, weird, coldwave, sovietwave]


def first_attempt(seed, kind, last):
    """Seeding, sub-type draw (with re-draw), "Drift" and the recipe of the first attempt."""
    state = (seed * 0x2545F4914F6CDD1D + kind + 1) & MASK
    if state == 0:
        state = 0x9E3779B97F4A7C15
    rng = Rng(state)
    n = SUBTYPE_COUNTS[kind]
    sub = rng.pick_index(n)
    if sub == last:
        sub = (sub + 1 + rng.pick_index(n - 1)) % n
    drift = 0.25 + 0.25 * rng.unit()
    d = Draws(rng)
    low = RECIPES[kind](sub, d)
    return state, sub, drift, low, d.fields, d.trace, rng.state


def cross_check():
    state, sub, drift, _, fields, _, _ = first_attempt(1, 0, -1)
    assert state == 0x2545F4914F6CDD1E, hex(state)
    assert sub == 1, sub
    assert drift == 0.40734508633613586, repr(drift)
    assert fields["VCA Sustain"] == 0.9027332812547684, repr(fields["VCA Sustain"])


def choose_rows():
    rows = []
    for kind in range(6):
        n = SUBTYPE_COUNTS[kind]
        seen = set()
        # Every sub-type and both sides of each of its coins, from a fresh start.
        for seed in range(1, 4000):
            _, sub, _, _, _, trace, _ = first_attempt(seed, kind, -1)
            keys = {("sub", sub)} | {(sub, tag, result) for tag, result in trace}
            if not keys <= seen:
                seen |= keys
                rows.append((seed, kind, -1))
        # The re-draw: the last accepted sub-type equals the first draw, for every sub-type
        # the re-draw can give; and a last sub-type that differs, which draws once.
        redrawn = set()
        for seed in range(1, 4000):
            state = (seed * 0x2545F4914F6CDD1D + kind + 1) & MASK
            first = Rng(state).pick_index(n)
            _, sub, _, _, _, _, _ = first_attempt(seed, kind, first)
            if (first, sub) not in redrawn and len({s for _, s in redrawn} | {sub}) > len(
                {s for _, s in redrawn}
            ):
                redrawn.add((first, sub))
                rows.append((seed, kind, first))
            if len({s for _, s in redrawn}) == n:
                break
        rows.append((1, kind, (Rng((0x2545F4914F6CDD1D + kind + 1) & MASK).pick_index(n) + 1) % n))
    return rows


def main():
    cross_check()
    out = sys.stdout
    out.write("// Generated by tools/gen_golden.py; do not edit.\n")
    out.write("// {seed, kind, last sub-type, sub-type, \"Drift\", LowRegister, state after,\n")
    out.write("//  {fields the recipe wrote, final values}}\n")
    for seed, kind, last in choose_rows():
        _, sub, drift, low, fields, _, after = first_attempt(seed, kind, last)
        items = ", ".join('{"%s", %s}' % (name, value.hex()) for name, value in fields.items())
        out.write(
            "{%d, %d, %d, %d, %s, %s, 0x%016XULL, {%s}},\n"
            % (seed, kind, last, sub, drift.hex(), "true" if low else "false", after, items)
        )


if __name__ == "__main__":
    main()
