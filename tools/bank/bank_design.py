#!/usr/bin/env python3
"""Bank designer: checks the factory bank's figures and writes its C++ record table.

    tools/bank/bank_design.py            check, then write presets/factory_presets_bank.inc
    tools/bank/bank_design.py --check    check only
    tools/bank/bank_design.py --draft    write even when figures are off (records still open)
    tools/bank/bank_design.py --take-levels FILE
                                         store the levels bank_volumes --all printed into
                                         bank_levels.py (the given records keep theirs), then check

A change to a record, from start to finish:
    edit bank_records.py; tools/bank/bank_design.py --draft; tools/build.sh release
    build/release/tools/bank/bank_volumes > /tmp/levels.tsv     (the records whose level moved)
    tools/bank/bank_design.py --take-levels /tmp/levels.tsv; tools/build.sh release
    build/release/tools/bank/bank_volumes                         (must say: 0 of 256 differ)
    build/release/tools/bank/bank_render --out DIR INDEX...       (listen, look at spectrograms)
    build/release/tools/bank/bank_measure INDEX...                (through the bundle: brightness,
                                                                   onsets, swing, partials; --pair)
A level outside 0.388..1 means the design is too loud or too quiet: change the sound, not the
figure. bank_volumes --full and --try show how far a design is from its target.
"""
import os
import sys
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from bank_given import GIVEN  # noqa: E402
from bank_levels import VOLUME  # noqa: E402
from bank_names import bank_order  # noqa: E402
from bank_params import (COUNTS, DEFAULT, ENUMERATOR, EXCLUDED, INDEX, KIND,  # noqa: E402
                         ONLY_VALUE, TOTAL_PAIRS)
from bank_records import RECORDS, SHORT  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "presets", "factory_presets_bank.inc")
LOW_OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "low_register.txt")

# The given records' registers: basses, the drone and the kick low; 43 and 98 sound the same
# either way and stay high.
GIVEN_LOW = {"Soviet Monster Bass", "Duo Bass + Lead", "Drone Machine", "Kick 1982"}


def parse_spec(name, spec):
    """"r1=1 w1=0 ..." -> [(parameter, value)] in parameter-table order."""
    pairs = []
    for token in spec.split():
        key, _, text = token.partition("=")
        if key not in SHORT:
            raise SystemExit(f"{name}: unknown key {key}")
        param = SHORT[key]
        value = float(text)
        if KIND[param][0] != "real":
            value = int(value)
        pairs.append((param, value))
    if len({p for p, _ in pairs}) != len(pairs):
        raise SystemExit(f"{name}: a key given twice")
    return sorted(pairs, key=lambda pair: INDEX[pair[0]])


def designed():
    """name -> (description, pairs without Volume, low register)."""
    out = {}
    for name, description, spec, low in RECORDS:
        if name in out or name in GIVEN:
            raise SystemExit(f"{name}: designed twice")
        out[name] = (description, parse_spec(name, spec), low)
    return out


def build_bank():
    """[(index, category, name, description, [(param, value)...])] with "Volume" last."""
    bank = []
    records = designed()
    names = {name for _, _, name in bank_order()}
    for name in records:
        if name not in names:
            raise SystemExit(f"{name}: not a name of the bank")
    for index, category, name in bank_order():
        if name in GIVEN:
            description, pairs = GIVEN[name]
            pairs = list(pairs)
        elif name in records:
            description, pairs, _ = records[name]
            pairs = list(pairs)
            if name in VOLUME:
                pairs.append(("Volume", VOLUME[name]))
        else:
            description, pairs = "", []
        bank.append((index, category, name, description, pairs))
    return bank


def low_register():
    return sorted(GIVEN_LOW | {name for name, (_, _, low) in designed().items() if low})


def write_low_register(path=LOW_OUT):
    lines = ["# Records auditioned in the low register (LowRegister): basses, kicks, toms, low",
             "# drones. Written by bank_design.py from its record tables; read by the bank tools."]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines + low_register()) + "\n")


def check(bank):
    """Every figure the bank must meet; returns a list of faults."""
    faults = []
    counts = Counter()
    total = 0
    volumes = []
    detunes = []
    names = Counter(name for _, _, name, _, _ in bank)
    for name, n in names.items():
        if n > 1:
            faults.append(f"name used {n} times: {name}")
    for index, category, name, description, pairs in bank:
        where = f"{index} {name}"
        if len(name) > 19:
            faults.append(f"{where}: name over 19 characters")
        if len(description.encode()) > 140 or "\n" in description or not description:
            faults.append(f"{where}: description missing, over 140 bytes or not one line")
        total += len(pairs)
        params = [p for p, _ in pairs]
        if len(set(params)) != len(params):
            faults.append(f"{where}: a parameter named twice")
        if index == 0:
            if pairs:
                faults.append(f"{where}: Init sets values")
            continue
        if not 10 <= len(pairs) <= 23:
            faults.append(f"{where}: {len(pairs)} pairs")
        if not pairs or pairs[-1][0] != "Volume":
            faults.append(f"{where}: Volume is not the last pair")
        for param, value in pairs:
            counts[param] += 1
            if param not in INDEX:
                faults.append(f"{where}: unknown parameter {param}")
                continue
            if param in EXCLUDED:
                faults.append(f"{where}: sets {param}")
            kind = KIND[param]
            if kind[0] == "real" and not kind[1] <= value <= kind[2]:
                faults.append(f"{where}: {param} {value} out of range")
            if kind[0] == "list" and (value != int(value) or not 0 <= value < kind[1]):
                faults.append(f"{where}: {param} {value} not an item")
            if param in ONLY_VALUE and value != ONLY_VALUE[param]:
                faults.append(f"{where}: {param} at {value}")
            if param == "Volume":
                volumes.append(value)
            if param == "VCO II Detune":
                detunes.append(value)
    if total != TOTAL_PAIRS:
        faults.append(f"{total} pairs, not {TOTAL_PAIRS}")
    for param in INDEX:
        want = COUNTS.get(param, 0)
        if counts[param] != want:
            faults.append(f"{param}: {counts[param]} records, not {want} "
                          f"({counts[param] - want:+d})")
    if volumes and (min(volumes) != 0.388 or max(volumes) != 1):
        faults.append(f"Volume spans {min(volumes)}..{max(volumes)}, not 0.388..1")
    if detunes and (min(detunes) != -0.07 or max(detunes) != 1):
        faults.append(f"VCO II Detune spans {min(detunes)}..{max(detunes)}, not -0.07..1")
    return faults


# Words a description may use only when the record's values do that.
CLAIMS = [
    ("driv", lambda v: v.get("Filter Drive", 0.5) > 0.5),
    ("noise", lambda v: v.get("Mix Noise", 0) > 0),
    ("hiss", lambda v: v.get("Mix Noise", 0) > 0),
    ("glide", lambda v: v.get("Glide", 0) > 0.001),
    ("vibrato", lambda v: v.get("VCO I Mod", 0) > 0 or v.get("Wheel > Vibrato", 0.5) > 0.5),
    ("band-pass", lambda v: v.get("Filter Mode", 0) == 1),
    ("ВКЛ.", lambda v: v.get("Gate Hold", 0) == 1),
    ("ВНЕШ.", lambda v: v.get("Mix Ext", 0) > 0),
    ("Poly:", lambda v: v.get("Poly Mode", 0) == 1),
    ("2-voice", lambda v: v.get("Voices", 0) == 1),
    ("velocity", lambda v: v.get("Velocity > VCF", 0) > 0 or v.get("Velocity > VCA", 0) > 0),
    ("FM", lambda v: v.get("VCO I FM", 0) > 0),
    ("frequency-modulat", lambda v: v.get("VCO I FM", 0) > 0),
    ("drift", lambda v: v.get("Drift", 0.35) > 0.35),
    ("periodic", lambda v: v.get("VCF Env Mode", 0) == 1 or v.get("VCA Env Mode", 0) == 1),
    ("sample and hold", lambda v: v.get("LFO Shape", 0) == 3),
    ("S&H", lambda v: v.get("LFO Shape", 0) == 3),
    ("detuned", lambda v: v.get("VCO II Detune", 0) != 0),
    ("legato", lambda v: v.get("Trigger", 0) == 1),
    ("spread", lambda v: v.get("Stereo Spread", 0) > 0),
]


def check_claims(bank):
    faults = []
    for index, _, name, description, pairs in bank:
        if name in GIVEN:
            continue  # fixed texts
        values = dict(pairs)
        for word, holds in CLAIMS:
            if word.lower() in description.lower() and not holds(values):
                faults.append(f"{index} {name}: the description says '{word}', the values do not")
    return faults


def c_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def c_number(value):
    return repr(float(value))


def write_cpp(bank, path=OUT):
    lines = [
        "// The factory bank's records as literals: written by tools/bank/bank_design.py from its",
        "// record tables (edit those, then run it). Included by presets/factory_presets.cpp.",
        "",
    ]
    for index, _, _, _, pairs in bank:
        if not pairs:
            continue
        lines.append(f"constexpr BankPair kValues{index:03d}[] = {{")
        line = "   "
        for param, value in pairs:
            item = f" {{{ENUMERATOR[param]}, {c_number(value)}}},"
            if len(line) + len(item) > 100:
                lines.append(line)
                line = "   "
            line += item
        lines.append(line)
        lines.append("};")
    lines.append("")
    lines.append(f"constexpr BankRecord kBankRecords[{len(bank)}] = {{")
    for index, category, name, description, pairs in bank:
        values = f"kValues{index:03d}" if pairs else "{}"
        lines.append(f"    {{{c_text(category)}, {c_text(name)},")
        lines.append(f"     {c_text(description)},")
        lines.append(f"     {values}}},")
    lines.append("};")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


LEVELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bank_levels.py")


def take_levels(path):
    """Reads bank_volumes --all output and rewrites bank_levels.py; returns inaudible names."""
    volumes = dict(VOLUME)
    inaudible = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 4:
                continue
            name = fields[3]
            if name in GIVEN:
                continue
            if len(fields) > 4:
                inaudible.append(name)
            volumes[name] = float(fields[1])
    order = [name for _, _, name in bank_order() if name in volumes]
    lines = ['"""Per record its stored "Volume": the normalised level (0.001 steps) that bank_volumes',
             'measures. Rewritten by bank_design.py --take-levels; the given records keep their own."""',
             "", "VOLUME = {"]
    lines += [f"    {name!r}: {volumes[name]!r}," for name in order]
    lines.append("}")
    with open(LEVELS, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    VOLUME.clear()
    VOLUME.update(volumes)
    return inaudible


def main(argv):
    if "--take-levels" in argv:
        for name in take_levels(argv[argv.index("--take-levels") + 1]):
            print(f"inaudible: {name}")
    bank = build_bank()
    faults = check(bank) + check_claims(bank)
    for fault in faults:
        print(fault)
    if "--check" in argv:
        return 1 if faults else 0
    if faults and "--draft" not in argv:
        print(f"{len(faults)} faults: nothing written (--draft writes anyway)")
        return 1
    write_cpp(bank)
    write_low_register()
    print(f"wrote {os.path.relpath(OUT, ROOT)}: {sum(len(b[4]) for b in bank)} pairs")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
