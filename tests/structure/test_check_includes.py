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
    "app/base/Thread.hpp": "#pragma once\n#include <QThread>\n",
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
    ("base includes itself", "app/base/Proxy.cpp", '#include "Thread.hpp"\n', False),
    ("base includes Qt and the system", "app/base/Paths.cpp",
     "#include <QDir>\n#include <QtCore/QFile>\n#include <memory>\n#include <unistd.h>\n#include <sys/stat.h>\n",
     False),
    ("base includes the application", "app/base/Proxy.cpp", '#include "App.hpp"\n', True),
    ("base includes a model", "app/base/Proxy.cpp", '#include "models/core/CoreModel.hpp"\n', True),
    ("base includes a tool by path", "app/base/Proxy.cpp", '#include "../../tools/Utils.hpp"\n', True),
    ("base includes a missing file", "app/base/Proxy.cpp", '#include "Gone.hpp"\n', True),
    ("base includes the engine", "app/base/Proxy.cpp", "#include <parlovox/core.hh>\n", True),
    ("a commented include counts for nothing", "app/base/Proxy.cpp",
     '// #include "App.hpp"\n/* #include "App.hpp" */\n', False),
    ("model includes a model and the infrastructure", "models/call/CallModel.cpp",
     '#include "models/core/CoreModel.hpp"\n#include "Thread.hpp"\n', False),
    ("model includes a plain tool", "models/call/CallModel.cpp", '#include "tools/Utils.hpp"\n', False),
    ("model includes a core", "models/call/CallModel.cpp", '#include "cores/account/AccountGui.hpp"\n', True),
    ("model includes the application", "models/call/CallModel.cpp", '#include "App.hpp"\n', True),
    ("model includes an image provider", "models/call/CallModel.cpp",
     '#include "tools/providers/AvatarProvider.hpp"\n', True),
    ("model includes a tool drawing with Qt Quick", "models/call/CallModel.cpp", '#include "tools/Picture.hpp"\n',
     True),
    ("model includes a tool whose source uses Qt Quick", "models/call/CallModel.cpp",
     '#include "tools/Announcer.hpp"\n', True),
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

    def test_exit_code_says_whether_the_tree_keeps_the_rules(self):
        self.assertEqual(check_includes.main(["check", self.tree({})]), 0)
        self.assertEqual(check_includes.main(["check", self.tree({"app/base/X.cpp": '#include "App.hpp"\n'})]), 1)


if __name__ == "__main__":
    unittest.main()
