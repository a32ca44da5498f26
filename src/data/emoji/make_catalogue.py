#!/usr/bin/env python3
"""Builds the emoji picker's catalogue and picture set from the npm packages scripts/setup installs.

emojibase-data gives the emoji, their groups, order, names, tags and skin tones; @twemoji/svg gives one SVG picture
per emoji, named by its code points. Writes into the output folder:
  emoji.json                  {category: [{"code", "char", "name", "types"?, "keywords"?}, ...], ...}
  emojiSvgs/<code>.svg        the picture of every code and skin-tone code of the catalogue
  icons/<name>.svg            the picker's search, close and category icons, from @phosphor-icons/core in black,
                              and each category icon again as <name>-blue.svg in the highlight colour
  LICENSE-emojibase-data.txt, LICENSE-twemoji-svg.txt
and prints the written files, relative to the output folder, one a line. Files whose content is unchanged are left
untouched, so that the resources are not rebuilt for nothing.
"""

import argparse
import json
import os
import sys

# The picker's icon file names and the drawings of the icon set they are made from.
ICONS = {"search": "magnifying-glass", "close": "x"}
CATEGORY_ICONS = {"emoji-smiley": "smiley", "emoji-people": "person", "emoji-animal": "paw-print",
                  "emoji-food": "fork-knife", "emoji-activity": "soccer-ball", "emoji-travel": "airplane",
                  "emoji-object": "lightbulb", "emoji-symbol": "heart", "emoji-flag": "flag"}
HIGHLIGHT = "#1aebeb"
SKIN_TONES = (1, 2, 3, 4, 5)  # light to dark: the modifiers U+1F3FB to U+1F3FF
COMPONENT = "component"


def category_name(group_key):
    # "smileys-emotion" -> "Smileys & Emotion": the group names of the Unicode emoji list.
    return " & ".join(word.capitalize() for word in group_key.split("-"))


def picture_codes(hexcode):
    # The picture set names a file by its code points in lower case without leading zeros. It drops the variation
    # selector U+FE0F outside joined (U+200D) sequences, and inside some of them too.
    points = [point.lstrip("0").lower() for point in hexcode.split("-")]
    bare = [point for point in points if point != "fe0f"]
    return ["-".join(points if "200d" in points else bare), "-".join(bare)]


def read_json(path):
    with open(path, encoding="utf-8") as file:
        return json.load(file)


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


def build_catalogue(emojibase, pictures):
    groups = read_json(os.path.join(emojibase, "meta", "groups.json"))["groups"]
    data = read_json(os.path.join(emojibase, "en", "data.json"))
    available = {name[: -len(".svg")] for name in os.listdir(pictures) if name.endswith(".svg")}
    missing = []

    def checked(hexcode):
        codes = picture_codes(hexcode)
        code = next((code for code in codes if code in available), None)
        if code is None:
            missing.append(codes[0])
        return code

    catalogue = {category_name(groups[key]): [] for key in sorted(groups, key=int)}
    # Regional indicators and the other pieces that are no emoji of their own carry no group.
    for emoji in sorted((e for e in data if "group" in e), key=lambda e: e["order"]):
        group_key = groups[str(emoji["group"])]
        entry = {"code": checked(emoji["hexcode"]), "char": emoji["emoji"], "name": emoji["label"]}
        # Only the five variants of one tone each: those that mix two tones have no picker entry.
        tones = {skin["tone"]: skin["hexcode"] for skin in emoji.get("skins", []) if isinstance(skin["tone"], int)}
        if tones:
            if sorted(tones) != list(SKIN_TONES):
                sys.exit(f"make_catalogue: {emoji['hexcode']} has the skin tones {sorted(tones)}")
            entry["types"] = [checked(tones[tone]) for tone in SKIN_TONES]
        if group_key != COMPONENT:
            keywords = [emoji["label"]]
            keywords += [tag for tag in emoji.get("tags", []) if tag not in keywords]
            entry["keywords"] = keywords
        catalogue[category_name(group_key)].append(entry)
    if missing:
        sys.exit(f"make_catalogue: no picture for {', '.join(sorted(set(missing)))} in {pictures}")
    return catalogue


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--emojibase", required=True, help="folder of the emojibase-data package")
    parser.add_argument("--pictures", required=True, help="folder of the @twemoji/svg package")
    parser.add_argument("--icons", required=True, help="folder of the @phosphor-icons/core package")
    parser.add_argument("--out", required=True, help="folder that the resources take as :/data/emoji/")
    args = parser.parse_args()

    catalogue = build_catalogue(args.emojibase, args.pictures)
    files = {"emoji.json": json.dumps(catalogue, ensure_ascii=False, separators=(",", ":")).encode("utf-8")}
    codes = sorted({code for emojis in catalogue.values() for e in emojis for code in [e["code"], *e.get("types", [])]})
    for code in codes:
        with open(os.path.join(args.pictures, code + ".svg"), "rb") as file:
            files[f"emojiSvgs/{code}.svg"] = file.read()
    for name, package in (("LICENSE-emojibase-data.txt", (args.emojibase, "LICENSE")),
                          ("LICENSE-twemoji-svg.txt", (args.pictures, "license"))):
        with open(os.path.join(*package), "rb") as file:
            files[name] = file.read()
    files.update(icon_files(args.icons))
    for name, content in files.items():
        write_if_changed(os.path.join(args.out, name), content)
        print(name)


if __name__ == "__main__":
    main()
