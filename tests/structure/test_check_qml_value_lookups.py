#!/usr/bin/env python3
"""The check of compiled QML against small generated files."""
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_qml_value_lookups  # noqa: E402

POINTER = ('// return core.unreadCallNotifications\n'
           'aotContext->initGetValueLookup(17, []() { static const auto t = QMetaType::fromName("AccountCore*"); '
           'return t; }().metaObject(), QMetaType::fromType<int>());\n')
GADGET = ('// return stats.codec\n'
          'aotContext->initGetValueLookup(3, []() { static const auto t = QMetaType::fromName("AudioStats"); '
          'return t; }().metaObject(), QMetaType::fromType<QString>());\n')


class CheckQmlValueLookupsTest(unittest.TestCase):
    def build(self, text):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = Path(folder.name) / 'src' / '.rcc' / 'qmlcache' / 'view' / 'Bar_qml.cpp'
        path.parent.mkdir(parents=True)
        path.write_text(text)
        return folder.name

    def test_cases(self):
        # name, generated code, what the check says
        for name, text, expected in [
            ('an object read as a value', POINTER,
             ['Bar_qml.cpp: AccountCore read as a value in "return core.unreadCallNotifications"']),
            ("a value type's own read", GADGET, []),
            ('no lookup', '// x\nreturn 0;\n', []),
        ]:
            with self.subTest(name):
                self.assertEqual(check_qml_value_lookups.violations(self.build(text)), expected)


if __name__ == '__main__':
    unittest.main()
