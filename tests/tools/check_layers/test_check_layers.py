"""Tests of tools/check_layers.py on small trees made in a temporary folder."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools")
sys.path.insert(0, TOOLS)

import check_layers  # noqa: E402


def library(root, name, sources, links=(), interface_links=(), kind="STATIC_LIBRARY", folder=None):
    folder = folder or os.path.dirname(sources[0])
    return {"name": name, "type": kind, "dir": os.path.join(root, folder),
            "sources": [os.path.join(root, s) for s in sources], "links": list(links),
            "interfaceLinks": list(interface_links)}


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def write(self, files):
        for path, text in files.items():
            full = os.path.join(self.root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as handle:
                handle.write(text)

    def base_tree(self):
        """Library low in low/, high in high/ depending on low; each with a header and a source."""
        self.write({
            "low/Low.h": "#pragma once\n",
            "low/Low.cpp": '#include "low/Low.h"\n#include "low/internal/Detail.h"\n',
            "low/internal/Detail.h": "#pragma once\n",
            "high/High.h": '#pragma once\n#include "low/Low.h"\n',
            "high/High.cpp": '#include "high/High.h"\n#include <vector>\n',
            "tests/high/Helper.h": '#pragma once\n#include "high/High.h"\n',
            "tests/high/HighTest.cpp": '#include "Helper.h"\n#include "high/High.h"\n',
        })
        return [
            library(self.root, "low", ["low/Low.cpp"]),
            library(self.root, "high", ["high/High.cpp"], links=["low", "Threads::Threads"]),
            {"name": "tests_high", "type": "EXECUTABLE", "dir": os.path.join(self.root, "tests/high"),
             "sources": [os.path.join(self.root, "tests/high/HighTest.cpp")], "links": ["high"],
             "interfaceLinks": []},
        ]

    def test_faults_of_each_kind(self):
        cases = [
            ("a sound tree", lambda m: m, []),
            ("an upward include",
             lambda m: self.plant("low/Low.cpp", '#include "high/High.h"\n', m),
             ["low/Low.cpp: includes high/High.h of high, which low does not depend on"]),
            ("a test including a library it does not link",
             lambda m: self.plant("tests/high/HighTest.cpp", '#include "low/Low.h"\n', m),
             ["tests/high/HighTest.cpp: includes low/Low.h of low, which tests_high does not depend on"]),
            ("two libraries in one folder",
             lambda m: m + [self.add_source("low/Other.cpp", library(self.root, "other", ["low/Other.cpp"]))],
             ["folder low holds the sources of two libraries: low, other"]),
            ("a library over two folders",
             lambda m: [self.add_source("side/Side.cpp", dict(m[0], sources=m[0]["sources"] + [
                 os.path.join(self.root, "side/Side.cpp")]))] + m[1:],
             ["library low has sources in several folders: low, side"]),
            ("a cycle", lambda m: [dict(m[0], links=["high"])] + m[1:], ["cycle in the target graph: high -> low -> high"]),
            ("a header no library owns", lambda m: self.plant("loose/Loose.h", "#pragma once\n", m),
             ["loose/Loose.h: header in a folder that no library owns"]),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                self.folder.cleanup()
                self.folder = tempfile.TemporaryDirectory()
                self.root = self.folder.name
                manifest = change(self.base_tree())
                self.assertEqual(check_layers.check(manifest, self.root), expected)

    def test_private_link_of_a_static_library_counts_as_a_dependency(self):
        manifest = self.base_tree()
        manifest[1] = dict(manifest[1], links=[], interfaceLinks=["$<LINK_ONLY:low>"])
        self.assertEqual(check_layers.check(manifest, self.root), [])

    def test_command_line_exit_codes(self):
        manifest = self.base_tree()
        path = os.path.join(self.root, "targets.json")
        script = os.path.join(TOOLS, "check_layers.py")
        for name, text, code in [("sound", None, 0), ("upward include", '#include "high/High.h"\n', 1)]:
            with self.subTest(name):
                if text:
                    self.plant("low/Low.cpp", text, manifest)
                with open(path, "w", encoding="utf-8") as handle:
                    json.dump(manifest, handle)
                run = subprocess.run([sys.executable, script, "--manifest", path, "--root", self.root],
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, code, run.stdout + run.stderr)
        readme = os.path.join(self.root, "README.md")
        with open(os.path.join(self.root, "low/Low.cpp"), "w", encoding="utf-8") as handle:
            handle.write('#include "low/Low.h"\n')
        table = "\n".join(check_layers.library_table(manifest, self.root))
        self.assertIn("| `high/` | `high` | `low` |", table)
        for name, text, code in [("README with the table", "# Layout\n\n" + table + "\n", 0),
                                 ("README without it", "# Layout\n", 1)]:
            with self.subTest(name):
                self.write({"README.md": text})
                run = subprocess.run([sys.executable, script, "--manifest", path, "--root", self.root, "--readme",
                                      readme], capture_output=True, text=True)
                self.assertEqual(run.returncode, code, run.stdout + run.stderr)
        run = subprocess.run([sys.executable, script, "--manifest", os.path.join(self.root, "missing.json")],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 2)
        self.assertIn("cannot read", run.stderr)

    def plant(self, path, text, manifest):
        full = os.path.join(self.root, path)
        existing = ""
        if os.path.exists(full):
            with open(full, encoding="utf-8") as handle:
                existing = handle.read()
        self.write({path: existing + text})
        return manifest

    def add_source(self, path, target):
        self.write({path: "int x;\n"})
        return target


if __name__ == "__main__":
    unittest.main()
