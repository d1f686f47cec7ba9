#!/usr/bin/env python3
"""Checks that the folder tree shows the library graph.

Reads the target manifest that CMake writes at configure time (build/<preset>/targets.json) and fails when
- the graph of declared link libraries has a cycle,
- a library's sources span folders (a folder's internal/ belongs to the folder),
- a folder holds the sources of two libraries,
- a header lies in a folder that no library owns (test folders excepted),
- a file includes a header of a library that its target does not declare as a dependency.

Usage: check_layers.py --manifest build/release/targets.json [--root .] [--table | --readme README.md]
Prints one line per fault and exits with 1 when there is any. --table prints instead the README's table of each
game folder's library and the game libraries it depends on; --readme also fails when that file lacks the table.
"""

import argparse
import json
import os
import re
import sys

LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY", "INTERFACE_LIBRARY", "MODULE_LIBRARY"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
# Folders whose files are not game or platform code: test-local helpers, generated and build output.
UNOWNED_OK = ("tests/", "bench/")
SKIPPED = ("build/", ".git/")


def owner_folder(relative_dir):
    """The folder a file counts to: its own, or the parent of an internal/ folder."""
    parts = relative_dir.split("/")
    while parts and parts[-1] == "internal":
        parts.pop()
    return "/".join(parts)


def link_names(items, known):
    names = []
    for item in items:
        for name in re.findall(r"[A-Za-z0-9_:.+-]+", item.replace("$<LINK_ONLY:", " ").replace(">", " ")):
            if name in known and name not in names:
                names.append(name)
    return names


class Tree:
    def __init__(self, manifest, root):
        self.root = os.path.realpath(root)
        self.targets = {t["name"]: t for t in manifest if t["type"] != "UTILITY"}
        known = set(self.targets)
        self.deps = {}
        self.sources = {}
        for name, target in self.targets.items():
            self.deps[name] = link_names(target["links"] + target["interfaceLinks"], known) if name in known else []
            self.deps[name] = [d for d in self.deps[name] if d != name]
            files = []
            for source in target["sources"]:
                path = source if os.path.isabs(source) else os.path.join(target["dir"], source)
                relative = self.relative(path)
                if relative is not None:
                    files.append(relative)
            self.sources[name] = files

    def relative(self, path):
        path = os.path.realpath(path)
        if not path.startswith(self.root + os.sep):
            return None
        relative = os.path.relpath(path, self.root).replace(os.sep, "/")
        return None if relative.startswith(SKIPPED) else relative

    def libraries(self):
        return [n for n, t in self.targets.items() if t["type"] in LIBRARY_TYPES and n != "zarnok_options"]

    def library_folders(self, name):
        folders = sorted({owner_folder(os.path.dirname(f)) for f in self.sources[name]})
        if not folders:
            own = self.relative(self.targets[name]["dir"])
            folders = [own if own is not None else ""]
        return folders


def find_cycle(deps):
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for dep in deps.get(node, []):
            if state.get(dep) == 1:
                return stack[stack.index(dep):] + [dep]
            if dep not in state:
                found = visit(dep)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(deps):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def walk_files(root):
    for dirpath, dirnames, filenames in os.walk(root):
        relative_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
        relative_dir = "" if relative_dir == "." else relative_dir
        dirnames[:] = sorted(d for d in dirnames if not (f"{relative_dir}/{d}/" if relative_dir else f"{d}/").startswith(SKIPPED))
        for filename in sorted(filenames):
            if filename.endswith(SOURCE_SUFFIXES):
                yield f"{relative_dir}/{filename}" if relative_dir else filename


def check(manifest, root):
    tree = Tree(manifest, root)
    faults = []

    cycle = find_cycle(tree.deps)
    if cycle:
        faults.append("cycle in the target graph: " + " -> ".join(cycle))

    folder_owner = {}
    for name in sorted(tree.libraries()):
        folders = tree.library_folders(name)
        if len(folders) > 1:
            faults.append(f"library {name} has sources in several folders: {', '.join(folders)}")
        for folder in folders:
            if folder in folder_owner:
                faults.append(f"folder {folder or '.'} holds the sources of two libraries: {folder_owner[folder]}, {name}")
            else:
                folder_owner[folder] = name

    file_targets = {}
    for name, files in tree.sources.items():
        for relative in files:
            file_targets.setdefault(relative, []).append(name)

    all_files = list(walk_files(tree.root))
    for relative in all_files:
        folder = owner_folder(os.path.dirname(relative))
        if folder in folder_owner:
            # Listed sources count to the targets that list them; other files to the folder's library.
            file_targets.setdefault(relative, [folder_owner[folder]])
        elif relative.endswith((".h", ".hpp")) and not relative.startswith(UNOWNED_OK):
            faults.append(f"{relative}: header in a folder that no library owns")

    for relative in all_files:
        includers = file_targets.get(relative)
        if not includers:
            continue
        with open(os.path.join(tree.root, relative), encoding="utf-8", errors="replace") as handle:
            text = handle.read()
        for included in INCLUDE.findall(text):
            target_path = included if os.path.exists(os.path.join(tree.root, included)) else os.path.normpath(
                os.path.join(os.path.dirname(relative), included)).replace(os.sep, "/")
            owner = folder_owner.get(owner_folder(os.path.dirname(target_path)))
            if owner is None:
                continue
            for includer in includers:
                if owner != includer and owner not in tree.deps.get(includer, []):
                    faults.append(f"{relative}: includes {included} of {owner}, which {includer} does not depend on")
    return faults


def library_table(manifest, root):
    """Markdown rows: folder, library, the game libraries it declares (platform and test targets left out)."""
    tree = Tree(manifest, root)
    rows = ["| folder | library | uses |", "|---|---|---|"]
    for name in sorted(tree.libraries(), key=lambda n: tree.library_folders(n)[0]):
        folder = tree.library_folders(name)[0]
        if folder.startswith(("platform/", "tests/")):
            continue
        uses = sorted(d for d in tree.deps[name] if d in tree.targets and not d.startswith("platform_")
                      and tree.targets[d]["type"] in LIBRARY_TYPES and d != "zarnok_options")
        platform = sorted(d[len("platform_"):] for d in tree.deps[name] if d.startswith("platform_"))
        text = ", ".join(f"`{d}`" for d in uses) or "nothing of the game"
        if platform:
            text += "; platform " + ", ".join(platform)
        rows.append(f"| `{folder}/` | `{name}` | {text} |")
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", required=True, help="targets.json that CMake wrote in the build folder")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--table", action="store_true", help="print the README's table of libraries instead")
    parser.add_argument("--readme", help="also check that this file holds the table of libraries")
    args = parser.parse_args()
    try:
        with open(args.manifest, encoding="utf-8") as handle:
            manifest = json.load(handle)
    except (OSError, ValueError) as error:
        print(f"check_layers: cannot read {args.manifest}: {error}", file=sys.stderr)
        return 2
    if args.table:
        print("\n".join(library_table(manifest, args.root)))
        return 0
    faults = check(manifest, args.root)
    if args.readme:
        with open(args.readme, encoding="utf-8") as handle:
            if "\n".join(library_table(manifest, args.root)) not in handle.read():
                faults.append(f"{args.readme}: the table of libraries differs from this build's (see --table)")
    for fault in faults:
        print(fault)
    if faults:
        print(f"check_layers: {len(faults)} faults", file=sys.stderr)
        return 1
    print(f"check_layers: {len(manifest)} targets, no faults")
    return 0


if __name__ == "__main__":
    sys.exit(main())
