#!/usr/bin/python3
"""Fails when an include points up a layer: runtime <- physics <- tavik <- script; olvana and harlo on
runtime only; app may include all. The physics layer uses only the runtime's header-only base
(runtime/Delegate.h, Errors.h, Log.h); a layer's detail/ folder (physics/detail/, com/olvana/detail/) is
private to that layer; no public physics header includes the solver's headers; no header of the
engine or the game includes a document parser (pugixml, nlohmann-json, or the runtime's Xml.h and
Json.h that wrap them). Checks src/ and the layer folders of tests/.
Run by CTest (test "layering"). Usage: tools/check_layers.py [REPO_ROOT]"""
import os
import re
import sys

# Layer of an include path (by its first folders) and of a source folder.
LAYERS = {"runtime": "runtime", "physics": "physics", "tavik": "tavik", "script": "script",
          "com/olvana": "olvana", "Harlo": "harlo", "app": "app",
          "harlo": "harlo"}  # the shell's tests live in tests/harlo
ALLOWED = {
    "runtime": {"runtime"},
    "physics": {"physics", "runtime"},
    "tavik": {"tavik", "physics", "runtime"},
    "script": {"script", "tavik", "physics", "runtime"},
    "olvana": {"olvana", "runtime"},
    "harlo": {"harlo", "runtime"},
    "app": set(LAYERS.values()),
}
RUNTIME_BASE = {"runtime/Delegate.h", "runtime/Errors.h", "runtime/Log.h"}
PARSERS = {"pugixml.hpp", "nlohmann/json.hpp", "runtime/Xml.h", "runtime/Json.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".c")


def layer_of_path(path):
    for prefix, layer in LAYERS.items():
        if path == prefix or path.startswith(prefix + "/"):
            return layer
    return None


def check_file(path, rel, layer, problems):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            where = f"{rel}:{number}: {layer} includes {target}"
            if layer == "physics" and rel.startswith("src/physics/") and rel.endswith(".h") \
                    and "/detail/" not in rel and target.startswith("chipmunk/"):
                problems.append(f"{where} (a public physics header keeps the solver's headers out)")
            if layer in ("tavik", "script") and rel.startswith("src/") and rel.endswith(".h") and target in PARSERS:
                problems.append(f"{where} (a header of the engine or the game keeps the parsers out: include them in the source)")
            used = layer_of_path(target)
            if used is None:
                continue
            if used not in ALLOWED[layer]:
                problems.append(f"{where} (points up a layer)")
            elif layer == "physics" and used == "runtime" and target not in RUNTIME_BASE:
                problems.append(f"{where} (physics uses only the runtime's base: {', '.join(sorted(RUNTIME_BASE))})")
            elif "/detail/" in target and used != layer:
                problems.append(f"{where} ({target.rsplit('/detail/', 1)[0]}/detail is private to the {used} layer)")


def walk(root, top, problems):
    base = os.path.join(root, top)
    if not os.path.isdir(base):
        return 0
    count = 0
    for folder, _, files in os.walk(base):
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            inside = os.path.relpath(path, base).replace(os.sep, "/")
            layer = layer_of_path(inside)
            if layer is None:
                if top == "src" and "/" not in inside:
                    layer = "app"  # the shell's entry at the top of src/ (MainBuild)
                else:
                    continue  # tests/tools and other helpers belong to no layer
            check_file(path, rel, layer, problems)
            count += 1
    return count


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems = []
    count = walk(root, "src", problems) + walk(root, "tests", problems)
    if count == 0:
        print(f"no sources found under {root}", file=sys.stderr)
        return 1
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"{len(problems)} include(s) break the layering", file=sys.stderr)
        return 1
    print(f"layering holds over {count} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
