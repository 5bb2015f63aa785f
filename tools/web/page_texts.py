#!/usr/bin/env python3
"""The page's own texts from the game's language tables: the shell page with @PAGE_TEXTS@ replaced by the
title and the page's messages (ids "game.title" and "page.*") of every table, a table's missing ones taken
from English as the game takes them.

usage: page_texts.py SHELL_IN SHELL_OUT TEXTS_FOLDER
"""
import json
import os
import sys

FALLBACK = "en"


def page_ids(texts):
    return {k: v for k, v in texts.items() if k == "game.title" or k.startswith("page.")}


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    shell_in, shell_out, folder = sys.argv[1:]
    tables = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                tables[name[:-5]] = page_ids(json.load(f)["texts"])
    fallback = tables.get(FALLBACK, {})
    texts = {code: {**fallback, **table} for code, table in tables.items()}
    with open(shell_in, encoding="utf-8") as f:
        page = f.read()
    if "@PAGE_TEXTS@" not in page:
        print(f"page_texts.py: {shell_in} has no @PAGE_TEXTS@", file=sys.stderr)
        return 1
    # Inside a script element: no "</" may close it early.
    data = json.dumps(texts, ensure_ascii=False, sort_keys=True).replace("</", "<\\/")
    out = page.replace("@PAGE_TEXTS@", data)
    try:
        with open(shell_out, encoding="utf-8") as f:
            if f.read() == out:
                return 0
    except OSError:
        pass
    os.makedirs(os.path.dirname(shell_out) or ".", exist_ok=True)
    with open(shell_out + ".tmp", "w", encoding="utf-8") as f:
        f.write(out)
    os.replace(shell_out + ".tmp", shell_out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
