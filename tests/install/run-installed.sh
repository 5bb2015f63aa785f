#!/usr/bin/env bash
# Installs the build under a fresh prefix in /tmp and plays a headless match there, from that folder, far from
# the source tree; then checks that without its data the installed game says so instead of reaching back.
# The desktop's menu entry is valid and names a program and an icon that were installed.
set -eu
build=$1
work=$(mktemp -d /tmp/grumbo-installed.XXXXXX)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" > /dev/null
cd "$work"
entry=prefix/share/applications/grumbo.desktop
[ -f "$entry" ] || { echo "no menu entry at $entry"; exit 1; }
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$entry" || { echo "desktop-file-validate refuses $entry"; exit 1; }
else
  echo "desktop-file-validate is not installed (tools/install-deps.sh installs it): the entry is not validated"
fi
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry") icon=$(sed -n 's/^Icon=//p' "$entry")
[ -x "prefix/bin/$exec_name" ] || { echo "the entry runs $exec_name, which is not in prefix/bin"; exit 1; }
for size in 192 512; do
  png="prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png"
  [ "$(head -c 8 "$png" 2>/dev/null | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
    { echo "no $size px icon at $png"; exit 1; }
  [ "$(od -An -N8 -j16 -tu1 "$png" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')" = "${size}x${size}" ] ||
    { echo "$png is not ${size}x${size}"; exit 1; }
done
play() { ./prefix/bin/grumbo --headless --autoplay --matches 1 --seed 3 --data-dir "$work/data" "$@"; }

play > out.txt
grep -q '^match 1:' out.txt || { echo "the installed game played no match:"; cat out.txt; exit 1; }

mv prefix/share/grumbo moved
if play > out.txt 2> err.txt; then echo "the installed game ran without its data"; exit 1; fi
grep -q -- '--assets-dir' err.txt || { echo "no hint at --assets-dir:"; cat err.txt; exit 1; }

play --assets-dir "$work/moved" > out.txt
grep -q '^match 1:' out.txt || { echo "--assets-dir did not bring the data back:"; cat out.txt; exit 1; }
echo "the installed game plays from $work"
