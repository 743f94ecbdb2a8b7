#!/usr/bin/env python3
"""Checks that the code's layers point one way and that no folder overflows.

The layers, lowest first:

    core -> engine -> library -> instrument -> editor -> app

A file may include (#include "folder/...") from its own layer and the layers
below it, never from one above; app/ may include from all of them. tests/,
bench/ and fuzz/ are not checked. Every folder of the source tree may hold at
most 40 C++ files (.cpp and .h together) directly; more calls for rooms.

Prints every offending include as file:line and every overfull folder, then a
summary line. Exit status 1 on any finding, 0 otherwise.
Usage: scripts/check-layers.py [repository root]
"""

import os
import re
import sys

LAYERS = ["core", "engine", "library", "instrument", "editor", "app"]
MAX_FILES_PER_FOLDER = 40
CPP_SUFFIXES = (".cpp", ".h")
# Folders that hold no source of ours.
SKIPPED_FOLDERS = {".git", ".cache", "resources"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"')


def allowed_targets(layer):
    return set(LAYERS[: LAYERS.index(layer) + 1])


def cpp_files(folder):
    return sorted(name for name in os.listdir(folder)
                  if name.endswith(CPP_SUFFIXES) and os.path.isfile(os.path.join(folder, name)))


def check_includes(root):
    """Returns the offending includes, the count of checked files and the
    include counts between layers."""
    offences = []
    checked = 0
    edges = {}
    for layer in LAYERS:
        allowed = allowed_targets(layer)
        base = os.path.join(root, layer)
        for folder, subfolders, _ in os.walk(base):
            subfolders.sort()
            for name in cpp_files(folder):
                path = os.path.join(folder, name)
                checked += 1
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, start=1):
                        match = INCLUDE.match(line)
                        if not match or match.group(1) not in LAYERS:
                            continue
                        target = match.group(1)
                        edges[(layer, target)] = edges.get((layer, target), 0) + 1
                        if target not in allowed:
                            offences.append((os.path.relpath(path, root), number, layer, target, line.strip()))
    return offences, checked, edges


def source_folders(root):
    for folder, subfolders, _ in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders
                               if d not in SKIPPED_FOLDERS and not d.startswith(".") and not d.startswith("build"))
        yield folder


def check_folder_sizes(root):
    """Returns (folder, count) for every folder with C++ files, fullest first."""
    sizes = []
    for folder in source_folders(root):
        count = len(cpp_files(folder))
        if count:
            sizes.append((os.path.relpath(folder, root), count))
    sizes.sort(key=lambda item: (-item[1], item[0]))
    return sizes


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    offences, checked, edges = check_includes(root)
    sizes = check_folder_sizes(root)
    overfull = [(folder, count) for folder, count in sizes if count > MAX_FILES_PER_FOLDER]

    print("Layers, lowest first: " + " -> ".join(LAYERS))
    print("Includes between layers (from -> to: count):")
    for layer in LAYERS:
        targets = [(target, edges[(layer, target)]) for target in LAYERS if (layer, target) in edges and target != layer]
        if targets:
            print("  %-10s -> %s" % (layer, ", ".join("%s: %d" % item for item in targets)))
        else:
            print("  %-10s -> (nothing below)" % layer)

    if offences:
        print()
        print("Includes that point up a layer:")
        for path, number, layer, target, line in offences:
            print("  %s:%d: %s may not include from %s: %s" % (path, number, layer, target, line))

    print()
    print("Fullest folders (C++ files directly inside, at most %d):" % MAX_FILES_PER_FOLDER)
    for folder, count in sizes[:8]:
        mark = "  <- too many" if count > MAX_FILES_PER_FOLDER else ""
        print("  %3d  %s%s" % (count, folder, mark))
    if len(overfull) > 8:
        for folder, count in overfull[8:]:
            print("  %3d  %s  <- too many" % (count, folder))

    print()
    if offences or overfull:
        print("FAILED: %d include(s) point up a layer, %d folder(s) hold more than %d C++ files "
              "(%d files checked)." % (len(offences), len(overfull), MAX_FILES_PER_FOLDER, checked))
        return 1
    print("OK: %d files checked, every include points down or sideways, no folder holds more than %d C++ files."
          % (checked, MAX_FILES_PER_FOLDER))
    return 0


if __name__ == "__main__":
    sys.exit(main())
