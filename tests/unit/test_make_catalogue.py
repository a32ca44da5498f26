#!/usr/bin/env python3
"""The emoji catalogue's generator on a small pair of packages of its own."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "src", "data", "emoji", "make_catalogue.py")

# Out of code-point order, as the list gives them; minimally-qualified and unqualified forms are not shown.
EMOJI_TEST = """# emoji-test.txt
# Version: 15.0

# group: Smileys & Emotion

# subgroup: face-smiling
1F600                                                  ; fully-qualified     # \U0001F600 E1.0 grinning face
1F441 FE0F 200D 1F5E8 FE0F                             ; fully-qualified     # \U0001F441\ufe0f\u200d\U0001F5E8\ufe0f E2.0 eye in speech bubble
1F441 200D 1F5E8                                       ; unqualified         # \U0001F441\u200d\U0001F5E8 E2.0 eye in speech bubble

# group: People & Body

1F44B                                                  ; fully-qualified     # \U0001F44B E0.6 waving hand
1F44B 1F3FF                                            ; fully-qualified     # \U0001F44B\U0001F3FF E1.0 waving hand: dark skin tone
1F44B 1F3FB                                            ; fully-qualified     # \U0001F44B\U0001F3FB E1.0 waving hand: light skin tone
1F44B 1F3FC                                            ; fully-qualified     # \U0001F44B\U0001F3FC E1.0 waving hand: medium-light skin tone
1F44B 1F3FD                                            ; fully-qualified     # \U0001F44B\U0001F3FD E1.0 waving hand: medium skin tone
1F44B 1F3FE                                            ; fully-qualified     # \U0001F44B\U0001F3FE E1.0 waving hand: medium-dark skin tone
1F91D                                                  ; fully-qualified     # \U0001F91D E3.0 handshake
1F91D 1F3FB                                            ; fully-qualified     # \U0001F91D\U0001F3FB E14.0 handshake: light skin tone
1F91D 1F3FC                                            ; fully-qualified     # \U0001F91D\U0001F3FC E14.0 handshake: medium-light skin tone
1F91D 1F3FD                                            ; fully-qualified     # \U0001F91D\U0001F3FD E14.0 handshake: medium skin tone
1F91D 1F3FE                                            ; fully-qualified     # \U0001F91D\U0001F3FE E14.0 handshake: medium-dark skin tone
1F91D 1F3FF                                            ; fully-qualified     # \U0001F91D\U0001F3FF E14.0 handshake: dark skin tone
1FAF1 1F3FB 200D 1FAF2 1F3FC                           ; fully-qualified     # \U0001FAF1\U0001F3FB\u200d\U0001FAF2\U0001F3FC E14.0 handshake: light skin tone, medium-light skin tone
26F9 FE0F                                              ; fully-qualified     # \u26f9\ufe0f E0.7 person bouncing ball
26F9 1F3FB                                             ; fully-qualified     # \u26f9\U0001F3FB E2.0 person bouncing ball: light skin tone
26F9 1F3FC                                             ; fully-qualified     # \u26f9\U0001F3FC E2.0 person bouncing ball: medium-light skin tone
26F9 1F3FD                                             ; fully-qualified     # \u26f9\U0001F3FD E2.0 person bouncing ball: medium skin tone
26F9 1F3FE                                             ; fully-qualified     # \u26f9\U0001F3FE E2.0 person bouncing ball: medium-dark skin tone
26F9 1F3FF                                             ; fully-qualified     # \u26f9\U0001F3FF E2.0 person bouncing ball: dark skin tone

# group: Component

1F3FB                                                  ; component           # \U0001F3FB E1.0 light skin tone

# group: Symbols

00A9 FE0F                                              ; fully-qualified     # \u00a9\ufe0f E0.6 copyright
00A9                                                   ; unqualified         # \u00a9 E0.6 copyright
0023 FE0F 20E3                                         ; fully-qualified     # #\ufe0f\u20e3 E0.6 keycap: #

# group: Flags

1F3F3 FE0F 200D 1F308                                  ; fully-qualified     # \U0001F3F3\ufe0f\u200d\U0001F308 E4.0 rainbow flag

# Status Counts
# fully-qualified : 24
"""

# Keyed without the variation selector; the joined and flag sequences in the derived file; tts lines are names.
ANNOTATIONS = {
    "annotations": [("\U0001F600", "face | grin | grinning face"), ("\U0001F44B", "hand | wave | waving"),
                    ("\U0001F91D", "agreement | hand | handshake | meeting | shake"), ("\u00a9", "C | copyright"),
                    ("\U0001F3FB", "1–2 | light skin tone | skin tone | type 1–2"),
                    ("\u26f9", "ball | person bouncing ball")],
    "annotationsDerived": [("\U0001F3F3\u200d\U0001F308", "pride | rainbow | rainbow flag"),
                           ("\U0001F44B\U0001F3FB", "hand | light skin tone | wave | waving")],
}


PICTURES = ["1f44b", "1f44b-1f3fb", "1f44b-1f3fc", "1f44b-1f3fd", "1f44b-1f3fe", "1f44b-1f3ff", "1f600", "a9",
            "23-20e3", "1f3f3-fe0f-200d-1f308", "1f441-200d-1f5e8", "1f3fb", "1f91d", "1f91d-1f3fb", "1f91d-1f3fc",
            "1f91d-1f3fd", "1f91d-1f3fe", "1f91d-1f3ff", "26f9", "26f9-1f3fb", "26f9-1f3fc", "26f9-1f3fd",
            "26f9-1f3fe", "26f9-1f3ff", "1faf1-1f3fb-200d-1faf2-1f3fc"]


# The drawings of the icon set the picker's icons are made from.
ICON_DRAWINGS = ["magnifying-glass", "x", "smiley", "person", "paw-print", "fork-knife", "soccer-ball", "airplane",
                 "lightbulb", "heart", "flag"]


class MakeCatalogueTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        root = self.dir.name
        self.emoji_test = os.path.join(root, "emoji-test.txt")
        self.cldr = os.path.join(root, "cldr")
        self.pictures = os.path.join(root, "svg")
        self.icons = os.path.join(root, "icons")
        self.out = os.path.join(root, "out")
        os.makedirs(self.pictures)
        with open(self.emoji_test, "w", encoding="utf-8") as file:
            file.write(EMOJI_TEST)
        for name, annotations in ANNOTATIONS.items():
            os.makedirs(os.path.join(self.cldr, name))
            lines = [f'<annotation cp="{cp}">{words}</annotation><annotation cp="{cp}" type="tts">x</annotation>'
                     for cp, words in annotations]
            with open(os.path.join(self.cldr, name, "en.xml"), "w", encoding="utf-8") as file:
                file.write(f"<ldml><annotations>{''.join(lines)}</annotations></ldml>")
        self.licences = []
        for name in ("data", "cldr"):
            self.licences.append(os.path.join(root, name + "-licence"))
            with open(self.licences[-1], "w") as file:
                file.write(name + " licence")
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
        return subprocess.run([sys.executable, SCRIPT, "--emoji-test", self.emoji_test, "--cldr", self.cldr,
                               "--data-licence", self.licences[0], "--cldr-licence", self.licences[1],
                               "--pictures", self.pictures, "--icons", self.icons, "--out", self.out],
                              capture_output=True, text=True)

    def catalogue(self):
        result = self.run_script()
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(self.out, "emoji.json"), encoding="utf-8") as file:
            return json.load(file)

    def test_groups_become_the_categories_in_display_order(self):
        catalogue = self.catalogue()
        self.assertEqual(list(catalogue), ["Smileys & Emotion", "People & Body", "Component", "Symbols", "Flags"])
        self.assertEqual([e["code"] for e in catalogue["Smileys & Emotion"]], ["1f600", "1f441-200d-1f5e8"])
        self.assertEqual([e["code"] for e in catalogue["People & Body"]], ["1f44b", "1f91d", "26f9"])
        self.assertEqual(catalogue["Smileys & Emotion"][0],
                         {"code": "1f600", "char": "\U0001F600", "name": "grinning face",
                          "keywords": ["grinning face", "face", "grin"]})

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
        # A tone takes the place of the variation selector.
        self.assertEqual(people[2]["types"], ["26f9-1f3fb", "26f9-1f3fc", "26f9-1f3fd", "26f9-1f3fe", "26f9-1f3ff"])
        self.assertEqual(list(people[0]), ["code", "char", "name", "types", "keywords"])
        self.assertNotIn("types", self.catalogue()["Symbols"][0])

    def test_keywords_are_the_name_then_the_annotations_once_and_none_for_components(self):
        catalogue = self.catalogue()
        self.assertEqual(catalogue["People & Body"][0]["keywords"], ["waving hand", "hand", "wave", "waving"])
        self.assertEqual(catalogue["People & Body"][2]["keywords"], ["person bouncing ball", "ball"])
        # Found without the variation selector, in the derived file for a joined sequence, and kept as written.
        self.assertEqual(catalogue["Symbols"][0]["keywords"], ["copyright", "C"])
        self.assertEqual(catalogue["Flags"][0]["keywords"], ["rainbow flag", "pride", "rainbow"])
        self.assertNotIn("keywords", catalogue["Component"][0])
        # An emoji the annotations do not know yet is found by its name.
        self.assertEqual(catalogue["Symbols"][1]["keywords"], ["keycap: #"])

    def test_pictures_and_licences_are_written_beside_the_catalogue(self):
        result = self.run_script()
        written = result.stdout.split()
        self.assertIn("emojiSvgs/1f44b-1f3fd.svg", written)
        self.assertIn("LICENSE-unicode-data.txt", written)
        self.assertIn("LICENSE-unicode-cldr.txt", written)
        self.assertIn("LICENSE-twemoji-svg.txt", written)
        # Only what the catalogue names: a handshake of two tones is no emoji of the picker.
        self.assertNotIn("emojiSvgs/1faf1-1f3fb-200d-1faf2-1f3fc.svg", written)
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

    def test_an_emoji_missing_a_tone_stops_the_build(self):
        with open(self.emoji_test, "w", encoding="utf-8") as file:
            file.write("\n".join(line for line in EMOJI_TEST.splitlines() if not line.startswith("26F9 1F3FD")))
        result = self.run_script()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("26F9", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.out, "emoji.json")))

    def test_an_emoji_without_picture_stops_the_build(self):
        os.remove(os.path.join(self.pictures, "1f44b-1f3fd.svg"))
        result = self.run_script()
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("1f44b-1f3fd", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.out, "emoji.json")))


if __name__ == "__main__":
    unittest.main()
