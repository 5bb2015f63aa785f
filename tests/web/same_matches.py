#!/usr/bin/env python3
"""The desktop and the web builds play the same seeded matches: the bot's match lines are equal, field for field.

usage: same_matches.py GRUMBO_BINARY WEB_BUILD_FOLDER
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_test  # noqa: E402

SEEDS = (1, 2, 7)
MATCHES = 2


def match_lines(output):
    # "match N: rank ..., end WON"; the totals line holds wall-clock figures and is left out.
    return [line for line in output.splitlines() if line.startswith("match ")]


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    binary, folder = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    web_test.web_build(folder)
    node = web_test.node()
    failures = 0
    for seed in SEEDS:
        args = ["--headless", "--autoplay", "--seed", str(seed), "--matches", str(MATCHES)]
        with tempfile.TemporaryDirectory() as data:
            desktop = web_test.run([binary, *args, "--data-dir", data], timeout=120)
        # The page's data file is found beside the script only from its own folder.
        web = web_test.run([node, *web_test.node_args(), "grumbo.js", *args], timeout=240, cwd=folder)
        for name, result in (("desktop", desktop), ("web", web)):
            if result.returncode != 0:
                print(f"seed {seed}: the {name} build failed ({result.returncode}):\n{result.stderr[-2000:]}")
                return 1
        ours, theirs = match_lines(desktop.stdout), match_lines(web.stdout)
        if len(ours) != MATCHES or ours != theirs:
            failures += 1
            print(f"seed {seed} parts ways:\n  desktop: {ours}\n  web:     {theirs}")
        else:
            print(f"seed {seed}: the same {MATCHES} matches, e.g. {ours[0]}")
    print(f"{len(SEEDS) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
