#!/usr/bin/env bash
# Builds the web build's libraries once from Debian source packages into a cache outside the checkout:
# ${XDG_CACHE_HOME:-~/.cache}/grumbo/web-deps/KEY, KEY naming the emscripten and source versions and this script.
# Prints the prefix on its last line. Header-only libraries are copied from the host's /usr/include folders.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export NODE_PATH=/usr/share/nodejs
JOBS=${JOBS:-$(nproc)}
PKGS=(libsdl2 libsdl2-mixer bullet sqlite3)

srcver() { apt-cache showsrc --only-source "$1" | awk '/^Version:/{print $2}' | sort -V | tail -1; }
emver=$(dpkg-query -W -f='${Version}' emscripten)
key_text="emscripten=$emver"
for p in "${PKGS[@]}"; do
  v=$(srcver "$p")
  [ -n "$v" ] || { echo "no source package $p (is deb-src configured? run tools/install-web-deps.sh)" >&2; exit 1; }
  key_text+=" $p=$v"
done
key_text+=" script=$(cat "$0" "$here"/*.cmake | sha256sum | cut -c1-12)"
key=$(echo "$key_text" | sha256sum | cut -c1-16)
root="${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/grumbo/web-deps"
prefix="$root/$key"
if [ -f "$prefix/.done" ]; then
  echo "$prefix"
  exit 0
fi
echo "building web libraries into $prefix ($key_text)" >&2
work="$root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib"
cd "$work"
for p in "${PKGS[@]}"; do
  apt-get source -q "$p" >"$work/source-$p.log" 2>&1 || { cat "$work/source-$p.log" >&2; exit 1; }
done
dir_of() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# Built as the game is (cmake/GrumboWeb.cmake): link-time optimised with it, with wasm's vector instructions.
opt=(-O3 -flto -msimd128 -ffp-contract=off)
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_C_FLAGS="${opt[*]}" -DCMAKE_CXX_FLAGS="${opt[*]}")
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""

t0=$(date +%s)
sdl=$(dir_of libsdl2)
# SDL2's configure runs some 160 serial compiler checks (about 4 minutes); their results for these versions
# are recorded in sdl2-checks.cmake. Other versions run them all and record a new file beside the libraries.
checks_for="emscripten=$emver libsdl2=$(srcver libsdl2)"
seed=()
grep -qxF "# for: $checks_for" "$here/sdl2-checks.cmake" 2>/dev/null && seed=(-C "$here/sdl2-checks.cmake")
emcmake cmake -S "$sdl" -B "$work/sdl2" "${common[@]}" "${seed[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >"$work/sdl2-configure.log" 2>&1 || { tail -40 "$work/sdl2-configure.log" >&2; exit 1; }
t1=$(date +%s)
cmake --build "$work/sdl2" -j "$JOBS" >"$work/sdl2-build.log" 2>&1 && cmake --install "$work/sdl2" >/dev/null
echo "SDL2: configure $((t1 - t0)) s, build $(($(date +%s) - t1)) s" >&2

t0=$(date +%s)
mix=$(dir_of libsdl2-mixer)
off=()
for c in CMD FLAC GME MOD MIDI OPUS VORBIS MP3 WAVPACK; do off+=(-DSDL2MIXER_$c=OFF); done
emcmake cmake -S "$mix" -B "$work/mixer" "${common[@]}" -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_WAVE=ON "${off[@]}" >"$work/mixer.log" 2>&1 ||
  { tail -40 "$work/mixer.log" >&2; exit 1; }
cmake --build "$work/mixer" -j "$JOBS" >>"$work/mixer.log" 2>&1 && cmake --install "$work/mixer" >/dev/null
echo "SDL2_mixer: $(($(date +%s) - t0)) s" >&2

t0=$(date +%s)
bullet=$(dir_of bullet)
emcmake cmake -S "$bullet" -B "$work/bullet" "${common[@]}" -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON >"$work/bullet.log" 2>&1 || { tail -40 "$work/bullet.log" >&2; exit 1; }
cmake --build "$work/bullet" -j "$JOBS" --target LinearMath BulletCollision BulletDynamics >>"$work/bullet.log" 2>&1
mkdir -p "$prefix/include/bullet"
(cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
find "$work/bullet" -name 'lib*.a' -exec cp {} "$prefix/lib/" \;
echo "Bullet: $(($(date +%s) - t0)) s" >&2

t0=$(date +%s)
sq=$(dir_of sqlite3)
mkdir -p "$work/sqlite-host"
(cd "$work/sqlite-host" && "$sq/configure" --disable-tcl >/dev/null 2>&1 && make -j "$JOBS" sqlite3.c >"$work/sqlite.log" 2>&1)
emcc "${opt[@]}" -c "$work/sqlite-host/sqlite3.c" -o "$work/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$work/sqlite-host/sqlite3.h" "$prefix/include/"
echo "SQLite: $(($(date +%s) - t0)) s" >&2

for d in glm nlohmann CLI stb tweeny; do cp -r "/usr/include/$d" "$prefix/include/"; done
printf '#include "stb_image.h"\n#include "stb_image_write.h"\n#include "stb_truetype.h"\n' >"$work/stb.c"
emcc "${opt[@]}" -c "$work/stb.c" -o "$work/stb.o" -I"$prefix/include/stb" -DSTB_IMAGE_IMPLEMENTATION \
  -DSTB_IMAGE_WRITE_IMPLEMENTATION -DSTB_TRUETYPE_IMPLEMENTATION
emar rcs "$prefix/lib/libstb.a" "$work/stb.o"

if [ ${#seed[@]} -eq 0 ]; then
  {
    echo "# SDL2's configure check results under emscripten, recorded by tools/web/build-deps.sh from a full run."
    echo "# for: $checks_for"
    grep -E '^(HAVE_[A-Za-z0-9_]*|LIBC_IS_GLIBC|STDC_HEADERS):INTERNAL=' "$work/sdl2/CMakeCache.txt" |
      sed -E 's/^([^:]*):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
  } >"$prefix/sdl2-checks.cmake"
  echo "recorded SDL2's checks: copy $prefix/sdl2-checks.cmake to tools/web/ to skip them next time" >&2
fi
echo "$key_text" >"$prefix/.done"
rm -rf "$work"
echo "$prefix"
