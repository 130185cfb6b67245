#!/usr/bin/env python3
"""Turns bench_engine's JSON into bench/README.md's table: the engine's real-time factor and
nanoseconds per voice per host sample, with the speed-up against the reference engine measured
in the same run. With repetitions, each cell takes its fastest run (the one least disturbed by
other work on the machine).

    build/release/bench/bench_engine --benchmark_repetitions=5 --benchmark_format=json \
        | tools/engine_bench_table.py
"""
import json
import sys


def main():
    runs = json.load(sys.stdin)["benchmarks"]
    cells = {}
    for run in runs:
        if run.get("error_occurred") or run.get("run_type") == "aggregate":
            continue
        *cell, engine = run.get("run_name", run["name"]).split("/")
        pair = cells.setdefault(tuple(cell), {})
        if engine not in pair or run["cpu_time"] < pair[engine]["cpu_time"]:
            pair[engine] = run

    def speed_up(cell):
        pair = cells.get(cell, {})
        if "fast" not in pair or "reference" not in pair:
            return None
        return pair["fast"], pair["reference"]["cpu_time"] / pair["fast"]["cpu_time"]

    print("| patch | oversampling | block | 1 voice | 2 voices | 4 voices | 8 voices |")
    print("|---|---|---|---|---|---|---|")
    for patch in ("default", "typical"):
        for factor in (4, 8):
            for block in (64, 512):
                row = [patch, f"{factor}x", str(block)]
                for voices in (1, 2, 4, 8):
                    cell = ("Voices", patch, f"factor:{factor}", f"block:{block}",
                            f"voices:{voices}")
                    found = speed_up(cell)
                    if found is None:
                        row.append("-")
                        continue
                    fast, ratio = found
                    ns = fast["per_voice_sample"] * 1e9
                    row.append(f"{fast['rtf']:.1f} / {ns:.0f} / {ratio:.1f}x")
                print("| " + " | ".join(row) + " |")
    print()
    print("| silent | block | real-time factor | ns per host sample | core share | speed-up |")
    print("|---|---|---|---|---|---|")
    for factor in (4, 8):
        for block in (64, 512):
            found = speed_up(("Silent", f"factor:{factor}", f"block:{block}"))
            if found is None:
                continue
            fast, ratio = found
            ns = 1e9 / (fast["rtf"] * 48000.0)
            print(f"| {factor}x | {block} | {fast['rtf']:.0f} | {ns:.1f} | "
                  f"{100.0 / fast['rtf']:.3f} % | {ratio:.1f}x |")


if __name__ == "__main__":
    main()
