"""The dependency checker on small trees of its own: what it lets through and what it stops."""
import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

CHECKER = Path(__file__).with_name("check_dependencies.py")

ARCHITECTURE = textwrap.dedent("""\
    # Architecture

    ## Pieces

    | piece | folder | kind | holds | does not hold |
    |---|---|---|---|---|
    | `low` | `low` | platform | the bottom | |
    | `widgets` | `widgets` | platform | windows | |
    | `high` | `high` | product | the program | |
    | `rules` | target `high_rules` | product | plain rules | |
    | `support` | `support` | test support | test helpers | |

    ## Allowed dependencies

    | uses → | low | widgets | rules | Qt |
    |---|---|---|---|---|
    | `low` | | | | |
    | `widgets` | ● | | | ● |
    | `high` | ● | ● | ● | ● |
    | `rules` | ● | | | |
    | `support` | ● | | | |
    """)

BASE_FILES = {
    "low/include/low/Low.h": "#pragma once\n#include <string>\n",
    "low/src/Low.cpp": '#include "low/Low.h"\n#include "Local.h"\n',
    "low/src/Local.h": "#pragma once\n",
    "widgets/include/widgets/Window.h": '#pragma once\n#include "low/Low.h"\n#include <QWidget>\n',
    "high/src/main.cpp": '#include "widgets/Window.h"\n#include "low/Low.h"\n',
    "high/src/Rules.cpp": '#include "low/Low.h"\n',
    "high/tests/MainTest.cpp": '#include "support/Sandbox.h"\n#include "low/Low.h"\n',
    "support/include/support/Sandbox.h": "#pragma once\n",
}


def base_targets(root):
    return [
        ("target", "low", f"SHARED_LIBRARY\t{root}/low"),
        ("SOURCES", "low", "src/Low.cpp"),
        ("INTERFACE_INCLUDE_DIRECTORIES", "low", f"{root}/low/include"),
        ("target", "widgets", f"SHARED_LIBRARY\t{root}/widgets"),
        ("INTERFACE_INCLUDE_DIRECTORIES", "widgets", f"{root}/widgets/include"),
        ("LINK_LIBRARIES", "widgets", "low"),
        ("INTERFACE_LINK_LIBRARIES", "widgets", "low"),
        ("LINK_LIBRARIES", "widgets", "Qt6::Widgets"),
        ("target", "high_rules", f"STATIC_LIBRARY\t{root}/high"),
        ("SOURCES", "high_rules", "src/Rules.cpp"),
        ("LINK_LIBRARIES", "high_rules", "low"),
        ("INTERFACE_LINK_LIBRARIES", "high_rules", "$<LINK_ONLY:low>"),
        ("target", "high", f"EXECUTABLE\t{root}/high"),
        ("SOURCES", "high", "src/main.cpp"),
        ("LINK_LIBRARIES", "high", "widgets::@(0x1234)"),
        ("LINK_LIBRARIES", "high", "high_rules"),
        ("target", "high_test", f"EXECUTABLE\t{root}/high"),
        ("SOURCES", "high_test", "tests/MainTest.cpp"),
        ("LINK_LIBRARIES", "high_test", "support"),
        ("target", "support", f"STATIC_LIBRARY\t{root}/support"),
        ("INTERFACE_INCLUDE_DIRECTORIES", "support", f"{root}/support/include"),
    ]


class CheckerTest(unittest.TestCase):
    def run_checker(self, files=None, targets=None):
        """(exit code, output) for the base tree with `files` added or replaced and `targets`
        rows appended (each a function of the tree's root)."""
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "ARCHITECTURE.md").write_text(ARCHITECTURE)
            for name, text in {**BASE_FILES, **(files or {})}.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text)
            rows = base_targets(root) + [row(root) for row in (targets or [])]
            tsv = root / "deps.tsv"
            tsv.write_text("".join("\t".join(row) + "\n" for row in rows))
            run = subprocess.run([sys.executable, str(CHECKER), str(root), str(tsv)],
                                 capture_output=True, text=True)
            return run.returncode, run.stdout

    def assertStopped(self, expected, **tree):
        code, output = self.run_checker(**tree)
        self.assertEqual(code, 1, output)
        self.assertIn(expected, output)

    def test_a_tree_inside_the_matrix_passes(self):
        code, output = self.run_checker()
        self.assertEqual(code, 0, output)

    def test_includes_outside_the_matrix_are_stopped(self):
        cases = [
            ("upward", "low/src/Up.cpp", '#include "widgets/Window.h"\n',
             'low/src/Up.cpp:1: #include "widgets/Window.h": low may not use widgets'),
            ("sideways to a piece without a column", "widgets/src/W.cpp",
             '#include "support/Sandbox.h"\n', "widgets may not use support"),
            ("climbing out", "high/src/Climb.cpp", '#include "../../low/src/Local.h"\n',
             "climbs out of its folder"),
            ("a target-defined piece", "high/src/Rules.cpp", '#include "widgets/Window.h"\n',
             None),
        ]
        for label, name, text, expected in cases:
            with self.subTest(label):
                if expected is None:
                    # Rules.cpp sits in high's folder: its includes are high's; its links are
                    # the rules' (see the link tests).
                    code, output = self.run_checker(files={name: text})
                    self.assertEqual(code, 0, output)
                else:
                    self.assertStopped(expected, files={name: text})

    def test_links_outside_the_matrix_are_stopped(self):
        cases = [
            ("upward", lambda r: ("LINK_LIBRARIES", "low", "widgets"),
             "target low (low) links widgets (widgets)"),
            ("the rules through a windowed library",
             lambda r: ("LINK_LIBRARIES", "high_rules", "widgets"),
             "target high_rules (rules) links widgets (widgets)"),
            ("another piece's include folder",
             lambda r: ("INCLUDE_DIRECTORIES", "low", f"{r}/widgets/include"),
             f"INCLUDE_DIRECTORIES"),
        ]
        for label, row, expected in cases:
            with self.subTest(label):
                self.assertStopped(expected, targets=[row])

    def test_qt_is_followed_through_every_link(self):
        # `low` may not have Qt; it gets it only through a library of its own folder.
        self.assertStopped("target low (low) brings in Qt", targets=[
            lambda r: ("target", "low_extra", f"STATIC_LIBRARY\t{r}/low"),
            lambda r: ("LINK_LIBRARIES", "low_extra", "Qt6::Gui"),
            lambda r: ("LINK_LIBRARIES", "low", "low_extra"),
        ])

    def test_public_link_needs_a_public_header_that_uses_it(self):
        public_sys = lambda r: ("INTERFACE_LINK_LIBRARIES", "support", "low")
        self.assertStopped("target support passes low on (PUBLIC)", targets=[public_sys])
        code, output = self.run_checker(
            files={"support/include/support/Sandbox.h": '#pragma once\n#include "low/Low.h"\n'},
            targets=[public_sys])
        self.assertEqual(code, 0, output)

    def test_tests_may_use_test_support_and_what_their_uses_use(self):
        code, output = self.run_checker(files={
            "high/tests/Deep.cpp": '#include "support/Sandbox.h"\n#include "low/Low.h"\n'})
        self.assertEqual(code, 0, output)
        self.assertStopped("low tests may not use high", files={
            "high/include/high/Api.h": "#pragma once\n",
            "low/tests/LowTest.cpp": '#include "high/Api.h"\n'})

    def test_a_file_outside_every_piece_is_stopped(self):
        self.assertStopped("stray/Stray.cpp: in no piece", files={"stray/Stray.cpp": ""})


if __name__ == "__main__":
    unittest.main()
