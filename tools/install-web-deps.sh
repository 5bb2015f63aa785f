#!/usr/bin/env bash
# Installs what the web build and its browser test need beyond the desktop's packages (make web installs
# those first: the build tools and the headers the web libraries are built with), only when something is
# missing: Debian's emscripten, chromium, fonttools (pyftsubset cuts the font to the game's texts), brotli (the
# page's compressed copies), and the tools that fetch and unpack Debian source packages (the web build
# compiles SDL2, SDL2_mixer, Bullet and SQLite from them). Adds a deb-src entry beside the existing Debian
# sources when there is none.
set -eu
PACKAGES=(emscripten chromium dpkg-dev tcl python3 gzip fonttools python3-fonttools brotli)
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
update=0
if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  src=/etc/apt/sources.list.d/debian.sources
  if [ -f "$src" ]; then
    echo "adding Debian source package entries (deb-src) beside $src"
    sed 's/^Types: deb$/Types: deb-src/' "$src" | $SUDO tee /etc/apt/sources.list.d/grumbo-deb-src.sources >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee /etc/apt/sources.list.d/grumbo-deb-src.list >/dev/null
  fi
  update=1
fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing missing packages: ${missing[*]}"
  update=1
fi
[ $update -eq 1 ] && $SUDO apt-get update -q
[ ${#missing[@]} -gt 0 ] && $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
exit 0
