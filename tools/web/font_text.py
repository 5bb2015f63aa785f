#!/usr/bin/env python3
"""Every character the game can show, for the font subset: the printable ASCII and Latin-1 range, and each
character of the game's texts: the JSON and text files under the assets (the language tables, the nickname
pool, the settings) and the game's sources (texts still written in the code).

usage: font_text.py OUT_FILE FOLDER...
"""
import os
import sys

TEXT_FILES = (".json", ".txt", ".cpp", ".h")


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    chars = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
    # The marks the texts use around numbers and names, wherever they come from.
    chars |= set("…·—–‘’“”•×÷°€¥←→↑↓★☆✓✔✕✖")
    for top in sys.argv[2:]:
        for root, _, files in os.walk(top):
            for name in files:
                if not name.endswith(TEXT_FILES):
                    continue
                with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                    chars |= {c for c in f.read() if ord(c) >= 0x80 and c.isprintable()}
    out = "".join(sorted(chars))
    tmp = sys.argv[1] + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(out)
    # Rewritten only when the set changes, so the font is cut again only then.
    try:
        with open(sys.argv[1], encoding="utf-8") as f:
            same = f.read() == out
    except OSError:
        same = False
    if same:
        os.remove(tmp)
    else:
        os.replace(tmp, sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
