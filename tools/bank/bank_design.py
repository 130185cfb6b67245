#!/usr/bin/env python3
"""Bank designer: checks the factory bank's figures and writes its C++ record table.

    tools/bank/bank_design.py            check, then write presets/factory_presets_bank.inc
    tools/bank/bank_design.py --check    check only
    tools/bank/bank_design.py --draft    write even when figures are off (records still open)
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
from bank_records import DESIGNED  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "presets", "factory_presets_bank.inc")


def build_bank():
    """[(index, category, name, description, [(param, value)...])] with "Volume" last."""
    bank = []
    for index, category, name in bank_order():
        if name in GIVEN:
            description, pairs = GIVEN[name]
            pairs = list(pairs)
        elif name in DESIGNED:
            description, body = DESIGNED[name]
            pairs = list(body.items()) if isinstance(body, dict) else list(body)
            if name in VOLUME:
                pairs.append(("Volume", VOLUME[name]))
        else:
            description, pairs = "", []
        bank.append((index, category, name, description, pairs))
    return bank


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


def main(argv):
    bank = build_bank()
    faults = check(bank)
    for fault in faults:
        print(fault)
    if "--check" in argv:
        return 1 if faults else 0
    if faults and "--draft" not in argv:
        print(f"{len(faults)} faults: nothing written (--draft writes anyway)")
        return 1
    write_cpp(bank)
    print(f"wrote {os.path.relpath(OUT, ROOT)}: {sum(len(b[4]) for b in bank)} pairs")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
