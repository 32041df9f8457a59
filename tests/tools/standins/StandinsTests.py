#!/usr/bin/env python3
"""tools/standins on small trees made here, one per case: each case names its files, whether the
check passes and what its report (or the list) must say.

    python3 tests/tools/standins/StandinsTests.py [path of tools/standins]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOL = os.path.abspath(os.path.join(HERE, "..", "..", "..", "tools", "standins"))

# Every tree has these: two built targets and a README whose table announces one more.
CMAKE = "qv_subsystem(qv_fleet\n  FOLDERS Source/Engine)\nqv_subsystem(qv_sound\n  FOLDERS Source/Sound)\n"
README = (
    "# Tree\n\n"
    "| # | Subsystem | Folders | CMake targets | CTest label |\n"
    "|---|---|---|---|---|\n"
    "| 1 | Fleet | `Source/Engine` | `qv_fleet` | `fleet` |\n"
    "| 2 | Effects | `Source/Fx` | `qv_fx` (not built yet) | |\n"
)


class Tree:
    """A repository made for one case in a folder of its own, removed afterwards."""

    def __init__(self, files):
        self.root = tempfile.mkdtemp(prefix="standins-")
        tree = {"CMakeLists.txt": CMAKE, "README.md": README}
        tree.update(files)
        for path, text in tree.items():
            full = os.path.join(self.root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)

    def run(self, *args):
        done = subprocess.run([sys.executable, TOOL, "--root", self.root, *args], capture_output=True, text=True,
                              timeout=60)
        return done.returncode, done.stdout + done.stderr

    def close(self):
        shutil.rmtree(self.root)


# (case, files, whether --check passes, texts its report must hold)
CHECK_CASES = [
    ("an unmarked recording function is named with its file and line",
     {"Source/Engine/Hold.cpp": '#include "Source/Engine/StandIn.h"\n\n'
                                'void Hold::launch() { StandIn::record("Hold::launch"); }\n'},
     False, ["Source/Engine/Hold.cpp:3: Hold::launch reports to StandIn"]),
    ("a marked recording function passes",
     {"Source/Engine/Hold.cpp": "// stand-in: qv_fleet\n"
                                'void Hold::launch() { StandIn::record("Hold::launch"); }\n'},
     True, ["1 stand-ins"]),
    ("answer and succeeds are reports too",
     {"Source/Engine/Hold.cpp": 'bool Hold::save() { return StandIn::succeeds("Hold::save"); }\n'
                                'bool Hold::open() { return StandIn::answer("Hold::open", false); }\n'},
     False, ["Hold.cpp:1: Hold::save reports", "Hold.cpp:2: Hold::open reports"]),
    ("a class's marker covers its members, inline and defined elsewhere",
     {"Source/Engine/Cloak.h": "// stand-in: qv_fleet\nclass Cloak {\npublic:\n"
                               '    void update() { StandIn::record("Cloak::update"); }\n    void apply();\n};\n',
      "Source/Engine/Cloak.cpp": 'void Cloak::apply() { StandIn::record("Cloak::apply"); }\n'},
     True, ["1 stand-ins"]),
    ("a class in a namespace covers members defined with the namespace in their name",
     {"Source/Engine/Screen.h": "namespace UI {\n// stand-in: qv_fleet\nclass Screen {\npublic:\n    void show();\n};\n"
                                "}  // namespace UI\n",
      "Source/Engine/Screen.cpp": 'void UI::Screen::show() { StandIn::record("UI::Screen::show"); }\n'},
     True, ["1 stand-ins"]),
    ("a declaration's marker covers its definition",
     {"Source/Engine/Pings.h": "// stand-in: qv_fleet\nbool pingStartup();\n",
      "Source/Engine/Pings.cpp": 'bool pingStartup() { return StandIn::succeeds("pingStartup"); }\n'},
     True, ["1 stand-ins"]),
    ("a marker on one member covers no other member of the same name",
     {"Source/Engine/Both.cpp": "// stand-in: qv_fleet\n"
                                'void Hold::update() { StandIn::record("Hold::update"); }\n'
                                'void Dock::update() { StandIn::record("Dock::update"); }\n'},
     False, ["Both.cpp:3: Dock::update reports"]),
    ("a constructor with braced member initialisers and a reporting lambda is one definition",
     {"Source/Engine/Bay.cpp": "Bay::Bay(int n) : m_n{n}, m_list() {\n"
                               '    auto report = [] { StandIn::record("Bay"); };\n    report();\n}\n'},
     False, ["Bay.cpp:2: Bay::Bay reports"]),
    ("a marker at the end of the definition's first line",
     {"Source/Engine/Hold.cpp": 'void Hold::launch() { StandIn::record("Hold::launch"); }  // stand-in: qv_fleet\n'},
     True, ["1 stand-ins"]),
    ("a target that no CMakeLists.txt makes and the README does not announce",
     {"Source/Engine/Hold.cpp": "// stand-in: qv_nowhere\nvoid Hold::launch() {}\n"},
     False, ["Hold.cpp:1: marker names 'qv_nowhere'"]),
    ("a target the README announces is known",
     {"Source/Fx/Fx.cpp": '// stand-in: qv_fx\nvoid Fx::precache() { StandIn::record("Fx::precache"); }\n'},
     True, ["1 stand-ins"]),
    ("an unmarked saveable stand-in",
     {"Source/Engine/Paths.h": "class PathList : public SaveableStandIn {\npublic:\n"
                               '    PathList() : SaveableStandIn("PathList", true) {}\n};\n'},
     False, ["Paths.h:1: PathList is a SaveableStandIn"]),
    ("a definition its comment calls a stand-in",
     {"Source/Engine/Squad.h": "class Squad {\npublic:\n    // Whether passive actions are allowed (stand-in: always).\n"
                               "    bool allowPassive() const { return true; }\n};\n"},
     False, ["Squad.h:4: Squad::allowPassive is called a stand-in (line 3)"]),
    ("a comment a blank line away describes something else",
     {"Source/Engine/Squad.h": "// The stand-ins of the squadron come later.\n\nclass Squad {};\n"},
     True, ["0 stand-ins"]),
    ("a malformed marker",
     {"Source/Engine/Hold.cpp": "// stand-in: the fleet issue\nvoid Hold::launch() {}\n"},
     False, ["Hold.cpp:1: malformed marker"]),
    ("a marker inside a function body",
     {"Source/Engine/Hold.cpp": "void Hold::launch()\n{\n    // stand-in: qv_fleet\n"
                                '    StandIn::record("Hold::launch");\n}\n'},
     False, ["Hold.cpp:3: marker inside a function body"]),
    ("a marker above nothing",
     {"Source/Engine/Hold.h": "class Hold {\n    // stand-in: qv_fleet\n};\n"},
     False, ["Hold.h:2: marker stands above no definition"]),
    ("a member marked inside a marked class",
     {"Source/Engine/Cloak.h": "// stand-in: qv_fleet\nclass Cloak {\n    // stand-in: qv_fleet\n    void update();\n};\n"},
     False, ["Cloak.h:3: Cloak::update lies in the marked class Cloak"]),
    ("one stand-in marked at its declaration and its definition",
     {"Source/Engine/Hold.h": "class Hold {\n    // stand-in: qv_fleet\n    void launch();\n};\n",
      "Source/Engine/Hold.cpp": '// stand-in: qv_fleet\nvoid Hold::launch() { StandIn::record("Hold::launch"); }\n'},
     False, ["Hold::launch is marked here and at"]),
    ("a built function that reports for the tests says so",
     {"Source/Engine/Physics.cpp": "// stand-in: none\n"
                                   'void Physics::solve() { StandIn::record("Physics::solve"); step(); }\n'},
     True, ["0 stand-ins"]),
    ("\"none\" on a function that reports nothing",
     {"Source/Engine/Physics.cpp": "// stand-in: none\nvoid Physics::solve() { step(); }\n"},
     False, ["Physics::solve is marked \"none\" but reports nothing"]),
    ("\"none\" on a class",
     {"Source/Engine/Physics.h": "// stand-in: none\nclass Physics {};\n"},
     False, ["\"// stand-in: none\" marks a built function"]),
    ("the recorder's own entry points are not stand-ins",
     {"Source/Engine/StandIn.h": "namespace StandIn {\n"
                                 "inline void record(const char* call) { if (sink) sink(call); }\n"
                                 "inline bool succeeds(const char* call) { record(call); return true; }\n}\n"},
     True, ["0 stand-ins"]),
    ("another library's recorder of the same name is not the stand-ins'",
     {"Source/Engine/Steam.cpp": 'void SteamStandIn::record() { Backend::StandIn::record("x"); }\n'},
     True, ["0 stand-ins"]),
]


class CheckTest(unittest.TestCase):
    def test_cases(self):
        for name, files, passes, texts in CHECK_CASES:
            with self.subTest(name):
                tree = Tree(files)
                try:
                    status, report = tree.run("--check")
                finally:
                    tree.close()
                self.assertEqual(status == 0, passes, "%s\n%s" % (name, report))
                # A check that failed on its own (a crash) must not pass for one that found
                # something: a failure closes with the count of findings.
                self.assertNotIn("Traceback", report, name)
                if not passes:
                    self.assertEqual(status, 1, report)
                    self.assertIn("finding(s)", report, name)
                for text in texts:
                    self.assertIn(text, report, name)


class ListTest(unittest.TestCase):
    FILES = {
        "Source/Engine/Hold.cpp": "// stand-in: qv_fleet\n"
                                  'void Hold::launch() { StandIn::record("Hold::launch"); }\n\n'
                                  "// stand-in: qv_fleet\n"
                                  'void Hold::dock() { StandIn::record("Hold::dock"); }\n',
        "Source/Engine/Cloak.h": "// stand-in: qv_fleet\nclass Cloak {};\n",
        "Source/Fx/Fx.cpp": "// stand-in: qv_fx\nvoid Fx::precache() {}\n",
        "Source/Sound/Sound.cpp": "// stand-in: qv_sound\nvoid Sound::play() {}\n",
    }

    def setUp(self):
        self.tree = Tree(self.FILES)

    def tearDown(self):
        self.tree.close()

    def test_each_stand_in_with_its_file_and_line_per_target(self):
        status, out = self.tree.run()
        self.assertEqual(status, 0, out)
        lines = [line.split() for line in out.splitlines()]
        self.assertIn(["Hold::launch", "Source/Engine/Hold.cpp:2"], lines)
        self.assertIn(["Hold::dock", "Source/Engine/Hold.cpp:5"], lines)
        self.assertIn(["Cloak", "(class)", "Source/Engine/Cloak.h:2"], lines)
        self.assertIn(["Fx::precache", "Source/Fx/Fx.cpp:2"], lines)
        self.assertIn("qv_fleet (built target): 3", out)
        self.assertIn("qv_fx (announced in the README, not built yet): 1", out)
        self.assertIn("qv_sound (built target): 1", out)

    def test_the_summary_counts_in_the_order_of_the_readme_then_by_name(self):
        status, out = self.tree.run("--summary")
        self.assertEqual(status, 0, out)
        counts = [line.split() for line in out.splitlines()[1:]]
        self.assertEqual(counts, [["qv_fleet", "3"],
                                  ["qv_fx", "1", "(announced", "in", "the", "README,", "not", "built", "yet)"],
                                  ["qv_sound", "1"]])
        self.assertTrue(out.startswith("Stand-ins per target (5 in all):"), out)


if __name__ == "__main__":
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        TOOL = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
