"""Reads a vCard file with python3-vobject and prints what it found, one field a line, tab-separated:
FN, N (five components), ORG (its units), ADR (seven components), TEL (number and label), PHOTO."""

import io
import sys

import vobject
import vobject.base


def joined(value):
    return ",".join(value) if isinstance(value, list) else value


def label_of(card, tel):
    if tel.group:
        for label in card.contents.get("x-ablabel", []):
            if label.group and label.group.lower() == tel.group.lower():
                # "_$!<Mobile>!$_" is how some address books write their own label "Mobile".
                text = label.value
                if text.startswith("_$!<") and text.endswith(">!$_"):
                    text = text[4:-4]
                return text
    kinds = {"voice", "pref", "internet"}
    types = [t for t in tel.params.get("TYPE", []) for t in t.split(",")]
    return ",".join(t for t in types if t and t.lower() not in kinds)


def raw_photos(text):
    """vobject's vCard 3.0 text rules would cut a data: URI at its comma: photos are read as plain lines."""
    photos = []
    for line, _ in vobject.base.getLogicalLines(io.StringIO(text)):
        name, _, value, _ = vobject.base.parseLine(line)
        if name.upper() == "BEGIN" and value.upper() == "VCARD":
            photos.append([])
        elif name.upper() == "PHOTO":
            photos[-1].append(value)
    return photos


def main(path):
    text = open(path, encoding="utf-8").read()
    for card, photos in zip(vobject.readComponents(text), raw_photos(text)):
        print("FN\t" + card.fn.value)
        if "n" in card.contents:
            n = card.n.value
            print("N\t" + "\t".join(joined(part) for part in (n.family, n.given, n.additional, n.prefix, n.suffix)))
        for org in card.contents.get("org", []):
            print("ORG\t" + "\t".join(org.value))
        for adr in card.contents.get("adr", []):
            a = adr.value
            parts = (a.box, a.extended, a.street, a.city, a.region, a.code, a.country)
            print("ADR\t" + "\t".join(joined(part) for part in parts))
        for tel in card.contents.get("tel", []):
            print("TEL\t" + tel.value + "\t" + label_of(card, tel))
        for photo in photos:
            print("PHOTO\t" + photo)
        print("END")


if __name__ == "__main__":
    main(sys.argv[1])
