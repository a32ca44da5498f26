#!/usr/bin/env python3
"""The include check against small trees that break, or keep, each rule."""
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_includes  # noqa: E402

# Every tree has these; each case adds one file and says whether the check must refuse it.
BASE_TREE = {
    "app/App.hpp": "#pragma once\n",
    "base/Thread.hpp": "#pragma once\n#include <QThread>\n",
    "cores/account/AccountGui.hpp": "#pragma once\n",
    "tools/Utils.hpp": "#pragma once\n",
    "tools/Utils.cpp": '#include "Utils.hpp"\n#include <QColor>\n',
    "tools/Announcer.hpp": "#pragma once\n",
    "tools/Announcer.cpp": '#include "Announcer.hpp"\n#include <QQuickItem>\n',
    "tools/Picture.hpp": "#pragma once\n#include <QtQuick/QQuickImageProvider>\n",
    "tools/providers/AvatarProvider.hpp": "#pragma once\n",
    "models/core/CoreModel.hpp": '#pragma once\n#include "Thread.hpp"\n',
}

CASES = [
    # name, file, text, refused
    ("base includes itself", "base/Proxy.cpp", '#include "Thread.hpp"\n', False),
    ("base includes Qt and the system", "base/Paths.cpp",
     "#include <QDir>\n#include <QtCore/QFile>\n#include <memory>\n#include <unistd.h>\n#include <sys/stat.h>\n",
     False),
    ("base includes the application", "base/Proxy.cpp", '#include "App.hpp"\n', True),
    ("base includes a model", "base/Proxy.cpp", '#include "models/core/CoreModel.hpp"\n', True),
    ("base includes a tool by path", "base/Proxy.cpp", '#include "../tools/Utils.hpp"\n', True),
    ("base includes a missing file", "base/Proxy.cpp", '#include "Gone.hpp"\n', True),
    ("base includes the engine", "base/Proxy.cpp", "#include <parlovox/core.hh>\n", True),
    ("a commented include counts for nothing", "base/Proxy.cpp",
     '// #include "App.hpp"\n/* #include "App.hpp" */\n', False),
    ("model includes a model and the infrastructure", "models/call/CallModel.cpp",
     '#include "models/core/CoreModel.hpp"\n#include "Thread.hpp"\n', False),
    ("model includes the engine and Qt", "models/call/CallModel.cpp",
     "#include <parlovox/core.hh>\n#include <QObject>\n", False),
    ("model includes a file the build makes", "models/call/CallModel.cpp", '#include "ServiceDefaults.hpp"\n', False),
    ("model includes a plain tool", "models/call/CallModel.cpp", '#include "tools/Utils.hpp"\n', True),
    ("model includes a tool by path", "models/call/CallModel.cpp", '#include "../../tools/Utils.hpp"\n', True),
    ("model includes a core", "models/call/CallModel.cpp", '#include "cores/account/AccountGui.hpp"\n', True),
    ("model includes the application", "models/call/CallModel.cpp", '#include "App.hpp"\n', True),
    ("model includes an image provider", "models/call/CallModel.cpp",
     '#include "tools/providers/AvatarProvider.hpp"\n', True),
    ("model includes a tool drawing with Qt Quick", "models/call/CallModel.cpp", '#include "tools/Picture.hpp"\n',
     True),
    ("model includes a tool whose source uses Qt Quick", "models/call/CallModel.cpp",
     '#include "tools/Announcer.hpp"\n', True),
]

M = "models"
# name, files added to the tree, the cycle the check must report (None: none). Headers and sources of a unit count
# together, so the second case is a cycle although no header includes another.
CYCLE_CASES = [
    ("two headers include each other",
     {f"{M}/a/A.hpp": '#include "models/b/B.hpp"\n', f"{M}/b/B.hpp": '#include "models/a/A.hpp"\n'},
     ["models/a/A", "models/b/B", "models/a/A"]),
    ("each source includes the other's header",
     {f"{M}/a/A.hpp": "", f"{M}/a/A.cpp": '#include "A.hpp"\n#include "models/b/B.hpp"\n',
      f"{M}/b/B.hpp": "", f"{M}/b/B.cpp": '#include "B.hpp"\n#include "models/a/A.hpp"\n'},
     ["models/a/A", "models/b/B", "models/a/A"]),
    ("three units in a ring",
     {f"{M}/a/A.cpp": '#include "models/b/B.hpp"\n', f"{M}/b/B.hpp": "", f"{M}/b/B.cpp": '#include "../c/C.hpp"\n',
      f"{M}/c/C.hpp": "", f"{M}/c/C.cpp": '#include "models/a/A.hpp"\n', f"{M}/a/A.hpp": ""},
     ["models/a/A", "models/b/B", "models/c/C", "models/a/A"]),
    ("a chain is no cycle",
     {f"{M}/a/A.cpp": '#include "models/b/B.hpp"\n', f"{M}/b/B.hpp": "", f"{M}/b/B.cpp": '#include "models/c/C.hpp"\n',
      f"{M}/c/C.hpp": "#pragma once\n"},
     None),
    ("a unit includes its own header",
     {f"{M}/a/A.hpp": "", f"{M}/a/A.cpp": '#include "A.hpp"\n'}, None),
    ("a cycle through CoreModel counts for nothing",
     {f"{M}/a/A.hpp": "", f"{M}/a/A.cpp": '#include "models/core/CoreModel.hpp"\n',
      f"{M}/core/CoreModel.cpp": '#include "models/a/A.hpp"\n'},
     None),
    ("CoreModel's own helpers still count",
     {f"{M}/core/Helper.hpp": '#include "models/a/A.hpp"\n', f"{M}/a/A.hpp": '#include "models/core/Helper.hpp"\n'},
     ["models/a/A", "models/core/Helper", "models/a/A"]),
    ("a commented include makes no cycle",
     {f"{M}/a/A.hpp": '// #include "models/b/B.hpp"\n', f"{M}/b/B.hpp": '#include "models/a/A.hpp"\n'}, None),
]


class CheckIncludesTest(unittest.TestCase):
    def tree(self, extra):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        for name, text in {**BASE_TREE, **extra}.items():
            path = Path(folder.name) / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return folder.name

    def test_cases(self):
        for name, file, text, refused in CASES:
            with self.subTest(name):
                found = check_includes.violations(self.tree({file: text}))
                if refused:
                    self.assertEqual(len(found), 1, found)
                    self.assertTrue(found[0].startswith(file + ":"), found)
                else:
                    self.assertEqual(found, [])

    def test_cycles_among_models(self):
        for name, files, cycle in CYCLE_CASES:
            with self.subTest(name):
                found = check_includes.violations(self.tree(files))
                if cycle is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertTrue(found[0].startswith(" -> ".join(cycle) + ":"), found)
                    # Every edge of the cycle is shown with the include that makes it.
                    self.assertEqual(len(found[0].splitlines()), len(cycle), found)

    def test_cycle_names_the_rest_of_its_circle(self):
        # Two rings through A: the shortest is shown, the other unit is named with it.
        found = check_includes.violations(self.tree({
            f"{M}/a/A.hpp": '#include "models/b/B.hpp"\n#include "models/c/C.hpp"\n',
            f"{M}/b/B.hpp": '#include "models/a/A.hpp"\n',
            f"{M}/c/C.hpp": '#include "models/d/D.hpp"\n',
            f"{M}/d/D.hpp": '#include "models/a/A.hpp"\n',
        }))
        self.assertEqual(len(found), 1, found)
        lines = found[0].splitlines()
        self.assertTrue(lines[0].startswith("models/a/A -> models/b/B -> models/a/A:"), lines)
        self.assertIn('models/a/A.hpp: #include "models/b/B.hpp"', lines[1])
        self.assertIn('models/b/B.hpp: #include "models/a/A.hpp"', lines[2])
        self.assertEqual(lines[3].strip(), "in the same circle: models/c/C, models/d/D")

    def test_a_circle_through_the_tools_is_refused_where_a_model_reaches_up(self):
        # A model takes a text helper from the tools, whose facade reaches the call requests, which use the
        # models again: the one include that goes up a floor is named.
        found = check_includes.violations(self.tree({
            f"{M}/setting/SettingsModel.cpp": '#include "tools/Utils.hpp"\n',
            "tools/Utils.cpp": '#include "Utils.hpp"\n#include "call/CallRequests.hpp"\n',
            "tools/call/CallRequests.hpp": "",
            "tools/call/CallRequests.cpp": '#include "models/tool/ToolModel.hpp"\n',
            f"{M}/tool/ToolModel.hpp": "",
            f"{M}/tool/ToolModel.cpp": '#include "models/call/CallPlacer.hpp"\n',
            f"{M}/call/CallPlacer.hpp": "",
            f"{M}/call/CallPlacer.cpp": '#include "models/setting/SettingsModel.hpp"\n',
            f"{M}/setting/SettingsModel.hpp": "",
        }))
        self.assertEqual(found, ['models/setting/SettingsModel.cpp: #include "tools/Utils.hpp": a model includes '
                                 'nothing of src/tools, a floor above it'])

    def test_exit_code_says_whether_the_tree_keeps_the_rules(self):
        self.assertEqual(check_includes.main(["check", self.tree({})]), 0)
        self.assertEqual(check_includes.main(["check", self.tree({"base/X.cpp": '#include "App.hpp"\n'})]), 1)
        ring = {f"{M}/a/A.hpp": '#include "models/b/B.hpp"\n', f"{M}/b/B.hpp": '#include "models/a/A.hpp"\n'}
        self.assertEqual(check_includes.main(["check", self.tree(ring)]), 1)


if __name__ == "__main__":
    unittest.main()
