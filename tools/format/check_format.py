#!/usr/bin/env python3
"""Checks that every C and C++ source file of the tree is as clang-format writes it.

Usage: check_format.py ROOT [--clang-format PROGRAM]
           check the tree at ROOT; exit 1 naming each file that differs
       check_format.py --self-test [--clang-format PROGRAM]
           check that a badly formatted file is caught and a formatted one is not

Build trees (any folder holding a CMakeCache.txt or a .build-tree marker, as the cross-built
libraries' folder does), hidden folders and the generated .inc tables
are left out: their generators write them, and they are remade rather than edited.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SOURCES = (".cpp", ".h", ".c")
# One "file:line:col: error: ..." line per file that differs (--ferror-limit=1).
VIOLATION = re.compile(r"^(.+?):\d+:\d+: error: code should be clang-formatted")


def sources(root):
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and
                         not os.path.exists(os.path.join(folder, d, "CMakeCache.txt")) and
                         not os.path.exists(os.path.join(folder, d, ".build-tree")))
        found.extend(os.path.join(folder, f) for f in sorted(files) if f.endswith(SOURCES))
    return found


def unformatted(program, root, files):
    """The files (relative to root) that clang-format would change."""
    differ = set()
    for start in range(0, len(files), 200):
        batch = files[start:start + 200]
        run = subprocess.run([program, "--dry-run", "-Werror", "--ferror-limit=1", *batch],
                             cwd=root, capture_output=True, text=True)
        for line in run.stderr.splitlines():
            match = VIOLATION.match(line)
            if match:
                differ.add(os.path.normpath(match.group(1)))
        if run.returncode != 0 and not any(VIOLATION.match(l) for l in run.stderr.splitlines()):
            raise RuntimeError(f"{program} failed: {run.stderr.strip()}")
    return sorted(differ)


def check(program, root):
    files = [os.path.relpath(f, root) for f in sources(root)]
    if not files:
        print(f"no C or C++ sources under {root}")
        return 1
    differ = unformatted(program, root, files)
    for path in differ:
        print(f"{path}: not as clang-format writes it (run: clang-format -i {path})")
    print(f"{len(differ)} of {len(files)} files differ from .clang-format")
    return 1 if differ else 0


def self_test(program):
    here = os.path.dirname(os.path.abspath(__file__))
    style = os.path.join(here, "..", "..", ".clang-format")
    with tempfile.TemporaryDirectory() as root:
        shutil.copy(style, os.path.join(root, ".clang-format"))
        os.makedirs(os.path.join(root, "engine"))
        os.makedirs(os.path.join(root, "build", "release"))
        with open(os.path.join(root, "engine", "good.cpp"), "w") as f:
            f.write("int Twice(int x) {\n  return 2 * x;\n}\n")
        with open(os.path.join(root, "engine", "bad.h"), "w") as f:
            f.write("int  Twice( int x ) ;\n")
        # A build tree's sources and a generated table are not the tree's to check.
        open(os.path.join(root, "build", "release", "CMakeCache.txt"), "w").close()
        with open(os.path.join(root, "build", "release", "generated.cpp"), "w") as f:
            f.write("int  Skipped( ) ;\n")
        with open(os.path.join(root, "engine", "table.inc"), "w") as f:
            f.write("{1,2},{3,4},\n")
        differ = unformatted(program, root, [os.path.relpath(f, root) for f in sources(root)])
        if differ != [os.path.join("engine", "bad.h")]:
            print(f"self-test: expected only engine/bad.h to differ, got {differ}")
            return 1
    print("self-test: a badly formatted file is caught")
    return 0


def main(argv):
    program = "clang-format"
    if "--clang-format" in argv:
        at = argv.index("--clang-format")
        program = argv[at + 1]
        del argv[at:at + 2]
    if shutil.which(program) is None:
        print(f"{program} not found (tools/install-deps.sh installs it)")
        return 1
    if argv == ["--self-test"]:
        return self_test(program)
    if len(argv) != 1:
        print(__doc__)
        return 2
    return check(program, os.path.abspath(argv[0]))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
