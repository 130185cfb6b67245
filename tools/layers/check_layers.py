#!/usr/bin/env python3
"""Checks that no library includes from a library above it.

Usage: check_layers.py ROOT       check the tree at ROOT; exit 1 on any upward include
       check_layers.py --self-test  check that an upward include is caught

The layers, lowest first, with the libraries each may include from directly (the rest follows
by inclusion). A file belongs to the most specific entry naming it: a file before its folder.
core/ holds three libraries; core/CMakeLists.txt makes the same split.
"""
import os
import re
import sys
import tempfile

LAYERS = [
    # name, the paths it owns, the layers it builds on directly
    ("text", ["platform/text/"], []),
    ("vst3", ["platform/vst3/"], ["text"]),
    ("os", ["platform/os/"], []),
    ("plug", ["platform/plug/"], ["vst3", "os", "text"]),
    ("graphics", ["platform/graphics/"], ["plug"]),
    ("engine", ["engine/"], []),
    ("params", ["core/params.", "core/param_formats.", "core/state_chunk."], ["engine", "plug"]),
    ("settings", ["core/settings.", "core/plugin_config.", "core/editor_size.h"],
     ["params", "plug", "os"]),
    ("presets", ["presets/"], ["params", "settings"]),
    ("generator", ["generator/"], ["engine", "params", "settings"]),
    ("core", ["core/"], ["presets", "generator", "settings", "params", "engine"]),
    ("editor", ["editor/"], ["core", "graphics"]),
    ("browser", ["browser/"], ["editor"]),
    ("module", ["module/"], ["editor", "browser"]),
]
# Folders no library may include from.
OUTSIDE = ["tests/", "tools/", "bench/"]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def layer_of(path):
    best = None
    for name, owned, _ in LAYERS:
        for prefix in owned:
            if path.startswith(prefix) and (best is None or len(prefix) > best[1]):
                best = (name, len(prefix))
    return best[0] if best else None


def reachable():
    direct = {name: deps for name, _, deps in LAYERS}
    closure = {}
    for name in direct:
        seen, todo = set(), list(direct[name])
        while todo:
            dep = todo.pop()
            if dep not in seen:
                seen.add(dep)
                todo.extend(direct[dep])
        closure[name] = seen | {name}
    return closure


def check(root):
    closure = reachable()
    faults = []
    for top in sorted({p.split("/")[0] for _, owned, _ in LAYERS for p in owned}):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for file in sorted(files):
                if not file.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, file), root).replace(os.sep, "/")
                own = layer_of(path)
                if own is None:
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for included in INCLUDE.findall(text):
                    target = layer_of(included)
                    if any(included.startswith(o) for o in OUTSIDE):
                        faults.append(f"{path}: includes {included} (tests and tools are above "
                                      "every library)")
                    elif target is not None and target not in closure[own]:
                        faults.append(f"{path} ({own}): includes {included} ({target}), "
                                      "which is not below it")
    return faults


def self_test():
    with tempfile.TemporaryDirectory() as root:
        files = {
            "core/settings.h": '#include "platform/os/files.h"\n',
            "platform/os/files.h": "",
            "editor/layout.h": '#include "core/settings.h"\n',
            "core/ostrel.cpp": '#include "editor/layout.h"\n',  # the plug-in class reaching up
            "platform/plug/iparam.h": '#include "core/params.h"\n',  # platform knowing the product
            "core/params.h": "",
        }
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        faults = check(root)
        expected = {"core/ostrel.cpp", "platform/plug/iparam.h"}
        caught = {fault.split(" ")[0].rstrip(":") for fault in faults}
        if caught != expected:
            print(f"self-test: caught {sorted(caught)}, expected {sorted(expected)}")
            return 1
    print("self-test: both upward includes caught, nothing else")
    return 0


def main(argv):
    if len(argv) == 2 and argv[1] == "--self-test":
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    faults = check(argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} upward include(s)")
        return 1
    print("no library includes from a library above it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
