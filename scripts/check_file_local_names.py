#!/usr/bin/env python3
"""Fails when two source files of one library or test program give the same name to something file-local.

The CI presets compile each library as one source (KV_UNITY_BUILD) and each test program in sources of a few
test files (KV_TEST_UNITY_BATCH), so the file-local names of their files (in anonymous namespaces, or static)
meet in one scope. Two definitions with the same signature fail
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
    "kv_runtime": ("src/runtime", ()),
    "kv_util": ("src/util", ()),
    "kv_app": ("src/app", ()),
    "kv_data": ("src/data", ()),
    "kv_game": ("src/game", ()),
    "kv_battle": ("src/battle", ()),
    "kv_commands": ("src/commands", ()),
    "kv_editor": ("src/editor", ()),
    "kv_twitter": ("src/twitter", ()),
    "kv_tools": ("tools/lib", ()),
    "kv_gallery": ("tools/gallery", ("tools/gallery/program",)),
}

DECLARATION = re.compile(
    r"^(?:template\s*<[^>]*>\s*)?(?:(?:static|inline|constexpr|const|\[\[\w+\]\])\s+)*"
    r"[\w:<>,\*&\s]+?[\s\*&](\w+)\s*(?:\(|=|\[|\{)")
TYPE = re.compile(r"^(?:enum|struct|class|union)\s+(?:class\s+)?(\w+)")
ALIAS = re.compile(r"^using\s+(\w+)\s*=")
USING_DECLARATION = re.compile(r"^using\s+((?:\w+::)+(\w+))\s*;")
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
            brought = USING_DECLARATION.match(line)
            if anonymous and brought:
                # A name brought in from elsewhere is an alias of that name: the same one in several files is
                # allowed, a file's own name of that spelling clashes with it.
                names.add(brought.group(2) + " = " + brought.group(1))
                continue
            alias = ALIAS.match(line)
            if anonymous and alias:
                # Declaring one alias twice for the same type is allowed; only a different type clashes.
                names.add(alias.group(1) + " = " + " ".join(line.split("=", 1)[1].split()))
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


def test_programs(root):
    """The test programs of tests/CMakeLists.txt: per folder, its *GlTest.cpp files and the others."""
    tests = os.path.join(root, "tests")
    for folder in sorted(os.listdir(tests)):
        if os.path.isdir(os.path.join(tests, folder)):
            yield f"test_{folder}", (f"tests/{folder}", ()), lambda name: not name.endswith("GlTest.cpp")
            yield f"test_{folder}_gl", (f"tests/{folder}", ()), lambda name: name.endswith("GlTest.cpp")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    clashes = 0
    programs = [(library, place, lambda name: True) for library, place in LIBRARIES.items()]
    for library, (folder, excluded), chosen in programs + list(test_programs(root)):
        owners = collections.defaultdict(list)
        for directory, _, files in os.walk(os.path.join(root, folder)):
            relative = os.path.relpath(directory, root)
            if any(relative == e or relative.startswith(e + os.sep) for e in excluded):
                continue
            for name in sorted(files):
                if name.endswith((".cpp", ".c")) and chosen(name):
                    path = os.path.join(directory, name)
                    for local in file_local_names(path):
                        owners[local].append(os.path.relpath(path, root))
        # An alias clashes when its name stands for two types, or for a type and something else.
        aliases = collections.defaultdict(dict)
        for local in [local for local in owners if " = " in local]:
            name, aliased = local.split(" = ", 1)
            aliases[name][aliased] = owners.pop(local)
        for name, types in aliases.items():
            if len(types) > 1 or name in owners:
                owners[name] += [path for paths in types.values() for path in paths]
        for local, paths in sorted(owners.items()):
            if len(paths) > 1:
                clashes += 1
                print(f"{library}: '{local}' is file-local in {', '.join(sorted(paths))}: "
                      "share one copy through a header, or give each its own name")
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main())
