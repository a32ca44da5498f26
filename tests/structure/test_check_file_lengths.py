#!/usr/bin/env python3
"""The length check against small trees."""
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_file_lengths  # noqa: E402


class CheckFileLengthsTest(unittest.TestCase):
    def tree(self, lines):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        if lines is not None:
            path = Path(folder.name) / "app" / "App.cpp"
            path.parent.mkdir(parents=True)
            path.write_text("".join(f"// {n}\n" for n in range(lines)))
        return folder.name

    def test_limits(self):
        # name, lines of App.cpp (None: no file), what the check says
        for name, lines, expected in [
            ("at the limit", 600, []),
            ("one line over", 601, ["app/App.cpp: 601 lines, more than 600"]),
            ("a moved or renamed file is not taken as short", None, ["app/App.cpp: missing"]),
        ]:
            with self.subTest(name):
                self.assertEqual(check_file_lengths.violations(self.tree(lines)), expected)

    def test_exit_code_says_whether_the_tree_keeps_the_limits(self):
        self.assertEqual(check_file_lengths.main(["check", self.tree(600)]), 0)
        self.assertEqual(check_file_lengths.main(["check", self.tree(601)]), 1)


if __name__ == "__main__":
    unittest.main()
