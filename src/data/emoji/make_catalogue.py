#!/usr/bin/env python3
"""Builds the emoji picker's catalogue and picture set from Debian's Unicode data and an npm picture package.

The Unicode emoji list (unicode-data's emoji-test.txt) gives the emoji, their groups, order, names and skin tones;
the CLDR annotations (unicode-cldr-core) give their English keywords; @twemoji/svg gives one SVG picture per emoji,
named by its code points. Writes into the output folder:
  emoji.json                  {category: [{"code", "char", "name", "types"?, "keywords"?}, ...], ...}
  emojiSvgs/<code>.svg        the picture of every code and skin-tone code of the catalogue
  icons/<name>.svg            the picker's search, close and category icons, from @phosphor-icons/core in black,
                              and each category icon again as <name>-blue.svg in the highlight colour
  LICENSE-unicode-data.txt, LICENSE-unicode-cldr.txt, LICENSE-twemoji-svg.txt
and prints the written files, relative to the output folder, one a line. Files whose content is unchanged are left
untouched, so that the resources are not rebuilt for nothing.
"""

import argparse
import json
import os
import sys
from xml.etree import ElementTree

# The picker's icon file names and the drawings of the icon set they are made from.
ICONS = {"search": "magnifying-glass", "close": "x"}
CATEGORY_ICONS = {"emoji-smiley": "smiley", "emoji-people": "person", "emoji-animal": "paw-print",
                  "emoji-food": "fork-knife", "emoji-activity": "soccer-ball", "emoji-travel": "airplane",
                  "emoji-object": "lightbulb", "emoji-symbol": "heart", "emoji-flag": "flag"}
HIGHLIGHT = "#1aebeb"
SKIN_TONES = ("1F3FB", "1F3FC", "1F3FD", "1F3FE", "1F3FF")  # light to dark
COMPONENT = "Component"
FIELDS = ("code", "char", "name", "types", "keywords")


def bare(points):
    # An emoji and its toned forms differ in the modifier and, at times, in a variation selector beside it.
    return " ".join(point for point in points if point != "FE0F")


def picture_codes(hexcode):
    # The picture set names a file by its code points in lower case without leading zeros. It drops the variation
    # selector U+FE0F outside joined (U+200D) sequences, and inside some of them too.
    points = [point.lstrip("0").lower() for point in hexcode.split("-")]
    bare = [point for point in points if point != "fe0f"]
    return ["-".join(points if "200d" in points else bare), "-".join(bare)]


def write_if_changed(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, "rb") as file:
            if file.read() == content:
                return
    except FileNotFoundError:
        pass
    with open(path, "wb") as file:
        file.write(content)


def icon_files(icons):
    def drawing(name, colour):
        path = os.path.join(icons, "assets", "regular", name + ".svg")
        if not os.path.isfile(path):
            sys.exit(f"make_catalogue: no icon {name} in {icons}")
        with open(path, encoding="utf-8") as file:
            return file.read().replace('fill="currentColor"', f'fill="{colour}"').encode("utf-8")

    files = {f"icons/{name}.svg": drawing(source, "#000000") for name, source in ICONS.items()}
    for name, source in CATEGORY_ICONS.items():
        files[f"icons/{name}.svg"] = drawing(source, "#000000")
        files[f"icons/{name}-blue.svg"] = drawing(source, HIGHLIGHT)
    with open(os.path.join(icons, "LICENSE"), "rb") as file:
        files["icons/LICENSE-phosphor-icons.txt"] = file.read()
    return files


def read_emoji_list(path):
    # emoji-test.txt: "code points ; status # emoji E<version> name", under "# group:" lines, in display order.
    # The fully-qualified forms are the ones to show; the skin-tone and hair swatches are "component".
    group = None
    emojis = []
    with open(path, encoding="utf-8") as file:
        for line in file:
            if line.startswith("# group:"):
                group = line.split(":", 1)[1].strip()
                continue
            if line.startswith("#") or ";" not in line:
                continue
            points, rest = line.split(";", 1)
            status, comment = rest.split("#", 1)
            if status.strip() not in ("fully-qualified", "component"):
                continue
            char, _version, name = comment.strip().split(" ", 2)
            emojis.append({"points": points.split(), "char": char, "name": name, "group": group})
    return emojis


def read_keywords(cldr):
    # The CLDR annotations: "a | b | c" per emoji, those of the joined, toned and flag sequences in the derived file.
    # Its keys leave out the variation selector.
    keywords = {}
    for name in ("annotations", "annotationsDerived"):
        root = ElementTree.parse(os.path.join(cldr, name, "en.xml")).getroot()
        for annotation in root.iter("annotation"):
            if annotation.get("type") != "tts" and annotation.text:
                keywords.setdefault(annotation.get("cp"), [word.strip() for word in annotation.text.split("|")])
    return keywords


def build_catalogue(emoji_test, cldr, pictures):
    available = {name[: -len(".svg")] for name in os.listdir(pictures) if name.endswith(".svg")}
    keywords = read_keywords(cldr)
    missing = []

    def checked(points):
        codes = picture_codes("-".join(points))
        code = next((code for code in codes if code in available), None)
        if code is None:
            missing.append(codes[0])
        return code

    catalogue = {}
    plain = {}
    toned = []
    for emoji in read_emoji_list(emoji_test):
        tones = [point for point in emoji["points"] if point in SKIN_TONES]
        if tones and emoji["group"] != COMPONENT:
            toned.append((emoji, tones))
            continue
        entry = {"code": checked(emoji["points"]), "char": emoji["char"], "name": emoji["name"]}
        if emoji["group"] != COMPONENT:
            words = [emoji["name"]]
            found = keywords.get(emoji["char"]) or keywords.get(emoji["char"].replace("\ufe0f", ""), [])
            words += [word for word in found if word and word not in words]
            entry["keywords"] = words
        catalogue.setdefault(emoji["group"], []).append(entry)
        plain[bare(emoji["points"])] = entry
    # Only the five variants of one tone each: those that mix two tones have no picker entry.
    variants = {}
    for emoji, tones in toned:
        if len(set(tones)) != 1:
            continue
        base = bare(point for point in emoji["points"] if point not in SKIN_TONES)
        if base not in plain:
            sys.exit(f"make_catalogue: {' '.join(emoji['points'])} is a tone of no emoji")
        variants.setdefault(base, {})[tones[0]] = checked(emoji["points"])
    for base, codes in variants.items():
        if sorted(codes) != list(SKIN_TONES):
            sys.exit(f"make_catalogue: {base} has the skin tones {sorted(codes)}")
        plain[base]["types"] = [codes[tone] for tone in SKIN_TONES]
    if missing:
        sys.exit(f"make_catalogue: no picture for {', '.join(sorted(set(missing)))} in {pictures}")
    return {group: [{field: e[field] for field in FIELDS if field in e} for e in emojis]
            for group, emojis in catalogue.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--emoji-test", required=True, help="the Unicode emoji list, emoji-test.txt")
    parser.add_argument("--cldr", required=True, help="the CLDR folder that holds annotations/ and annotationsDerived/")
    parser.add_argument("--data-licence", required=True, help="the licence of the emoji list")
    parser.add_argument("--cldr-licence", required=True, help="the licence of the CLDR annotations")
    parser.add_argument("--pictures", required=True, help="folder of the @twemoji/svg package")
    parser.add_argument("--icons", required=True, help="folder of the @phosphor-icons/core package")
    parser.add_argument("--out", required=True, help="folder that the resources take as :/data/emoji/")
    args = parser.parse_args()

    catalogue = build_catalogue(args.emoji_test, args.cldr, args.pictures)
    files = {"emoji.json": json.dumps(catalogue, ensure_ascii=False, separators=(",", ":")).encode("utf-8")}
    codes = sorted({code for emojis in catalogue.values() for e in emojis for code in [e["code"], *e.get("types", [])]})
    for code in codes:
        with open(os.path.join(args.pictures, code + ".svg"), "rb") as file:
            files[f"emojiSvgs/{code}.svg"] = file.read()
    for name, path in (("LICENSE-unicode-data.txt", args.data_licence),
                       ("LICENSE-unicode-cldr.txt", args.cldr_licence),
                       ("LICENSE-twemoji-svg.txt", os.path.join(args.pictures, "license"))):
        with open(path, "rb") as file:
            files[name] = file.read()
    files.update(icon_files(args.icons))
    for name, content in files.items():
        write_if_changed(os.path.join(args.out, name), content)
        print(name)


if __name__ == "__main__":
    main()
