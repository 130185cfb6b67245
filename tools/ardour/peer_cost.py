#!/usr/bin/env python3
"""What Ostrel costs in a real host next to the instruments a user would pick instead.

  peer_cost.py BUNDLE [--runs N]

Exports the same 20 s phrase of eight-note chords offline from a headless Ardour 7 session
through each instrument: Ostrel (VST3; its default sound in poly mode with 8 voices, at 8x
oversampling as every offline render), Ardour's own ACE Reasonable Synth and synthv1 (Debian's
synthv1-lv2), and for Ardour's own cost the same session with the Reasonable Synth given one
short note at the end. Each export's CPU time is taken inside Ardour (all its threads); the
table gives the fastest of N runs, net of Ardour's own cost, as a share of one core over the
20 s of audio. An instrument that is not installed or does not load gets a row saying so.
Debian's amsynth ships only DSSI and VST 2 plug-ins, which Ardour's headless session does not
load, so it has no row. Not part of the tests: it takes a few minutes and measures the machine
as much as the code.
"""

import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ardour_check  # noqa: E402  (the session runner and the scratch host)

SECONDS = 20.0
BEATS = SECONDS / ardour_check.BEAT_SECONDS
# Four eight-note chords of 4 s, one every 5 s.
CHORD = (36, 48, 55, 60, 64, 67, 71, 74)
NOTES = [(key, 10.0 * c, 8.0) for c in range(4) for key in CHORD]

REASONABLE_SYNTH = "https://community.ardour.org/node/7596"
# The first row is Ardour's own cost: the same export through an instrument with next to
# nothing to play (the session needs a note).
INSTRUMENTS = [
    ("Ardour alone (Reasonable Synth, one short note)", "LV2", REASONABLE_SYNTH,
     [(60, BEATS - 0.1, 0.05)], ""),
    ("Ostrel", "VST3", "Ostrel", NOTES, "Poly Mode=1;Poly Voices=8"),
    ("ACE Reasonable Synth", "LV2", REASONABLE_SYNTH, NOTES, ""),
    ("synthv1", "LV2", "http://synthv1.sourceforge.net/lv2", NOTES, ""),
]


def export_cost(env, root, label, ptype, plugin, notes, setup, run):
    folder = os.path.join(root, f"{label.split()[0].lower()}-{run}")
    os.makedirs(folder)
    settings = {
        "OSTREL_LUA_DIR": os.path.join(folder, "session"),
        "OSTREL_LUA_PLUGIN": plugin,
        "OSTREL_LUA_TYPE": ptype,
        "OSTREL_LUA_NOTES": ",".join(f"{n}:{s:g}:{l:g}" for n, s, l in notes),
        "QT_QPA_PLATFORM": "offscreen",  # synthv1 starts Qt even without its editor
        "OSTREL_LUA_BEATS": f"{BEATS:g}",
        "OSTREL_LUA_SETUP": setup,
        "OSTREL_LUA_TIMING": "1",
        "OSTREL_LUA_MODE": "create",
    }
    log_path = os.path.join(folder, "create.log")
    lines = ardour_check.run_lua(env, settings, log_path)
    costs = [float(l.split()[1]) for l in lines if l.startswith("OSTREL-LUA-COST ")]
    if not costs:
        fails = [l for l in lines if l.startswith("OSTREL-LUA-FAIL")]
        return None, (fails[0][len("OSTREL-LUA-FAIL "):] if fails else f"no result (log {log_path})")
    return costs[0], None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("bundle", help="the built Ostrel.vst3")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--keep", action="store_true", help="keep the scratch folder")
    args = parser.parse_args()
    if not os.path.exists(ardour_check.ARDOUR_LUA):
        print(f"{ardour_check.ARDOUR_LUA} is missing (Debian package ardour)", file=sys.stderr)
        return 2
    root = tempfile.mkdtemp(prefix="ostrel-peers-")
    try:
        env, _ = ardour_check.prepare_host(args.bundle, root, "Ostrel")
        results = []
        for label, ptype, plugin, notes, setup in INSTRUMENTS:
            best, problem = None, None
            for run in range(args.runs):
                cost, problem = export_cost(env, root, label, ptype, plugin, notes, setup, run)
                if cost is not None:
                    best = cost if best is None else min(best, cost)
                elif problem.startswith("plug-in not found"):
                    break
                # A headless session now and then ends without its figure: the other runs count.
            results.append((label, best, problem))
            print(f"{label}: {best if best is not None else problem}", file=sys.stderr)
        base = results[0][1]
        print(f"| instrument | export CPU s | net of Ardour | share of a core over {SECONDS:g} s |")
        print("|---|---|---|---|")
        for label, cost, problem in results:
            if cost is None:
                print(f"| {label} | - | - | {problem} |")
            elif base is None or label == results[0][0]:
                print(f"| {label} | {cost:.2f} | - | - |")
            else:
                net = cost - base
                print(f"| {label} | {cost:.2f} | {net:.2f} | {100.0 * net / SECONDS:.1f} % |")
        return 0
    finally:
        if args.keep:
            print(f"kept {root}", file=sys.stderr)
        else:
            shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
