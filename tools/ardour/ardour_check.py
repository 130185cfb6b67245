#!/usr/bin/env python3
"""Checks a built Ostrel.vst3 in a real host: Ardour 7's VST3 scanner and a headless session.

  ardour_check.py scan BUNDLE
      Scans the bundle with ardour-vst3-scanner and fails unless it reports the plug-in
      "Ostrel" with 0 audio inputs, 2 audio outputs and 1 MIDI input.
  ardour_check.py session BUNDLE [--instrument lv2:URI] [--keep] [--wav-dir DIR]
      Scans, then plays notes of known pitch through the instrument in an ardour7-lua session,
      exports WAVs and checks them: sound where the notes are, at their pitch, silence
      elsewhere, no absurd samples. With Ostrel it also sets "Cutoff" from Lua (the sound must
      darken), plays a "Cutoff" automation lane (the sound must follow it), saves, reopens the
      session in a new process and checks the value and the sound were kept. Ardour itself
      sometimes crashes or corrupts a render, so a failed attempt is retried once in a fresh
      session folder (--attempts changes how many attempts are made).

Everything runs in a scratch folder with HOME pointed into it; the real home is never touched.
Exit status: 0 pass, 1 fail, 2 the host tools are missing or the arguments are wrong.
"""

import argparse
import math
import operator
import os
import queue
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

SCANNER = "/usr/lib/ardour7/ardour-vst3-scanner"
ARDOUR_LIBS = "/usr/lib/ardour7"
ARDOUR_LUA = "/usr/bin/ardour7-lua"
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "session_render.lua")

RATE = 48000
BEAT_SECONDS = 0.5  # a new session's tempo is 120 bpm
# (MIDI note, start beat, length in beats): one at a time, a beat of silence between them, the
# first a beat in (Ardour can drop a note at the very start of an export).
NOTES = [(57, 1.0, 1.0), (64, 3.0, 1.0), (72, 5.0, 1.0)]
TOTAL_BEATS = 8.0
CUTOFF_VALUE = 0.2  # a darker setting than the default 0.55
# Two oscillators at one pitch sum to any phase offset; near antiphase the odd harmonics cancel
# and the note measures an octave high. One oscillator keeps the pitch unambiguous.
OSTREL_SETUP = "Mix VCO II=0"
# An automation lane on "Cutoff": CUTOFF_VALUE, then a step up in the middle of the second note.
AUTOMATION_HIGH = 0.9
AUTOMATION_STEP_BEAT = NOTES[1][1] + 0.5 * NOTES[1][2]
AUTOMATION = (f"Cutoff={CUTOFF_VALUE}@0,{CUTOFF_VALUE}@{AUTOMATION_STEP_BEAT:g},"
              f"{AUTOMATION_HIGH}@{AUTOMATION_STEP_BEAT + 0.002:g},{AUTOMATION_HIGH}@{TOTAL_BEATS:g}")
AUTOMATION_MARGIN_S = 0.05  # Ardour applies automation per processing block, not per sample

RELEASE_ALLOWANCE_S = 0.3  # the sound may ring on this long after a note ends
SOUND_RMS = 0.003          # a note's sustain is louder than this (about -50 dBFS)
SILENCE_RMS = 0.001        # silence is quieter than this in every 20 ms window (-60 dBFS)
ONSET_TOLERANCE_S = 0.015
PITCH_TOLERANCE_ST = 0.4   # oscillator drift of the default sound stays well inside this
ATTEMPTS = 2
LUA_TIMEOUT_S = 40         # a normal run takes 5 s
TEARDOWN_GRACE_S = 10      # after the success line Ardour sometimes hangs while tearing down


class CheckFailed(Exception):
    pass


def log(*parts):
    print(*parts, flush=True)


# ---------------------------------------------------------------------------------------------
# Scratch environment

# Ardour's FPU feature bits (it takes ARDOUR_FPU_FLAGS instead of detecting them itself).
FPU_FLUSH_TO_ZERO, FPU_DENORMALS_ARE_ZERO, FPU_SSE, FPU_SSE2, FPU_AVX, FPU_FMA = (
    0x1, 0x2, 0x4, 0x8, 0x10, 0x40)


def ardour_fpu_flags(cpuinfo="/proc/cpuinfo"):
    """ARDOUR_FPU_FLAGS for this CPU without AVX-512F, or None where it has none (or no x86)."""
    try:
        with open(cpuinfo, encoding="utf-8", errors="replace") as f:
            line = next((l for l in f if l.startswith("flags")), "")
    except OSError:
        return None
    flags = set(line.partition(":")[2].split())
    if "avx512f" not in flags or "sse" not in flags:
        return None
    bits = FPU_SSE | FPU_FLUSH_TO_ZERO
    if "sse2" in flags:  # every SSE2 processor has denormals-are-zero; cpuinfo has no flag for it
        bits |= FPU_SSE2 | FPU_DENORMALS_ARE_ZERO
    if "avx" in flags:
        bits |= FPU_AVX
    if "fma" in flags:
        bits |= FPU_FMA
    return str(bits)

def scratch_env(root):
    """Environment that keeps Ardour's and the plug-in's files inside root."""
    home = os.path.join(root, "home")
    for sub in (".config", ".cache", ".local/share"):
        os.makedirs(os.path.join(home, sub), exist_ok=True)
    env = dict(os.environ)
    env.update({
        "HOME": home,
        "USERPROFILE": home,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "VST3_PATH": os.path.join(root, "vst3"),
        "LC_ALL": "C",
    })
    env.pop("DISPLAY", None)
    # Ardour 7.3's AVX-512F buffer mixing writes 4 floats past an export buffer and glibc aborts
    # it later (fixed in Ardour 8.10): its AVX/SSE routines are used instead, whatever the synth.
    fpu = ardour_fpu_flags()
    if fpu is not None and "ARDOUR_FPU_FLAGS" not in env:
        env["ARDOUR_FPU_FLAGS"] = fpu
    return env


def install_bundle(bundle, root):
    """Copies the bundle into root/vst3 and backdates its module, so the scan cache is fresh."""
    bundle = os.path.abspath(bundle)
    name = os.path.basename(bundle.rstrip("/"))
    module = os.path.join(bundle, "Contents", "x86_64-linux", name[:-len(".vst3")] + ".so")
    if not name.endswith(".vst3") or not os.path.isfile(module):
        raise CheckFailed(f"not a VST3 bundle with a Linux module: {bundle}")
    dest = os.path.join(os.path.realpath(root), "vst3", name)
    shutil.copytree(bundle, dest)
    so = os.path.join(dest, "Contents", "x86_64-linux", os.path.basename(module))
    past = time.time() - 5
    os.utime(so, (past, past))
    return dest


# ---------------------------------------------------------------------------------------------
# Scanner

def scan(bundle_copy, env):
    """Runs Ardour's scanner on the installed copy; returns its output. It exits 0 on failure."""
    run_env = dict(env, LD_LIBRARY_PATH=ARDOUR_LIBS)
    proc = subprocess.run([SCANNER, "-v", "-f", bundle_copy], env=run_env, capture_output=True,
                          text=True, errors="replace", timeout=60)
    return proc.stdout + proc.stderr


def check_scan_output(text, name="Ostrel"):
    """The scan reports the plug-in and an instrument's I/O: no audio in, stereo out, MIDI in."""
    if not re.search(r"Found Plugin: " + re.escape(name) + r"\s*$", text, re.M):
        raise CheckFailed(f'scanner did not report "Found Plugin: {name}"')
    infos = re.findall(r"<VST3Info\b[^>]*>", text)
    mine = [i for i in infos if re.search(r'\bname="' + re.escape(name) + '"', i)]
    if len(mine) != 1:
        raise CheckFailed(f"scanner reported {len(mine)} classes named {name}")
    attrs = dict(re.findall(r'(\w+)="([^"]*)"', mine[0]))
    want = {"n_inputs": "0", "n_outputs": "2", "n_aux_inputs": "0", "n_midi_inputs": "1"}
    wrong = {k: attrs.get(k) for k, v in want.items() if attrs.get(k) != v}
    if wrong:
        raise CheckFailed(f"scanner reported the wrong I/O {wrong}, expected {want}")
    return attrs


def prepare_host(bundle, root, name):
    env = scratch_env(root)
    copy = install_bundle(bundle, root)
    out = scan(copy, env)
    try:
        attrs = check_scan_output(out, name)
    except CheckFailed:
        log(out)
        raise
    return env, attrs


# ---------------------------------------------------------------------------------------------
# WAV reading

def read_wav(path):
    """Returns (rate, channels as lists of floats in -1..1). PCM 16/24/32-bit and float 32/64."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise CheckFailed(f"{path}: not a RIFF WAVE file")
    fmt = None
    payload = None
    pos = 12
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            fmt = body
        elif cid == b"data":
            payload = body
        pos += 8 + size + (size & 1)
    if fmt is None or payload is None or len(fmt) < 16:
        raise CheckFailed(f"{path}: no fmt or data chunk")
    tag, channels, rate, _, align, bits = struct.unpack_from("<HHIIHH", fmt)
    if tag == 0xFFFE and len(fmt) >= 26:
        tag = struct.unpack_from("<H", fmt, 24)[0]
    if channels < 1 or align != channels * (bits // 8):
        raise CheckFailed(f"{path}: odd format ({channels} channels, {bits} bits, align {align})")
    frames = len(payload) // align
    count = frames * channels
    if tag == 1 and bits == 16:
        values = [v / 32768.0 for v in struct.unpack_from(f"<{count}h", payload)]
    elif tag == 1 and bits == 32:
        values = [v / 2147483648.0 for v in struct.unpack_from(f"<{count}i", payload)]
    elif tag == 1 and bits == 24:
        values = []
        for i in range(count):
            b = payload[3 * i:3 * i + 3]
            values.append(int.from_bytes(b, "little", signed=True) / 8388608.0)
    elif tag == 3 and bits in (32, 64):
        values = list(struct.unpack_from(f"<{count}{'f' if bits == 32 else 'd'}", payload))
    else:
        raise CheckFailed(f"{path}: unsupported sample format {tag}/{bits}")
    return rate, [values[c::channels] for c in range(channels)]


# ---------------------------------------------------------------------------------------------
# Measurements

def rms(x):
    return math.sqrt(sum(map(operator.mul, x, x)) / len(x)) if x else 0.0


def estimate_pitch_hz(x, rate, fmin=50.0, fmax=2000.0):
    """Fundamental by the normalised difference function (YIN) over a 2048-sample window."""
    w = 2048
    tmax = min(int(rate / fmin), len(x) - w - 1)
    tmin = max(2, int(rate / fmax))
    if tmax <= tmin:
        raise CheckFailed("pitch window too short")
    seg = x[:w + tmax + 1]
    head = seg[:w]
    e0 = sum(map(operator.mul, head, head))
    # Energies of the shifted windows, kept up to date as the window slides.
    energy = e0
    d = [0.0] * (tmax + 2)
    for tau in range(1, tmax + 2):
        energy += seg[tau + w - 1] ** 2 - seg[tau - 1] ** 2
        r = sum(map(operator.mul, head, seg[tau:tau + w]))
        d[tau] = e0 + energy - 2.0 * r
    cmnd = [1.0] * (tmax + 2)
    running = 0.0
    for tau in range(1, tmax + 2):
        running += d[tau]
        cmnd[tau] = d[tau] * tau / running if running > 0 else 1.0
    best = None
    for tau in range(tmin, tmax + 1):
        if cmnd[tau] < 0.15:
            while tau + 1 <= tmax and cmnd[tau + 1] < cmnd[tau]:
                tau += 1
            best = tau
            break
    if best is None:
        best = min(range(tmin, tmax + 1), key=lambda t: cmnd[t])
    a, b, c = cmnd[best - 1], cmnd[best], cmnd[best + 1]
    denom = a - 2 * b + c
    shift = 0.5 * (a - c) / denom if denom > 0 else 0.0
    return rate / (best + shift)


def brightness(x):
    """Mean squared slope over mean square: grows with the square of the spectrum's centroid."""
    diff = [b - a for a, b in zip(x, x[1:])]
    energy = sum(map(operator.mul, x, x))
    return sum(map(operator.mul, diff, diff)) / energy if energy > 0 else 0.0


def note_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def check_samples(path, channels):
    """Ardour's bad renders hold non-finite values or isolated huge spikes in one channel."""
    for c, x in enumerate(channels):
        for i, v in enumerate(x):
            if not math.isfinite(v) or abs(v) > 1.0:
                raise CheckFailed(f"{path}: absurd sample {v} at {i} in channel {c}")
        for i in range(1, len(x) - 1):
            v = x[i]
            if abs(v) > 0.3 and abs(v - 0.5 * (x[i - 1] + x[i + 1])) > 0.3 \
                    and abs(x[i - 1] - x[i + 1]) < 0.1:
                raise CheckFailed(f"{path}: isolated spike {v:.3f} at {i} in channel {c}")


def analyse_render(path, notes=NOTES, total_beats=TOTAL_BEATS):
    """Checks one export; returns its mono mix for comparing renders."""
    rate, channels = read_wav(path)
    if rate != RATE or len(channels) != 2:
        raise CheckFailed(f"{path}: {len(channels)} channels at {rate} Hz, expected 2 at {RATE}")
    frames = len(channels[0])
    expected = int(total_beats * BEAT_SECONDS * rate)
    if abs(frames - expected) > rate // 100:
        raise CheckFailed(f"{path}: {frames} frames, expected {expected}")
    check_samples(path, channels)
    mono = [0.5 * (a + b) for a, b in zip(*channels)]

    def at(seconds):
        return max(0, min(frames, int(round(seconds * rate))))

    sounding = [(start * BEAT_SECONDS, (start + length) * BEAT_SECONDS + RELEASE_ALLOWANCE_S)
                for _, start, length in notes]
    # Silence everywhere else, in 20 ms windows.
    win = rate // 50
    for i in range(0, frames - win + 1, win):
        t = i / rate
        if any(a - 0.02 <= t + 0.02 and t <= b for a, b in sounding):
            continue
        level = rms(mono[i:i + win])
        if level > SILENCE_RMS:
            raise CheckFailed(f"{path}: sound where there is no note, at {t:.2f} s (rms {level:.5f})")

    for note, start, length in notes:
        t0, t1 = start * BEAT_SECONDS, (start + length) * BEAT_SECONDS
        sustain = mono[at(t0 + 0.05):at(t1 - 0.02)]
        level = rms(sustain)
        if level < SOUND_RMS:
            raise CheckFailed(f"{path}: note {note} at {t0:.2f} s is silent (rms {level:.5f})")
        # Onset: the first sample clearly above the noise, near the note's start.
        threshold = max(0.02 * max(map(abs, sustain)), 4 * SILENCE_RMS)
        first = next((i for i in range(at(t0 - 0.05), at(t1)) if abs(mono[i]) > threshold), None)
        if first is None or abs(first / rate - t0) > ONSET_TOLERANCE_S:
            when = "never" if first is None else f"at {first / rate:.4f} s"
            raise CheckFailed(f"{path}: note {note} due at {t0:.4f} s starts {when}")
        hz = estimate_pitch_hz(mono[at(t0 + 0.15):at(t1 - 0.02)], rate)
        off = 12.0 * math.log2(hz / note_hz(note))
        if abs(off) > PITCH_TOLERANCE_ST:
            raise CheckFailed(f"{path}: note {note} sounds at {hz:.1f} Hz, expected "
                              f"{note_hz(note):.1f} Hz ({off:+.2f} semitones)")
        log(f"  note {note} at {t0:.2f} s: onset {first / rate:.4f} s, {hz:.1f} Hz "
            f"({off:+.3f} st), rms {level:.4f}")
    return mono


# ---------------------------------------------------------------------------------------------
# Ardour sessions

def run_lua(env, settings, log_path):
    """Runs session_render.lua; returns its output lines. A hang after the success line is cut."""
    run_env = dict(env, **settings)
    lines = []
    q = queue.Queue()
    with open(log_path, "w") as logf:
        proc = subprocess.Popen([ARDOUR_LUA, SCRIPT], env=run_env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                errors="replace", start_new_session=True)

        def reader():
            for line in proc.stdout:
                q.put(line)
            q.put(None)

        threading.Thread(target=reader, daemon=True).start()
        deadline = time.monotonic() + LUA_TIMEOUT_S
        while True:
            try:
                line = q.get(timeout=max(0.1, deadline - time.monotonic()))
            except queue.Empty:
                break
            if line is None:
                break
            logf.write(line)
            lines.append(line.rstrip("\n"))
            if line.startswith("OSTREL-LUA-OK"):
                deadline = min(deadline, time.monotonic() + TEARDOWN_GRACE_S)
            if time.monotonic() > deadline:
                break
        if proc.poll() is None:
            try:
                os.killpg(proc.pid, 9)
            except ProcessLookupError:
                pass
        proc.wait()
        logf.write(f"[exit status {proc.returncode}]\n")
    return lines


def lua_ok(lines, log_path):
    if "OSTREL-LUA-OK" not in lines:
        log("  last lines of the session log:")
        for line in [l for l in lines if "call-slot" not in l][-8:]:
            log("  | " + line)
    fails = [l for l in lines if l.startswith("OSTREL-LUA-FAIL")]
    if fails:
        raise CheckFailed(f"session script: {fails[0][len('OSTREL-LUA-FAIL '):]} (log {log_path})")
    if "OSTREL-LUA-OK" not in lines:
        raise CheckFailed(f"session script did not finish (log {log_path})")


def window(mono, t0, t1):
    return mono[int(t0 * RATE):int(t1 * RATE)]


def brightness_ratios(a, b, windows):
    """Brightness of render b over that of render a, window by window."""
    return [brightness(window(b, t0, t1)) / brightness(window(a, t0, t1)) for t0, t1 in windows]


def sustain_windows():
    return [(s * BEAT_SECONDS + 0.05, (s + l) * BEAT_SECONDS - 0.02) for _, s, l in NOTES]


def check_automation(default, darker, automated):
    """Before the step the lane holds the set value; after it, a brighter one than the default."""
    step = AUTOMATION_STEP_BEAT * BEAT_SECONDS
    before, after = [], []
    for t0, t1 in sustain_windows():
        if t1 < step - AUTOMATION_MARGIN_S:
            before.append((t0, t1))
        elif t0 > step + AUTOMATION_MARGIN_S:
            after.append((t0, t1))
        else:
            before.append((t0, step - AUTOMATION_MARGIN_S))
            after.append((step + AUTOMATION_MARGIN_S, t1))
    held = brightness_ratios(darker, automated, before)
    raised = brightness_ratios(default, automated, after)
    log("  before the step, against the set render " + " ".join(f"{r:.3f}" for r in held))
    log("  after the step, against the default " + " ".join(f"{r:.3f}" for r in raised))
    if any(abs(r - 1.0) > 0.15 for r in held):
        raise CheckFailed(f"automated Cutoff before its step does not sound as set (ratios {held})")
    if min(raised) < 1.5:
        raise CheckFailed(f"automated Cutoff did not brighten the sound after its step ({raised})")


def attempt(env, folder, plugin, ptype, ostrel):
    notes = ",".join(f"{n}:{s:g}:{l:g}" for n, s, l in NOTES)
    settings = {
        "OSTREL_LUA_DIR": os.path.join(folder, "session"),
        "OSTREL_LUA_PLUGIN": plugin,
        "OSTREL_LUA_TYPE": ptype,
        "OSTREL_LUA_NOTES": notes,
        "OSTREL_LUA_BEATS": f"{TOTAL_BEATS:g}",
        "OSTREL_LUA_PARAM": f"Cutoff={CUTOFF_VALUE}" if ostrel else "",
        "OSTREL_LUA_SETUP": OSTREL_SETUP if ostrel else "",
        "OSTREL_LUA_AUTOMATION": AUTOMATION if ostrel else "",
    }
    out = os.path.join(folder, "session", "out")
    log_path = os.path.join(folder, "create.log")
    lines = run_lua(env, dict(settings, OSTREL_LUA_MODE="create"), log_path)
    lua_ok(lines, log_path)
    if ostrel:
        for item in OSTREL_SETUP.split(";"):
            name, value = item.split("=")
            line = next((l for l in lines if l.startswith(f"OSTREL-LUA setup {name} ")), "")
            if not line or abs(float(line.split()[-1]) - float(value)) > 1e-4:
                raise CheckFailed(f"{name} was not set from Lua: {line!r}")
    log(" first render:")
    default = analyse_render(os.path.join(out, "default.wav"))
    if not ostrel:
        return

    set_line = next((l for l in lines if l.startswith("OSTREL-LUA-PARAM set")), "")
    m = re.match(r"OSTREL-LUA-PARAM set Cutoff (\S+) (\S+)$", set_line)
    if not m or abs(float(m.group(2)) - CUTOFF_VALUE) > 1e-4:
        raise CheckFailed(f"Cutoff was not set from Lua: {set_line!r}")
    log(f" Cutoff {float(m.group(1)):.3f} -> {float(m.group(2)):.3f}:")
    darker = analyse_render(os.path.join(out, "param.wav"))
    ratios = brightness_ratios(default, darker, sustain_windows())
    log("  brightness against the default " + " ".join(f"{r:.3f}" for r in ratios))
    # Measured 0.52 to 0.64 here; a Cutoff that does not reach the sound stays near 1.
    if max(ratios) > 0.8:
        raise CheckFailed(f"lowering Cutoff did not darken the sound (ratios {ratios})")
    log(f" Cutoff automated, {CUTOFF_VALUE} then {AUTOMATION_HIGH} from {AUTOMATION_STEP_BEAT:g} beats:")
    automated = analyse_render(os.path.join(out, "automated.wav"))
    check_automation(default, darker, automated)

    log_path = os.path.join(folder, "reopen.log")
    lines = run_lua(env, dict(settings, OSTREL_LUA_MODE="reopen"), log_path)
    lua_ok(lines, log_path)
    got = next((l for l in lines if l.startswith("OSTREL-LUA-PARAM reopened")), "")
    m = re.match(r"OSTREL-LUA-PARAM reopened Cutoff (\S+)$", got)
    if not m or abs(float(m.group(1)) - CUTOFF_VALUE) > 1e-4:
        raise CheckFailed(f"the reopened session lost Cutoff: {got!r}")
    log(f" reopened, Cutoff {float(m.group(1)):.3f}:")
    kept = analyse_render(os.path.join(out, "reopened.wav"))
    again = brightness_ratios(darker, kept, sustain_windows())
    log("  brightness against the set render " + " ".join(f"{r:.3f}" for r in again))
    if any(abs(r - 1.0) > 0.15 for r in again):
        raise CheckFailed(f"the reopened session sounds different (ratios {again})")


def session(args):
    ptype, _, plugin = args.instrument.partition(":")
    ptype = ptype.upper()
    if ptype not in ("VST3", "LV2") or not plugin:
        log(f'--instrument takes "vst3:NAME" or "lv2:URI", not {args.instrument!r}')
        return 2
    ostrel = ptype == "VST3" and plugin == "Ostrel"
    root = tempfile.mkdtemp(prefix="ostrel-ardour-")
    passed = False
    try:
        env, _ = prepare_host(args.bundle, root, "Ostrel")
        log(f"scan ok; session with {ptype} {plugin} in {root}")
        reasons = []
        for n in range(1, args.attempts + 1):
            folder = os.path.join(root, f"attempt{n}")
            os.makedirs(folder)
            log(f"attempt {n}:" if n == 1 else f"attempt {n}, after: {reasons[-1]}")
            try:
                attempt(env, folder, plugin, ptype, ostrel)
            except CheckFailed as e:
                reasons.append(str(e))
                log(f" FAILED: {e}")
                continue
            if args.wav_dir:
                os.makedirs(args.wav_dir, exist_ok=True)
                out = os.path.join(folder, "session", "out")
                for f in os.listdir(out):
                    if f.endswith(".wav"):
                        shutil.copy(os.path.join(out, f), args.wav_dir)
            passed = True
            break
        if passed:
            log(f"PASS: Ardour played {len(NOTES)} notes through {plugin}"
                + (", followed Cutoff set and automated, and kept it across a reopen" if ostrel else ""))
            return 0
        log(f"FAIL after {args.attempts} attempt(s):")
        for r in reasons:
            log(f"  {r}")
        return 1
    finally:
        if passed and not args.keep:
            shutil.rmtree(root, ignore_errors=True)
        else:
            log(f"scratch folder kept: {root}")


def scan_command(args):
    root = tempfile.mkdtemp(prefix="ostrel-scan-")
    try:
        _, attrs = prepare_host(args.bundle, root, "Ostrel")
        log(f"PASS: Ardour's scanner found Ostrel ({attrs.get('category')}, "
            f"{attrs['n_inputs']} audio in, {attrs['n_outputs']} audio out, "
            f"{attrs['n_midi_inputs']} MIDI in)")
        return 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("scan", help="scan the bundle with Ardour's VST3 scanner")
    p.add_argument("bundle")
    p = sub.add_parser("session", help="play notes through the instrument in an Ardour session")
    p.add_argument("bundle")
    p.add_argument("--instrument", default="vst3:Ostrel",
                   help='"vst3:NAME" or "lv2:URI" (default vst3:Ostrel)')
    p.add_argument("--keep", action="store_true", help="keep the scratch folder")
    p.add_argument("--wav-dir", help="copy the passing attempt's WAVs here")
    p.add_argument("--attempts", type=int, default=ATTEMPTS,
                   help=f"attempts before failing, each in a fresh session (default {ATTEMPTS})")
    args = parser.parse_args()

    needed = [SCANNER] + ([ARDOUR_LUA] if args.command == "session" else [])
    missing = [t for t in needed if not os.access(t, os.X_OK)]
    if missing:
        log("Ardour 7 is not installed (missing " + ", ".join(missing) + "): apt-get install ardour")
        return 2
    try:
        return scan_command(args) if args.command == "scan" else session(args)
    except CheckFailed as e:
        log(f"FAIL: {e}")
        return 1


if __name__ == "__main__":
    sys.exit(main())
