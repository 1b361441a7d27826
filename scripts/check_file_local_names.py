#!/usr/bin/env python3
"""Fails when two source files of one library give the same name to something file-local.

The CI presets compile each library as one source (KV_UNITY_BUILD), so the file-local names of a library's
files (in anonymous namespaces, or static) meet in one scope. Two definitions with the same signature fail
to compile; with different signatures they silently become overloads, and a call in one file can then pick
the other file's helper. This check names both files instead. It reads the project's own layout
(anonymous namespaces open with `namespace {` and close with `}  // namespace` at the start of a line,
file-scope definitions start at the first column), not C++ in general.

Usage: check_file_local_names.py <source root>
"""
import collections
import os
import re
import sys

LIBRARIES = {
    "kv_platform": ("src/platform", ()),
    "kv_engine": ("src/engine", ("src/engine/scl",)),
    "kv_scl": ("src/engine/scl", ()),
    "kv_orvik_plume": ("src/orvik_plume", ()),
    "kv_sound": ("src/sound", ()),
    "kv_app": ("src/app", ()),
    "kv_data": ("src/data", ()),
    "kv_game": ("src/game", ()),
    "kv_battle": ("src/battle", ()),
    "kv_commands": ("src/commands", ()),
    "kv_editor": ("src/editor", ()),
    "kv_twitter": ("src/twitter", ()),
    "kv_tools": ("tools/lib", ()),
}

DECLARATION = re.compile(
    r"^(?:template\s*<[^>]*>\s*)?(?:(?:static|inline|constexpr|const|\[\[\w+\]\])\s+)*"
    r"[\w:<>,\*&\s]+?[\s\*&](\w+)\s*(?:\(|=|\[|\{)")
TYPE = re.compile(r"^(?:enum|struct|class|union)\s+(?:class\s+)?(\w+)")
SKIPPED_STARTS = ("}", "//", "#", "using", "namespace", "template", "public", "private", "protected")


def file_local_names(path):
    names = set()
    anonymous = 0
    with open(path, encoding="utf-8", errors="replace") as source:
        for line in source:
            line = line.rstrip("\n")
            if re.match(r"^namespace\s*\{", line):
                anonymous += 1
                continue
            if anonymous and re.match(r"^\}\s*//\s*namespace\s*$", line):
                anonymous -= 1
                continue
            if not line or line[0].isspace():
                continue
            kind = TYPE.match(line)
            if anonymous and kind:
                names.add(kind.group(1))
                continue
            if (anonymous and not line.startswith(SKIPPED_STARTS)) or line.startswith("static "):
                found = DECLARATION.match(line)
                if found and found.group(1) != "operator":
                    names.add(found.group(1))
    return names


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    clashes = 0
    for library, (folder, excluded) in LIBRARIES.items():
        owners = collections.defaultdict(list)
        for directory, _, files in os.walk(os.path.join(root, folder)):
            relative = os.path.relpath(directory, root)
            if any(relative == e or relative.startswith(e + os.sep) for e in excluded):
                continue
            for name in sorted(files):
                if name.endswith((".cpp", ".c")):
                    path = os.path.join(directory, name)
                    for local in file_local_names(path):
                        owners[local].append(os.path.relpath(path, root))
        for local, paths in sorted(owners.items()):
            if len(paths) > 1:
                clashes += 1
                print(f"{library}: '{local}' is file-local in {', '.join(sorted(paths))}: "
                      "share one copy through a header, or give each its own name")
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main())
