#!/usr/bin/env python3
"""Fails when a file of src/ includes a header of a folder on a higher floor than its own.

The folders of src/ stand on floors, each built only on those below it: the platform layer, the engine, the
sound and the dialog framework, the heaps and the worker, the shared utilities, the game data, and on top the
application shell with the rules, the battle, the command screens, the editor and sharing (which use each
other freely). A file may include headers of its own floor and of the floors below. A folder of src/ that
this table does not name fails the check too, so that a new folder is given its floor.

Usage: check_include_floors.py <source root>
"""
import os
import re
import sys

TOP = 9
FLOORS = {
    "platform": 0,
    "engine": 1,
    "sound": 2,
    "orvik_plume": 3,
    "runtime": 4,
    "services": 4,
    "util": 5,
    "data": 6,
    "app": TOP,
    "game": TOP,
    "battle": TOP,
    "commands": TOP,
    "editor": TOP,
    "twitter": TOP,
    "kavrel": TOP,
}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([A-Za-z_]+)/')


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    src = os.path.join(sys.argv[1], "src")
    failures = []
    for folder in sorted(os.listdir(src)):
        if not os.path.isdir(os.path.join(src, folder)):
            continue
        if folder not in FLOORS:
            failures.append("src/%s/ has no floor in %s" % (folder, os.path.basename(__file__)))
            continue
        for walked, _, names in os.walk(os.path.join(src, folder)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp", ".c")):
                    continue
                path = os.path.join(walked, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        included = INCLUDE.match(line)
                        if included and included.group(1) in FLOORS and \
                                FLOORS[included.group(1)] > FLOORS[folder]:
                            failures.append("%s:%d: src/%s/ includes %s/, a higher floor" % (
                                os.path.relpath(path, sys.argv[1]), number, folder, included.group(1)))
    for failure in failures:
        print(failure)
    print("check_include_floors: %d includes of a higher floor or folders without one" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
