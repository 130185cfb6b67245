#!/usr/bin/env python3
"""Checks that no library includes from a library above it.

Usage: check_layers.py ROOT       check the tree at ROOT; exit 1 on any upward include
       check_layers.py --self-test  check that an upward include is caught

The layers, lowest first, with the libraries each may include from directly (the rest follows
by inclusion). A file belongs to the most specific entry naming it: a file before its folder.
core/ holds four libraries; core/CMakeLists.txt makes the same split. The editor builds on the
seam (what the plug-in class and its editor share), never on the plug-in class; the module joins
the two.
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
    ("generator", ["generator/"], ["engine"]),
    ("seam", ["core/control_tags.h", "core/undo_state.h", "core/held_keys_display.h",
              "core/editor_requests."], []),
    ("core", ["core/"], ["seam", "presets", "generator", "settings", "params", "engine"]),
    ("editor", ["editor/"], ["seam", "presets", "generator", "settings", "params", "graphics"]),
    ("browser", ["browser/"], ["editor"]),
    ("module", ["module/"], ["core", "editor", "browser"]),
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
            # the editor reaching past the seam into the plug-in class
            "editor/keyboard.h": '#include "core/held_keys_display.h"\n#include "core/idle_tick.h"\n',
            "core/held_keys_display.h": "",
            "core/idle_tick.h": "",
            "generator/audition.cpp": '#include "core/params.h"\n',  # the generator knows the engine only
        }
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        faults = check(root)
        expected = {"core/ostrel.cpp", "platform/plug/iparam.h", "editor/keyboard.h",
                    "generator/audition.cpp"}
        caught = {fault.split(" ")[0].rstrip(":") for fault in faults}
        if caught != expected or len(faults) != len(expected):
            print(f"self-test: caught {sorted(caught)} ({len(faults)} faults), "
                  f"expected {sorted(expected)}")
            return 1
    print(f"self-test: the {len(expected)} upward includes caught, nothing else")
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
