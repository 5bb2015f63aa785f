#!/usr/bin/env bash
# Installs the build under a fresh prefix in /tmp and plays a headless match there, from that folder, far from
# the source tree; then checks that without its data the installed game says so instead of reaching back.
set -eu
build=$1
work=$(mktemp -d /tmp/grumbo-installed.XXXXXX)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" > /dev/null
cd "$work"
play() { ./prefix/bin/grumbo --headless --autoplay --matches 1 --seed 3 --data-dir "$work/data" "$@"; }

play > out.txt
grep -q '^match 1:' out.txt || { echo "the installed game played no match:"; cat out.txt; exit 1; }

mv prefix/share/grumbo moved
if play > out.txt 2> err.txt; then echo "the installed game ran without its data"; exit 1; fi
grep -q -- '--assets-dir' err.txt || { echo "no hint at --assets-dir:"; cat err.txt; exit 1; }

play --assets-dir "$work/moved" > out.txt
grep -q '^match 1:' out.txt || { echo "--assets-dir did not bring the data back:"; cat out.txt; exit 1; }
echo "the installed game plays from $work"
