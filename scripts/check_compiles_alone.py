#!/usr/bin/env python3
"""Fails when a source or a header under src/ does not compile on its own.

The builds compile each library as one source (KV_UNITY_BUILD): a file there also sees every header that the
files before it included, so a file that uses a class it only has a forward declaration of still compiles,
until it is built alone (a build one source at a time, a new file that changes the order). This check
compiles every source file of src/ alone, and every header alone (a source that includes only it) unless a
source includes it on its first line, with the flags its library's build gives, syntax only. The standard library's common headers are precompiled
once and given to every file, which halves the time: a missing standard include is not caught here, a
missing include of the project's own headers or of a library's is.

Usage: check_compiles_alone.py <build folder with compile_commands.json> [--jobs N] [--only REGEX]
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

# Standard headers that most files include; precompiled once for all of them.
PRECOMPILED = [
    "algorithm", "array", "atomic", "bit", "cerrno", "chrono", "cmath", "condition_variable", "cstddef",
    "cstdint", "cstdio", "cstdlib", "cstring", "deque", "filesystem", "functional", "iterator", "map",
    "memory", "mutex", "new", "optional", "set", "span", "string", "string_view", "thread",
    "unordered_map", "utility", "vector",
]

UNITY_INCLUDE = re.compile(r'^#include "(.+\.(?:cpp|c))"', re.MULTILINE)
FIRST_INCLUDE = re.compile(r'^#include "(.+\.h)"')


def compile_flags(command):
    """The flags of a compile command that decide what a file means: defines, include folders, the language
    standard and the optimisation level (which sets __OPTIMIZE__, and a precompiled header must agree)."""
    words = shlex.split(command)
    kept = []
    i = 1
    while i < len(words):
        word = words[i]
        if word in ("-I", "-isystem", "-D", "-include"):
            kept += [word, words[i + 1]]
            i += 2
            continue
        if word.startswith(("-I", "-D", "-std=", "-O")) or word in ("-pthread",):
            kept.append(word)
        i += 1
    return kept


def sources_of(entry):
    """The project's own source files that a compile command stands for: a unity source's included files,
    or the file itself."""
    path = os.path.join(entry["directory"], entry["file"])
    if os.path.basename(path).startswith("unity_") and path.endswith((".cxx", ".c")):
        with open(path, encoding="utf-8") as unity:
            return UNITY_INCLUDE.findall(unity.read())
    return [path]


def run(compiler, flags, source, stdin_text=None):
    args = [compiler, "-fsyntax-only", "-w", "-x", "c++"] + flags + [source]
    done = subprocess.run(args, input=stdin_text, capture_output=True, text=True)
    return done.returncode, done.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--compiler", default=shutil.which("clang++") or "c++")
    parser.add_argument("--only", default="", help="check only the files whose path matches this expression")
    options = parser.parse_args()

    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    src = os.path.join(root, "src") + os.sep
    with open(os.path.join(options.build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)

    # Each source of src/ with its library's flags; the headers get the flags of all of them together (one
    # library's include folders are a subset of the whole program's).
    sources = {}
    for entry in entries:
        for path in sources_of(entry):
            path = os.path.normpath(path)
            if path.startswith(src) and path.endswith(".cpp"):
                sources[path] = compile_flags(entry["command"])
    if not sources:
        print("check_compiles_alone: no source of src/ in %s" % options.build, file=sys.stderr)
        return 1
    every = []
    for flags in sources.values():
        i = 0
        while i < len(flags):
            item = flags[i:i + 2] if flags[i] in ("-I", "-isystem", "-D", "-include") else flags[i:i + 1]
            if not any(every[j:j + len(item)] == item for j in range(len(every))):
                every += item
            i += len(item)
    # A source whose first line of code includes a header of the project compiles that header on its own
    # first (the precompiled standard headers aside): checking the source checks the header too.
    covered = set()
    for path in sources:
        with open(path, encoding="utf-8", errors="replace") as source:
            for line in source:
                stripped = line.strip()
                if not stripped or stripped.startswith("//"):
                    continue
                first = FIRST_INCLUDE.match(stripped)
                if first:
                    covered.add(os.path.normpath(os.path.join(src, first.group(1))))
                break
    headers = sorted(os.path.join(folder, name) for folder, _, names in os.walk(src) for name in names
                     if name.endswith(".h") and os.path.join(folder, name) not in covered)
    if options.only:
        wanted = re.compile(options.only)
        headers = [h for h in headers if wanted.search(h)]
        sources = {p: f for p, f in sources.items() if wanted.search(p)}

    with tempfile.TemporaryDirectory() as scratch:
        # One precompiled header for each set of flags that change what the standard headers mean (the language
        # standard, the optimisation level, defines, threads); a file whose flags differ from its header's
        # would be refused.
        clang = "clang" in os.path.basename(options.compiler)
        made = {}

        def precompiled(flags):
            meaning = tuple(w for w in flags if w.startswith(("-std=", "-O")) or w == "-pthread" or
                            (w.startswith("-D") and len(w) > 2))
            if not clang:
                return []
            if meaning not in made:
                pch = os.path.join(scratch, "std%d.pch" % len(made))
                text = "".join("#include <%s>\n" % name for name in PRECOMPILED)
                done = subprocess.run([options.compiler, "-x", "c++-header", "-w"] + list(meaning) + ["-", "-o", pch],
                                      input=text, capture_output=True, text=True)
                made[meaning] = ["-include-pch", pch] if done.returncode == 0 else []
            return made[meaning]

        for flags in list(sources.values()) + [every]:
            precompiled(flags)

        def check_source(path):
            return path, run(options.compiler, sources[path] + precompiled(sources[path]), path)

        def check_header(path):
            return path, run(options.compiler, every + precompiled(every) + ["-I", src], "-",
                             '#include "%s"\n' % os.path.relpath(path, src))

        failures = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
            jobs = [pool.submit(check_source, p) for p in sorted(sources)] + \
                   [pool.submit(check_header, h) for h in headers]
            for job in concurrent.futures.as_completed(jobs):
                path, (code, errors) = job.result()
                if code != 0:
                    failures.append((os.path.relpath(path, root), errors))

    for path, errors in sorted(failures):
        print("%s does not compile on its own:\n%s" % (path, errors))
    print("check_compiles_alone: %d of %d sources and headers of src/ compile on their own (%d more headers "
          "through the sources that include them first)" %
          (len(sources) + len(headers) - len(failures), len(sources) + len(headers), len(covered)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
