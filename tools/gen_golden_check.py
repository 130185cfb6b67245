#!/usr/bin/env python3
"""Second, independent implementation of the GEN random generator and kind
recipes, checked row by row against tests/generator/recipe_golden_table.inc.

The table is produced by tools/gen_golden.py, written alongside the C++
recipes; this script was written from the recipe descriptions alone so that
a shared misreading shows up as a difference. Exit status 0 when every row
agrees bit for bit, 1 on any difference, 2 on a table it cannot read.

Usage: gen_golden_check.py [TABLE]
"""

import math
import os
import re
import sys

MASK64 = (1 << 64) - 1
SUBTYPE_COUNTS = (5, 5, 4, 6, 5, 6)


class GenRandom:
    def __init__(self, seed, kind):
        self.state = (seed * 0x2545F4914F6CDD1D + kind + 1) & MASK64
        if self.state == 0:
            self.state = 0x9E3779B97F4A7C15

    def next(self):
        s = self.state
        s ^= (s << 13) & MASK64
        s ^= s >> 7
        s ^= (s << 17) & MASK64
        self.state = s

    def next_unit(self):
        self.next()
        return ((self.state >> 11) & 0xFFFFFF) * 2.0 ** -24

    def index(self, n):
        return ((self.state >> 11) & 0xFFFFFFFF) % n

    def pick(self, values):
        self.next()
        return values[self.index(len(values))]


class Recipe:
    """One recipe run: the draws of the step lists and the fields written."""

    def __init__(self, rng):
        self.rng = rng
        self.fields = {}

    def set(self, *names_and_value):
        # The table lists each field once, where it was last written.
        *names, value = names_and_value
        for name in names:
            self.fields.pop(name, None)
            self.fields[name] = float(value)

    def get(self, name):
        return self.fields[name]

    def u(self, a, b):
        return self.rng.next_unit() * (b - a) + a

    def c(self, p):
        return self.rng.next_unit() < p

    def signed_u(self, a, b):
        positive = self.c(0.5)
        size = self.u(a, b)
        return size if positive else -size

    def p(self, *values):
        return self.rng.pick(values)


def bass(sub, r):
    r.set("VCO I Range", 1)
    r.set("VCA Sustain", r.u(0.75, 1))
    r.set("VCA Decay", r.u(0.42, 0.58))
    r.set("VCA Release", r.u(0.2, 0.32))
    if sub == 0:
        r.set("VCO I Wave", 1)
        r.set("VCO II Wave", 1 if r.c(0.7) else 3)
        if r.c(0.75):
            r.set("VCO II Range", 1)
            r.set("VCO II Detune", r.signed_u(0.015, 0.05))
        else:
            r.set("VCO II Range", 2)
            r.set("VCO II Detune", 0)
        r.set("Mix VCO I", r.u(0.85, 1))
        r.set("Mix VCO II", r.u(0.6, 1))
        r.set("Cutoff", r.u(0.22, 0.33))
        r.set("Resonance", r.u(0.3, 0.7))
        r.set("VCF Env", r.u(0.4, 0.65))
        r.set("VCF Decay", r.u(0.38, 0.52))
        r.set("VCF Sustain", r.u(0.05, 0.3))
        r.set("Filter Drive", r.u(0.6, 1))
    elif sub == 1:
        r.set("VCO I Wave", 2 if r.c(0.5) else 1)
        r.set("VCO II Range", 0 if r.c(0.5) else 1)
        r.set("VCO II Wave", r.p(0, 1, 2))
        r.set("VCO I FM", r.u(0.3, 0.55))
        r.set("Mix VCO I", 1)
        r.set("Mix VCO II", r.u(0, 0.3))
        r.set("Cutoff", r.u(0.26, 0.36))
        r.set("Resonance", r.u(0.35, 0.6))
        r.set("VCF Env", r.u(0.35, 0.55))
        r.set("VCF Decay", r.u(0.42, 0.55))
        r.set("VCF Sustain", r.u(0.1, 0.3))
        r.set("Filter Drive", r.u(0.7, 1))
    elif sub == 2:
        r.set("VCO I Wave", r.p(1, 3, 2))
        r.set("VCO II Wave", r.p(1, 2, 0))
        r.set("VCO II Range", 1 if r.c(0.7) else 2)
        r.set("Mix VCO I", r.u(0.75, 1))
        r.set("Mix VCO II", r.u(0.4, 0.85))
        r.set("Cutoff", r.u(0.16, 0.26))
        r.set("Resonance", r.u(0.35, 0.6))
        r.set("VCF Env", r.u(0.6, 0.85))
        r.set("VCF Sustain", 0)
        r.set("VCF Decay", r.u(0.3, 0.4))
        r.set("VCA Sustain", 0)
        r.set("VCA Decay", r.u(0.42, 0.52))
        r.set("VCA Release", r.u(0.25, 0.35))
    elif sub == 3:
        r.set("VCO I Range", 1)
        r.set("VCO II Range", 1)
        r.set("VCO I Wave", 0 if r.c(0.6) else 2)
        r.set("VCO II Wave", r.p(2, 1, 0))
        r.set("Mix VCO I", r.u(0.8, 1))
        r.set("Mix VCO II", r.u(0, 0.55))
        r.set("Cutoff", r.u(0.18, 0.26))
        r.set("Resonance", r.u(0.2, 0.55))
        r.set("VCF Env", r.u(0.3, 0.5))
        r.set("VCF Decay", r.u(0.3, 0.45))
        r.set("VCF Sustain", r.u(0, 0.15))
    else:
        r.set("Mix VCO I", 1)
        r.set("Mix VCO II", 0)
        r.set("VCO I Wave", 1 if r.c(0.65) else 2)
        r.set("Cutoff", r.u(0.18, 0.26))
        r.set("Resonance", r.u(0.68, 0.84))
        r.set("VCF Env", r.u(0.6, 0.85))
        r.set("VCF Sustain", 0)
        r.set("VCF Decay", r.u(0.33, 0.45))
        r.set("VCF Release", r.u(0.2, 0.3))
        r.set("VCA Sustain", 1)
        r.set("Glide", r.u(0.3, 0.5))
        r.set("Trigger", 1 if r.c(0.5) else 0)
    return True


def lead(sub, r):
    r.set("VCA Sustain", 1)
    r.set("VCA Release", r.u(0.22, 0.38))
    if r.c(0.2):
        r.set("VCA Attack", r.u(0.15, 0.3))
    else:
        r.set("VCA Attack", 0)
    r.set("VCO I Range", 2 if r.c(0.7) else 3)
    if r.c(0.6):
        r.set("VCO II Range", r.get("VCO I Range"))
    else:
        r.set("VCO II Range", min(r.get("VCO I Range") + 1, 4))
    if r.c(0.55):
        r.set("VCO I Mod", "VCO II Mod", r.u(0.1, 0.16))
        r.set("LFO Rate", r.u(0.45, 0.56))
    if r.c(0.5):
        r.set("Glide", r.u(0.2, 0.45))
    if sub == 0:
        r.set("VCO I Wave", 1)
        r.set("VCO II Wave", 1 if r.c(0.6) else 3)
        r.set("VCO II Detune", r.signed_u(0.02, 0.06))
        r.set("Mix VCO I", 1)
        r.set("Mix VCO II", r.u(0.6, 1))
        r.set("Cutoff", r.u(0.5, 0.66))
        r.set("Resonance", r.u(0.3, 0.55))
        r.set("VCF Env", r.u(0.25, 0.45))
        r.set("VCF Decay", r.u(0.5, 0.62))
        r.set("VCF Sustain", r.u(0.4, 0.6))
    elif sub == 1:
        r.set("VCO I Wave", r.p(2, 3, 4))
        r.set("VCO II Wave", r.p(4, 3, 2))
        r.set("Mix VCO I", 1)
        r.set("VCO II Detune", r.u(0.01, 0.04))
        r.set("Mix VCO II", r.u(0.5, 0.9))
        r.set("Cutoff", r.u(0.56, 0.7))
        r.set("Resonance", r.u(0.25, 0.45))
        r.set("VCF Env", r.u(0.2, 0.35))
        r.set("VCF Decay", r.u(0.5, 0.62))
        r.set("VCF Sustain", r.u(0.5, 0.65))
        if r.c(0.35):
            r.set("LFO Shape", 3)
            r.set("VCF Mod", r.u(0.12, 0.22))
            r.set("VCO I Mod", "VCO II Mod", 0)
            r.set("LFO Rate", r.u(0.5, 0.6))
    elif sub == 2:
        r.set("VCO I Wave", 1)
        r.set("VCO II Wave", 1)
        r.set("Filter Mode", 1)
        r.set("VCO II Range", min(r.get("VCO I Range") + 1, 4))
        r.set("Cutoff", r.u(0.5, 0.6))
        r.set("Resonance", r.u(0.6, 0.76))
        r.set("VCF Env", r.u(0.25, 0.4))
        r.set("VCF Sustain", r.u(0.45, 0.6))
    elif sub == 3:
        r.set("VCO I Range", 2)
        r.set("Voices", 1)
        r.set("VCO I Wave", 1)
        r.set("VCO II Range", 2)
        r.set("VCO II Wave", 2 if r.c(0.5) else 3)
        r.set("Cutoff", r.u(0.5, 0.62))
        r.set("Resonance", r.u(0.3, 0.5))
        r.set("VCF Env", r.u(0.25, 0.4))
        r.set("VCF Sustain", r.u(0.45, 0.6))
        r.set("Glide", r.u(0.45, 0.65))
    else:
        r.set("VCO II Wave", 2)
        r.set("VCO I Wave", 0 if r.c(0.5) else 1)
        r.set("VCO II Range", min(r.get("VCO I Range") + r.p(0, 1), 4))
        r.set("VCO I FM", r.u(0.4, 0.62))
        if r.c(0.5):
            r.set("VCO II Detune", r.u(0.25, 0.4))
        else:
            r.set("VCO II Detune", 0)
        r.set("Mix VCO I", 1)
        r.set("Mix VCO II", r.u(0, 0.2))
        r.set("Cutoff", r.u(0.6, 0.78))
        r.set("Resonance", r.u(0.15, 0.4))
        r.set("VCF Env", r.u(0, 0.3))
        r.set("VCF Sustain", 0.5)
        r.set("VCF Decay", r.u(0.5, 0.65))
    return False


def scream(sub, r):
    r.set("VCA Sustain", 1)
    r.set("VCA Release", r.u(0.25, 0.4))
    r.set("VCO I Range", "VCO II Range", 2 if r.c(0.7) else 1)
    r.set("Mix VCO I", r.u(0.85, 1))
    r.set("Mix VCO II", r.u(0.8, 1))
    r.set("Filter Drive", r.u(0.8, 1))
    r.set("Resonance", r.u(0.86, 1))
    r.set("VCF Attack", r.u(0.18, 0.38))
    r.set("VCF Decay", r.u(0.5, 0.66))
    r.set("VCF Sustain", r.u(0.35, 0.6))
    r.set("VCO I Wave", 1)
    if sub == 0:
        r.set("VCO II Wave", 3)
        r.set("VCO II Detune", r.u(0.03, 0.07))
        r.set("Cutoff", r.u(0.38, 0.5))
        r.set("VCF Env", r.u(0.35, 0.55))
    elif sub == 1:
        r.set("VCO II Wave", 1 if r.c(0.5) else 2)
        r.set("VCO II Detune", r.u(0.02, 0.05))
        r.set("Cutoff", r.u(0.36, 0.48))
        r.set("VCF Env", r.u(0.2, 0.4))
        r.set("VCF Mod", r.u(0.3, 0.5))
        r.set("LFO Shape", 0 if r.c(0.7) else 3)
        r.set("LFO Rate", r.u(0.3, 0.5))
    elif sub == 2:
        r.set("VCO II Wave", 4)
        r.set("Filter Mode", 1)
        r.set("Resonance", r.u(0.8, 0.95))
        r.set("Cutoff", r.u(0.45, 0.58))
        r.set("VCF Env", r.u(0.3, 0.5))
    else:
        r.set("VCO II Wave", 1 if r.c(0.5) else 2)
        r.set("VCO II Range", 1 if r.c(0.5) else r.get("VCO I Range"))
        r.set("VCO I FM", r.u(0.3, 0.6))
        r.set("Mix VCO II", r.u(0.2, 0.6))
        r.set("Cutoff", r.u(0.4, 0.52))
        r.set("VCF Env", r.u(0.3, 0.5))
    if r.c(0.35):
        r.set("Glide", r.u(0.25, 0.45))
    return False


def weird(sub, r):
    r.set("VCA Sustain", 1)
    r.set("VCA Release", r.u(0.3, 0.55))
    r.set("VCO I Range", r.p(1, 2, 3))
    r.set("VCO II Range", r.p(1, 2, 3, 4))
    if sub == 0:
        r.set("VCO I Wave", r.p(0, 2, 1))
        r.set("VCO II Wave", 2)
        r.set("Mix VCO II", r.u(0, 0.6))
        r.set("VCO I Mod", r.u(0.4, 0.75))
        r.set("VCO II Mod", r.get("VCO I Mod") if r.c(0.5) else 0)
        r.set("LFO Shape", 1)
        r.set("LFO Rate", r.u(0.3, 0.7))
        r.set("Cutoff", r.u(0.5, 0.72))
        r.set("Resonance", r.u(0.3, 0.7))
        r.set("VCF Env", 0)
    elif sub == 1:
        r.set("VCO I Wave", 1)
        r.set("VCO II Wave", 3)
        r.set("Filter Mode", 1)
        r.set("Cutoff", r.u(0.38, 0.5))
        r.set("Resonance", r.u(0.65, 0.8))
        r.set("LFO Shape", 3)
        r.set("VCF Mod", r.u(0.45, 0.65))
        r.set("LFO Rate", r.u(0.45, 0.65))
        r.set("VCF Env", 0)
    elif sub == 2:
        r.set("VCO I Wave", 1 if r.c(0.5) else 4)
        r.set("VCO II Wave", r.p(1, 2, 0))
        r.set("VCO I FM", r.u(0.7, 0.95))
        r.set("VCO II Detune", r.u(-1, 1))
        r.set("Mix VCO II", r.u(0, 0.3))
        r.set("Filter Mode", 1 if r.c(0.4) else 0)
        r.set("Cutoff", r.u(0.45, 0.65))
        r.set("Resonance", r.u(0.35, 0.6))
        r.set("VCF Env", r.u(0.2, 0.4))
        r.set("VCF Sustain", 0.5)
        r.set("VCF Decay", r.u(0.5, 0.65))
    elif sub == 3:
        r.set("VCO I Wave", r.p(1, 2, 4))
        r.set("VCO II Wave", 1)
        if r.c(0.4):
            r.set("Mix Noise", r.u(0.2, 0.6))
        else:
            r.set("Mix Noise", 0)
        r.set("VCF Env Mode", 1)
        r.set("VCF Attack", r.u(0, 0.4))
        r.set("VCF Sustain", 0)
        r.set("VCF Decay", r.u(0.3, 0.5))
        if r.c(0.6):
            r.set("VCA Env Mode", 1)
            r.set("VCA Attack", r.u(0, 0.3))
            r.set("VCA Sustain", 0)
            r.set("VCA Decay", r.u(0.3, 0.5))
        else:
            r.set("VCA Env Mode", 0)
        r.set("Cutoff", r.u(0.22, 0.36))
        r.set("Resonance", r.u(0.5, 0.8))
        r.set("VCF Env", r.u(0.45, 0.7))
    elif sub == 4:
        r.set("VCO I Wave", 1)
        r.set("VCO II Wave", 2)
        r.set("LFO Shape", 2)
        r.set("VCO II Mod", "VCO I Mod", r.u(0.25, 0.4))
        r.set("Cutoff", r.u(0.48, 0.62))
        r.set("Resonance", r.u(0.45, 0.65))
        r.set("VCF Sustain", 0.5)
        r.set("VCF Env", r.u(0.1, 0.3))
    else:
        r.set("Mix VCO I", 0)
        r.set("Mix VCO II", 0)
        r.set("Resonance", 1)
        r.set("Key Track", r.u(0.7, 1))
        r.set("Cutoff", r.u(0.42, 0.55))
        r.set("VCF Mod", r.u(0.35, 0.6))
        r.set("LFO Shape", 0 if r.c(0.6) else 3)
        r.set("LFO Rate", r.u(0.05, 0.35))
        r.set("VCF Env", 0)
        r.set("Glide", r.u(0.5, 0.85))
        if r.c(0.4):
            r.set("VCO I Range", 3)
            r.set("VCO I Wave", 0)
            r.set("Mix VCO I", r.u(0.2, 0.45))
    return False


def coldwave(sub, r):
    r.set("Drift", r.u(0.4, 0.6))
    if sub == 0:
        r.set("Poly Voices", 6)
        r.set("Poly Mode", 1)
        r.set("VCO I Range", 2)
        r.set("Stereo Spread", r.u(0.35, 0.65))
        r.set("VCO I Wave", 1)
        r.set("VCO II Range", 2 if r.c(0.6) else 1)
        r.set("VCO II Wave", 1 if r.c(0.6) else 3)
        r.set("VCO II Detune", r.signed_u(0.03, 0.06))
        r.set("Mix VCO I", 0.9)
        r.set("Mix VCO II", r.u(0.7, 0.9))
        r.set("Cutoff", r.u(0.4, 0.52))
        r.set("Resonance", r.u(0.15, 0.35))
        r.set("VCF Env", r.u(0.12, 0.28))
        r.set("VCF Attack", r.u(0.45, 0.6))
        r.set("VCF Sustain", 0.5)
        r.set("VCF Decay", r.u(0.6, 0.72))
        r.set("VCA Decay", 0.6)
        r.set("VCA Sustain", 1)
        r.set("VCA Attack", r.u(0.45, 0.6))
        r.set("VCA Release", r.u(0.55, 0.7))
        if r.c(0.5):
            r.set("VCF Mod", r.u(0.06, 0.14))
            r.set("LFO Rate", r.u(0.1, 0.25))
    elif sub == 1:
        r.set("VCO I Range", 1)
        r.set("VCO II Range", 1)
        r.set("VCO I Wave", 2 if r.c(0.5) else 1)
        r.set("VCO II Wave", 3 if r.c(0.5) else 1)
        r.set("Mix VCO I", 1)
        r.set("VCO II Detune", r.u(0.02, 0.045))
        r.set("Mix VCO II", r.u(0.5, 0.85))
        r.set("Cutoff", r.u(0.28, 0.38))
        r.set("Resonance", r.u(0.2, 0.4))
        r.set("VCF Env", r.u(0.3, 0.45))
        r.set("VCF Decay", r.u(0.4, 0.5))
        r.set("VCA Decay", 0.5)
        r.set("VCF Sustain", r.u(0.2, 0.4))
        r.set("VCA Sustain", r.u(0.75, 0.9))
        r.set("VCA Release", r.u(0.2, 0.3))
    elif sub == 2:
        r.set("VCO I Range", "VCO II Range", 2 if r.c(0.6) else 3)
        r.set("VCO I Wave", r.p(2, 3, 4))
        r.set("VCO II Wave", 2)
        r.set("Mix VCO I", 1)
        r.set("VCO II Detune", r.u(0.015, 0.035))
        r.set("Mix VCO II", r.u(0.4, 0.8))
        r.set("VCO II Mod", "VCO I Mod", r.u(0.08, 0.12))
        r.set("LFO Rate", r.u(0.42, 0.5))
        r.set("Glide", r.u(0.15, 0.3))
        r.set("Cutoff", r.u(0.55, 0.65))
        r.set("Resonance", r.u(0.2, 0.4))
        r.set("VCF Sustain", 0.55)
        r.set("VCF Env", r.u(0.15, 0.3))
        r.set("VCA Sustain", 1)
        r.set("VCA Attack", r.u(0.1, 0.2))
        r.set("VCA Release", r.u(0.4, 0.5))
    elif sub == 3:
        r.set("Poly Mode", 1)
        r.set("Poly Voices", 6)
        r.set("VCO I Range", 3)
        r.set("VCO II Range", 2)
        r.set("Stereo Spread", r.u(0.3, 0.6))
        r.set("VCO II Wave", 2)
        r.set("VCO I Wave", 0 if r.c(0.5) else 3)
        r.set("VCO I FM", r.u(0.08, 0.22))
        r.set("Mix VCO I", 1)
        r.set("Mix VCO II", r.u(0.2, 0.5))
        r.set("Cutoff", r.u(0.45, 0.58))
        r.set("Resonance", r.u(0.25, 0.45))
        r.set("VCF Env", r.u(0.3, 0.45))
        r.set("VCF Decay", r.u(0.45, 0.55))
        r.set("VCF Sustain", 0)
        r.set("VCA Sustain", 0)
        r.set("VCA Decay", r.u(0.55, 0.65))
        r.set("VCA Release", r.u(0.5, 0.6))
    else:
        r.set("Poly Voices", 6)
        r.set("Poly Mode", 1)
        r.set("VCO I Range", 2)
        r.set("VCO II Range", 2)
        r.set("VCO I Wave", 4)
        r.set("VCO II Wave", 1)
        r.set("Stereo Spread", r.u(0.4, 0.7))
        r.set("Filter Mode", 1)
        r.set("VCO II Detune", r.u(0.03, 0.05))
        r.set("Cutoff", r.u(0.48, 0.58))
        r.set("VCF Env", 0.1)
        r.set("Resonance", r.u(0.3, 0.5))
        r.set("VCF Mod", r.u(0.1, 0.2))
        r.set("LFO Rate", r.u(0.1, 0.25))
        r.set("VCA Sustain", 1)
        r.set("VCA Attack", r.u(0.5, 0.62))
        r.set("VCA Release", r.u(0.6, 0.7))
    return sub == 1


def sovietwave(sub, r):
    if sub == 0:
        r.set("VCO I Range", 3)
        r.set("VCO II Range", 3 if r.c(0.5) else 2)
        r.set("VCO II Wave", 2)
        r.set("VCO I Wave", 1 if r.c(0.6) else 2)
        r.set("VCO II Detune", r.u(0.02, 0.04))
        r.set("VCO II Mod", "VCO I Mod", r.u(0.14, 0.2))
        r.set("LFO Rate", r.u(0.5, 0.58))
        r.set("Glide", r.u(0.35, 0.55))
        r.set("Cutoff", r.u(0.6, 0.74))
        r.set("Resonance", r.u(0.3, 0.5))
        r.set("VCF Sustain", 0.6)
        r.set("VCF Env", r.u(0.15, 0.3))
        r.set("VCA Sustain", 1)
        r.set("VCA Attack", r.u(0.12, 0.25))
        r.set("VCA Release", r.u(0.5, 0.6))
    elif sub == 1:
        r.set("Poly Voices", 6)
        r.set("Poly Mode", 1)
        r.set("VCO I Range", 2)
        r.set("VCO II Range", 2)
        r.set("VCO I Wave", 1)
        r.set("VCO II Wave", 1)
        r.set("Stereo Spread", r.u(0.4, 0.7))
        r.set("VCO II Detune", r.u(0.025, 0.05))
        r.set("Cutoff", r.u(0.35, 0.45))
        r.set("Resonance", r.u(0.55, 0.7))
        r.set("VCF Mod", r.u(0.25, 0.4))
        r.set("VCF Env", 0.1)
        r.set("LFO Rate", r.u(0.05, 0.18))
        r.set("VCA Sustain", 1)
        r.set("VCA Attack", r.u(0.55, 0.68))
        r.set("VCA Release", r.u(0.65, 0.75))
    elif sub == 2:
        r.set("VCO I Range", 1)
        r.set("VCO II Range", 2)
        r.set("VCO II Wave", 1)
        r.set("Mix VCO I", 1)
        r.set("VCO I Wave", 1 if r.c(0.5) else 2)
        r.set("Mix VCO II", r.u(0.5, 0.8))
        r.set("Cutoff", r.u(0.25, 0.32))
        r.set("Resonance", r.u(0.35, 0.5))
        r.set("VCF Env", r.u(0.55, 0.7))
        r.set("VCF Sustain", 0)
        r.set("VCA Decay", 0.45)
        r.set("VCF Decay", r.u(0.36, 0.42))
        r.set("VCA Release", 0.25)
        r.set("VCA Sustain", r.u(0.3, 0.5))
    elif sub == 3:
        r.set("VCO I Wave", 0)
        r.set("Mix VCO II", 0)
        r.set("VCO I Range", 3 if r.c(0.5) else 4)
        r.set("VCO I Mod", r.u(0.45, 0.7))
        r.set("LFO Shape", 1 if r.c(0.7) else 3)
        r.set("LFO Rate", r.u(0.5, 0.65))
        r.set("Cutoff", r.u(0.7, 0.8))
        r.set("VCF Env", 0)
        r.set("VCA Sustain", 1)
        r.set("VCA Release", 0.4)
        r.set("Resonance", r.u(0.2, 0.35))
    elif sub == 4:
        r.set("VCO I Range", 2)
        r.set("VCO I Wave", 0)
        r.set("Mix VCO II", 0)
        r.set("Mix VCO I", 1)
        r.set("VCO I Mod", r.u(0.12, 0.16))
        r.set("LFO Rate", r.u(0.48, 0.55))
        r.set("Glide", r.u(0.55, 0.75))
        r.set("Cutoff", r.u(0.68, 0.78))
        r.set("VCF Env", 0)
        r.set("Resonance", r.u(0.1, 0.25))
        r.set("VCA Sustain", 1)
        r.set("VCA Attack", r.u(0.22, 0.32))
        r.set("VCA Release", r.u(0.5, 0.6))
    else:
        r.set("Poly Voices", 6)
        r.set("Poly Mode", 1)
        r.set("VCO I Range", 2)
        r.set("VCO II Range", 2)
        r.set("VCO I Wave", 1)
        r.set("VCO II Wave", 1)
        r.set("Stereo Spread", r.u(0.2, 0.4))
        r.set("VCO II Detune", r.u(0.015, 0.035))
        r.set("Cutoff", r.u(0.3, 0.4))
        r.set("Resonance", r.u(0.15, 0.3))
        r.set("VCF Env", r.u(0.4, 0.55))
        r.set("VCF Attack", r.u(0.28, 0.36))
        r.set("VCF Decay", r.u(0.55, 0.65))
        r.set("VCF Sustain", r.u(0.3, 0.45))
        r.set("VCA Sustain", 1)
        r.set("VCA Attack", r.u(0.15, 0.25))
        r.set("VCA Release", r.u(0.35, 0.45))
    return sub == 2


RECIPES = (bass, lead, scream, weird, coldwave, sovietwave)


def first_attempt(seed, kind, last_subtype):
    """Sub-type, "Drift", LowRegister, state after and fields written by
    the first attempt of one generation."""
    if not 0 <= kind <= 5:
        kind = 0
    rng = GenRandom(seed, kind)
    n = SUBTYPE_COUNTS[kind]
    rng.next()
    sub = rng.index(n)
    if sub == last_subtype:
        rng.next()
        sub = (sub + 1 + rng.index(n - 1)) % n
    drift = 0.25 + 0.25 * rng.next_unit()
    recipe = Recipe(rng)
    low_register = RECIPES[kind](min(max(sub, 0), n - 1), recipe)
    return sub, drift, low_register, rng.state, recipe.fields


ROW = re.compile(
    r'^\{(?P<seed>\d+), (?P<kind>-?\d+), (?P<last>-?\d+), (?P<sub>-?\d+), '
    r'(?P<drift>\S+), (?P<low>true|false), 0x(?P<state>[0-9A-Fa-f]+)ULL, '
    r'\{(?P<fields>.*)\}\},?$')
FIELD = re.compile(r'\{"(?P<name>[^"]+)", (?P<value>[^}]+)\}')


def read_table(path):
    rows = []
    with open(path, encoding='utf-8') as table:
        for number, line in enumerate(table, 1):
            line = line.strip()
            if not line or line.startswith('//'):
                continue
            match = ROW.match(line)
            if not match:
                raise ValueError(f'{path}:{number}: unreadable row')
            fields = [(f['name'], float.fromhex(f['value']))
                      for f in FIELD.finditer(match['fields'])]
            rows.append((number, {
                'seed': int(match['seed']), 'kind': int(match['kind']),
                'last': int(match['last']), 'sub': int(match['sub']),
                'drift': float.fromhex(match['drift']),
                'low': match['low'] == 'true',
                'state': int(match['state'], 16), 'fields': fields}))
    return rows


def compare_row(row):
    sub, drift, low, state, fields = first_attempt(
        row['seed'], row['kind'], row['last'])
    found = []

    def differ(what, table_value, ours):
        found.append(f'{what}: table {table_value}, check {ours}')

    if sub != row['sub']:
        differ('sub-type', row['sub'], sub)
    if drift != row['drift']:
        differ('"Drift"', row['drift'].hex(), drift.hex())
    if low != row['low']:
        differ('LowRegister', row['low'], low)
    if state != row['state']:
        differ('state after', f"0x{row['state']:016X}", f'0x{state:016X}')
    table_fields = dict(row['fields'])
    for name in sorted(set(table_fields) | set(fields)):
        theirs = table_fields.get(name)
        ours = fields.get(name)
        if theirs is None or ours is None or theirs != ours:
            differ(f'"{name}"', 'absent' if theirs is None else theirs.hex(),
                   'absent' if ours is None else ours.hex())
    if not found and [n for n, _ in row['fields']] != list(fields):
        differ('field order', [n for n, _ in row['fields']], list(fields))
    return found


def self_check():
    rng = GenRandom(1, 0)
    assert rng.state == 0x2545F4914F6CDD1E, hex(rng.state)
    sub, drift, _, _, fields = first_attempt(1, 0, -1)
    assert sub == 1, sub
    assert drift == 0.40734508633613586, drift
    assert fields['VCA Sustain'] == 0.9027332812547684, fields['VCA Sustain']


def catches_one_bit(row):
    """The comparison must notice the smallest change of one value."""
    name, value = row['fields'][0]
    bent = dict(row, fields=[(name, math.nextafter(value, math.inf))]
                + row['fields'][1:])
    return bool(compare_row(bent))


def main(argv):
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..',
                           'tests', 'generator', 'recipe_golden_table.inc')
    path = argv[1] if len(argv) > 1 else default
    self_check()
    try:
        rows = read_table(path)
    except (OSError, ValueError) as error:
        print(error, file=sys.stderr)
        return 2
    if not rows:
        print(f'{path}: no rows', file=sys.stderr)
        return 2
    if not catches_one_bit(rows[0][1]):
        print('a one-bit change of a field went unnoticed', file=sys.stderr)
        return 2
    failing = 0
    for number, row in rows:
        found = compare_row(row)
        if found:
            failing += 1
            if failing <= 20:
                print(f"line {number} (seed {row['seed']}, kind {row['kind']}, "
                      f"last {row['last']}):")
                for text in found:
                    print('  ' + text)
    print(f'{len(rows) - failing} of {len(rows)} rows agree')
    return 1 if failing else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
