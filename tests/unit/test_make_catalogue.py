#!/usr/bin/env python3
"""The emoji catalogue's generator on a small pair of packages of its own."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "src", "data", "emoji", "make_catalogue.py")

GROUPS = {"0": "smileys-emotion", "1": "people-body", "2": "component", "8": "symbols", "9": "flags"}

# Given out of display order, as "order" sorts them.
DATA = [
    {"label": "waving hand", "hexcode": "1F44B", "emoji": "\U0001F44B", "group": 1, "order": 10,
     "tags": ["hand", "wave", "waving hand"],
     "skins": [{"hexcode": f"1F44B-{m}", "tone": t} for t, m in
               [(5, "1F3FF"), (1, "1F3FB"), (2, "1F3FC"), (3, "1F3FD"), (4, "1F3FE")]]},
    {"label": "grinning face", "hexcode": "1F600", "emoji": "\U0001F600", "group": 0, "order": 1, "tags": ["face"]},
    {"label": "copyright", "hexcode": "00A9", "emoji": "\u00a9\ufe0f", "group": 8, "order": 30, "tags": ["c"]},
    {"label": "keycap: #", "hexcode": "0023-FE0F-20E3", "emoji": "#\ufe0f\u20e3", "group": 8, "order": 31},
    {"label": "rainbow flag", "hexcode": "1F3F3-FE0F-200D-1F308", "emoji": "", "group": 9, "order": 40},
    {"label": "eye in speech bubble", "hexcode": "1F441-FE0F-200D-1F5E8-FE0F", "emoji": "", "group": 0, "order": 2},
    {"label": "light skin tone", "hexcode": "1F3FB", "emoji": "\U0001F3FB", "group": 2, "order": 20, "tags": ["1"]},
    {"label": "handshake", "hexcode": "1F91D", "emoji": "", "group": 1, "order": 11,
     "skins": [{"hexcode": f"1F91D-{m}", "tone": t} for t, m in
               [(1, "1F3FB"), (2, "1F3FC"), (3, "1F3FD"), (4, "1F3FE"), (5, "1F3FF")]] +
              [{"hexcode": "1FAF1-1F3FB-200D-1FAF2-1F3FC", "tone": [1, 2]}]},
    {"label": "regional indicator A", "hexcode": "1F1E6", "emoji": "", "order": 99},
]

PICTURES = ["1f44b", "1f44b-1f3fb", "1f44b-1f3fc", "1f44b-1f3fd", "1f44b-1f3fe", "1f44b-1f3ff", "1f600", "a9",
            "23-20e3", "1f3f3-fe0f-200d-1f308", "1f441-200d-1f5e8", "1f3fb", "1f91d", "1f91d-1f3fb", "1f91d-1f3fc",
            "1f91d-1f3fd", "1f91d-1f3fe", "1f91d-1f3ff", "1f1e6"]


# The drawings of the icon set the picker's icons are made from.
ICON_DRAWINGS = ["magnifying-glass", "x", "smiley", "person", "paw-print", "fork-knife", "soccer-ball", "airplane",
                 "lightbulb", "heart", "flag"]


class MakeCatalogueTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        root = self.dir.name
        self.emojibase = os.path.join(root, "emojibase-data")
        self.pictures = os.path.join(root, "svg")
        self.icons = os.path.join(root, "icons")
        self.out = os.path.join(root, "out")
        os.makedirs(os.path.join(self.emojibase, "meta"))
        os.makedirs(os.path.join(self.emojibase, "en"))
        os.makedirs(self.pictures)
        with open(os.path.join(self.emojibase, "meta", "groups.json"), "w") as file:
            json.dump({"groups": GROUPS}, file)
        with open(os.path.join(self.emojibase, "en", "data.json"), "w") as file:
            json.dump(DATA, file)
        with open(os.path.join(self.emojibase, "LICENSE"), "w") as file:
            file.write("data licence")
        with open(os.path.join(self.pictures, "license"), "w") as file:
            file.write("picture licence")
        for code in PICTURES:
            with open(os.path.join(self.pictures, code + ".svg"), "w") as file:
                file.write(f"<svg id='{code}'/>")
        os.makedirs(os.path.join(self.icons, "assets", "regular"))
        for name in ICON_DRAWINGS:
            with open(os.path.join(self.icons, "assets", "regular", name + ".svg"), "w") as file:
                file.write(f'<svg id="{name}" fill="currentColor"><path d="M0,0"/></svg>')
        with open(os.path.join(self.icons, "LICENSE"), "w") as file:
            file.write("icon licence")

    def tearDown(self):
        self.dir.cleanup()

    def run_script(self):
        return subprocess.run([sys.executable, SCRIPT, "--emojibase", self.emojibase, "--pictures", self.pictures,
                               "--icons", self.icons, "--out", self.out], capture_output=True, text=True)

    def catalogue(self):
        result = self.run_script()
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(self.out, "emoji.json"), encoding="utf-8") as file:
            return json.load(file)

    def test_groups_become_the_categories_in_display_order(self):
        catalogue = self.catalogue()
        self.assertEqual(list(catalogue), ["Smileys & Emotion", "People & Body", "Component", "Symbols", "Flags"])
        self.assertEqual([e["code"] for e in catalogue["Smileys & Emotion"]], ["1f600", "1f441-200d-1f5e8"])
        self.assertEqual([e["code"] for e in catalogue["People & Body"]], ["1f44b", "1f91d"])
        self.assertEqual(catalogue["Smileys & Emotion"][0],
                         {"code": "1f600", "char": "\U0001F600", "name": "grinning face",
                          "keywords": ["grinning face", "face"]})

    def test_codes_are_the_names_of_the_pictures(self):
        codes = {e["name"]: e["code"] for emojis in self.catalogue().values() for e in emojis}
        self.assertEqual(codes["copyright"], "a9")
        self.assertEqual(codes["keycap: #"], "23-20e3")
        self.assertEqual(codes["rainbow flag"], "1f3f3-fe0f-200d-1f308")
        self.assertEqual(codes["eye in speech bubble"], "1f441-200d-1f5e8")

    def test_five_tones_in_order_and_no_mixed_ones(self):
        people = self.catalogue()["People & Body"]
        self.assertEqual(people[0]["types"], ["1f44b-1f3fb", "1f44b-1f3fc", "1f44b-1f3fd", "1f44b-1f3fe", "1f44b-1f3ff"])
        self.assertEqual(people[1]["types"], ["1f91d-1f3fb", "1f91d-1f3fc", "1f91d-1f3fd", "1f91d-1f3fe", "1f91d-1f3ff"])
        self.assertNotIn("types", self.catalogue()["Symbols"][0])

    def test_keywords_are_the_name_then_the_tags_once_and_none_for_components(self):
        catalogue = self.catalogue()
        self.assertEqual(catalogue["People & Body"][0]["keywords"], ["waving hand", "hand", "wave"])
        self.assertNotIn("keywords", catalogue["Component"][0])
        self.assertEqual(catalogue["Symbols"][1]["keywords"], ["keycap: #"])

    def test_pictures_and_licences_are_written_beside_the_catalogue(self):
        result = self.run_script()
        written = result.stdout.split()
        self.assertIn("emojiSvgs/1f44b-1f3fd.svg", written)
        self.assertIn("LICENSE-emojibase-data.txt", written)
        self.assertIn("LICENSE-twemoji-svg.txt", written)
        # Only what the catalogue names: a regional indicator alone is no emoji of the picker.
        self.assertNotIn("emojiSvgs/1f1e6.svg", written)
        with open(os.path.join(self.out, "emojiSvgs", "a9.svg")) as file:
            self.assertEqual(file.read(), "<svg id='a9'/>")

    def test_the_icons_are_drawn_black_and_each_category_again_in_the_highlight(self):
        result = self.run_script()
        self.assertEqual(result.returncode, 0, result.stderr)
        written = set(result.stdout.split())
        self.assertIn("icons/search.svg", written)
        self.assertIn("icons/close.svg", written)
        self.assertIn("icons/LICENSE-phosphor-icons.txt", written)
        categories = ["smiley", "people", "animal", "food", "activity", "travel", "object", "symbol", "flag"]
        for name in categories:
            self.assertIn(f"icons/emoji-{name}.svg", written)
            self.assertIn(f"icons/emoji-{name}-blue.svg", written)
        icons = os.path.join(self.out, "icons")
        with open(os.path.join(icons, "search.svg")) as file:
            self.assertEqual(file.read(), '<svg id="magnifying-glass" fill="#000000"><path d="M0,0"/></svg>')
        with open(os.path.join(icons, "emoji-animal-blue.svg")) as file:
            self.assertEqual(file.read(), '<svg id="paw-print" fill="#1aebeb"><path d="M0,0"/></svg>')

    def test_a_missing_icon_drawing_stops_the_build(self):
        os.remove(os.path.join(self.icons, "assets", "regular", "paw-print.svg"))
        result = self.run_script()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("paw-print", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.out, "emoji.json")))

    def test_an_unchanged_file_is_not_written_again(self):
        self.catalogue()
        path = os.path.join(self.out, "emoji.json")
        os.utime(path, (1, 1))
        self.catalogue()
        self.assertEqual(os.stat(path).st_mtime, 1)

    def test_an_emoji_without_picture_stops_the_build(self):
        os.remove(os.path.join(self.pictures, "1f44b-1f3fd.svg"))
        result = self.run_script()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("1f44b-1f3fd", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.out, "emoji.json")))


if __name__ == "__main__":
    unittest.main()
