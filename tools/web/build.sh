#!/usr/bin/env bash
# make web: the libraries from the cache (built once), then the game into build-web/: grumbo.html, .js, .wasm, .data.
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=/usr/share/nodejs
prefix=$(bash tools/web/build-deps.sh | tail -1)
# The desktop build's compiler launchers do not know emcc.
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
if [ ! -f build-web/build.ninja ] || ! grep -q "GRUMBO_WEB_PREFIX:PATH=$prefix\$" build-web/CMakeCache.txt; then
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRUMBO_WEB_PREFIX:PATH="$prefix" >/dev/null
fi
cmake --build build-web -j "${JOBS:-$(nproc)}"
ls -l build-web/grumbo.html build-web/grumbo.js build-web/grumbo.wasm build-web/grumbo.data
