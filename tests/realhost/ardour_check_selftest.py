#!/usr/bin/env python3
"""The checks of tools/ardour/ardour_check.py catch the faults they are there for.

A checker that passes a wrong render would let a broken plug-in through the Ardour session
test, so each fault is fed to it as a synthetic render and must be refused; a clean render in
every sample format the exporter may write must pass. Needs no Ardour.
"""

import math
import os
import random
import struct
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.environ.get("OSTREL_SOURCE_DIR",
                                               os.path.join(os.path.dirname(__file__), "..", "..")),
                                "tools", "ardour"))
import ardour_check as ac  # noqa: E402

RATE = ac.RATE


def render(notes=ac.NOTES, total_beats=ac.TOTAL_BEATS, detune_st=None, delay_s=None,
           release_s=None, extra=None, spike=None, value=None):
    """Stereo render of notes as a low-passed saw-like tone; returns (left, right).

    detune_st / delay_s / release_s: {note index: semitones / seconds / seconds} to put one
    note out of place; extra: (start s, end s) of a stray tone; spike: (channel, sample, value);
    value: (sample, v) in the left channel.
    """
    frames = int(total_beats * ac.BEAT_SECONDS * RATE)
    rng = random.Random(7)
    left = [rng.uniform(-1.5, 1.5) / 32768 for _ in range(frames)]  # dither-like floor

    def tone(hz, t0, t1, release=0.02):
        a, b = int(t0 * RATE), min(frames, int((t1 + 10 * release) * RATE))
        for i in range(a, b):
            t = (i - a) / RATE
            env = (1 - math.exp(-t / 0.002)) * (1.0 if i < t1 * RATE else math.exp(-(i / RATE - t1) / release))
            s = sum(math.sin(2 * math.pi * hz * h * t) / h for h in range(1, 7))
            left[i] += 0.2 * env * s

    for k, (note, start, length) in enumerate(notes):
        hz = ac.note_hz(note) * 2 ** ((detune_st or {}).get(k, 0.0) / 12)
        t0 = start * ac.BEAT_SECONDS + (delay_s or {}).get(k, 0.0)
        tone(hz, t0, (start + length) * ac.BEAT_SECONDS, (release_s or {}).get(k, 0.02))
    if extra:
        tone(300.0, *extra)
    right = list(left)
    if spike:
        (right if spike[0] else left)[spike[1]] = spike[2]
    if value:
        left[value[0]] = value[1]
    return left, right


def write_wav(path, channels, kind="pcm16"):
    frames = list(zip(*channels))
    if kind == "pcm16":
        tag, bits = 1, 16
        data = b"".join(struct.pack("<hh", *(max(-32768, min(32767, round(v * 32767))) for v in f))
                        for f in frames)
    elif kind == "pcm24":
        tag, bits = 1, 24
        data = b"".join(b"".join(max(-8388608, min(8388607, round(v * 8388607))).to_bytes(3, "little", signed=True)
                                 for v in f) for f in frames)
    else:
        tag, bits = 3, 32
        data = b"".join(struct.pack("<ff", *f) for f in frames)
    align = 2 * bits // 8
    fmt = struct.pack("<HHIIHH", tag, 2, RATE, RATE * align, align, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


class RenderChecks(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def analyse(self, channels, kind="pcm16"):
        path = os.path.join(self.dir.name, f"{kind}.wav")
        write_wav(path, channels, kind)
        return ac.analyse_render(path)

    def test_clean_render_passes_in_every_format(self):
        channels = render()
        for kind in ("pcm16", "pcm24", "float32"):
            with self.subTest(kind=kind):
                mono = self.analyse(channels, kind)
                self.assertEqual(len(mono), len(channels[0]))
                self.assertLess(max(abs(a - b) for a, b in zip(mono, channels[0])), 1e-4)

    def test_faults_are_refused(self):
        second_start = int(ac.NOTES[1][1] * ac.BEAT_SECONDS * RATE)
        cases = [
            ("octave low", dict(detune_st={1: -12.0}), "sounds at"),
            ("octave high", dict(detune_st={0: 12.0}), "sounds at"),
            ("a semitone sharp", dict(detune_st={2: 1.0}), "sounds at"),
            ("a missing note", dict(notes=ac.NOTES[:1] + ac.NOTES[2:]), "is silent"),
            ("a late note", dict(delay_s={1: 0.03}), "starts at"),
            ("sound before the first note", dict(extra=(0.1, 0.2)), "no note"),
            ("a note that rings on", dict(release_s={0: 0.3}), "no note"),
            ("a lone spike in one channel", dict(spike=(1, second_start + 3000, 0.9)), "spike"),
            ("a non-finite sample", dict(value=(1000, float("nan"))), "absurd"),
            ("an absurd sample", dict(value=(1000, 7.5)), "absurd"),
        ]
        for name, fault, reason in cases:
            with self.subTest(name):
                kwargs = dict(fault)
                notes = kwargs.pop("notes", ac.NOTES)
                channels = render(notes=notes, **kwargs)
                with self.assertRaises(ac.CheckFailed) as caught:
                    self.analyse(channels, "float32")
                self.assertIn(reason, str(caught.exception))

    def test_pitch_estimate_across_the_test_range(self):
        for note in (45, 57, 64, 72, 84):
            with self.subTest(note=note):
                hz = ac.note_hz(note)
                x = [sum(math.sin(2 * math.pi * hz * h * i / RATE) / h for h in range(1, 7))
                     for i in range(8000)]
                self.assertAlmostEqual(12 * math.log2(ac.estimate_pitch_hz(x, RATE) / hz), 0.0,
                                       delta=0.05)


def tone_track(brightness_at):
    """Mono render of the test notes whose harmonic content follows brightness_at(t) (0..1)."""
    frames = int(ac.TOTAL_BEATS * ac.BEAT_SECONDS * RATE)
    x = [0.0] * frames
    for note, start, length in ac.NOTES:
        hz = ac.note_hz(note)
        for i in range(int(start * ac.BEAT_SECONDS * RATE), int((start + length) * ac.BEAT_SECONDS * RATE)):
            t = i / RATE
            roll = 0.2 + 0.8 * brightness_at(t)  # harmonic h has amplitude roll ** (h - 1)
            x[i] = 0.2 * sum(roll ** (h - 1) * math.sin(2 * math.pi * hz * h * t) for h in range(1, 9))
    return x


class CutoffChecks(unittest.TestCase):
    def test_automation_must_hold_then_step(self):
        step = ac.AUTOMATION_STEP_BEAT * ac.BEAT_SECONDS
        default = tone_track(lambda t: 0.5)
        darker = tone_track(lambda t: 0.1)
        good = tone_track(lambda t: 0.1 if t < step else 0.9)
        ac.check_automation(default, darker, good)
        cases = [
            ("lane ignored", darker, "did not brighten"),
            ("lane never held the set value", tone_track(lambda t: 0.9), "does not sound as set"),
            ("step a quarter note late", tone_track(lambda t: 0.1 if t < step + 0.25 else 0.9),
             "did not brighten"),
        ]
        for name, automated, reason in cases:
            with self.subTest(name):
                with self.assertRaises(ac.CheckFailed) as caught:
                    ac.check_automation(default, darker, automated)
                self.assertIn(reason, str(caught.exception))


SCAN_OK = """[Info]: Scanning: /tmp/x/vst3/Ostrel.vst3
[Info]: Found Plugin: Ostrel
\t<VST3Cache version="2" bundle="/tmp/x/vst3/Ostrel.vst3" module="/tmp/x/vst3/Ostrel.vst3/Contents/x86_64-linux/Ostrel.so">
\t  <VST3Info uid="0DE7AEF2DE004E4F516C776B4F73746C" name="Ostrel" vendor="Qlwk" category="Instrument|Synth" version="1.1.1" sdk-version="VST 3.8.0" url="" email="" n_inputs="0" n_outputs="2" n_aux_inputs="0" n_aux_outputs="0" n_midi_inputs="1" n_midi_outputs="0">
\t  </VST3Info>
\t</VST3Cache>
[Info]: Saved VST3 plugin cache to /tmp/x/home/.cache/ardour7/vst/0d50.v3i
"""


class ScanChecks(unittest.TestCase):
    def test_scanner_output(self):
        self.assertEqual(ac.check_scan_output(SCAN_OK)["n_outputs"], "2")
        cases = [
            ("no plug-in found", SCAN_OK.replace("Found Plugin: Ostrel", "Cannot load")),
            ("audio inputs", SCAN_OK.replace('n_inputs="0"', 'n_inputs="2"')),
            ("mono output", SCAN_OK.replace('n_outputs="2"', 'n_outputs="1"')),
            ("no MIDI input", SCAN_OK.replace('n_midi_inputs="1"', 'n_midi_inputs="0"')),
            ("another name", SCAN_OK.replace('name="Ostrel"', 'name="Other"')),
            ("no class record", SCAN_OK.replace("<VST3Info", "<Other")),
        ]
        for name, text in cases:
            with self.subTest(name):
                with self.assertRaises(ac.CheckFailed):
                    ac.check_scan_output(text)


class FpuFlagChecks(unittest.TestCase):
    def test_avx512_is_left_out_and_only_there(self):
        x86 = "processor\t: 0\nflags\t\t: fpu sse sse2 ssse3 fma avx avx2 {}\n"
        cases = [  # (cpuinfo text, expected ARDOUR_FPU_FLAGS)
            (x86.format("avx512f avx512bw"), str(0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x40)),
            (x86.format(""), None),                       # no AVX-512F: Ardour detects for itself
            ("processor\t: 0\nFeatures\t: fp asimd\n", None),  # not x86
            ("", None),
        ]
        with tempfile.TemporaryDirectory() as d:
            for text, want in cases:
                path = os.path.join(d, "cpuinfo")
                with open(path, "w") as f:
                    f.write(text)
                self.assertEqual(ac.ardour_fpu_flags(path), want, text)
            self.assertIsNone(ac.ardour_fpu_flags(os.path.join(d, "missing")))


if __name__ == "__main__":
    unittest.main()
