#!/usr/bin/env bash
# Counts what a run really asks of the GPU, from a GL trace: draw calls and triangles of every frame.
#   tools/trace-frame-budget.sh [--skip N] [--api gl|egl] OUT.trace -- COMMAND [ARGS...]
# traces COMMAND with apitrace (Debian's `apitrace`), then prints one line
#   trace: F frames counted, draw calls peak D, triangles peak T
# over the frames after the first N (default 60: the start-up, as --stats leaves it out). A frame ends at each
# buffer swap. SDL makes its GLES context through GLX under X (--api gl, the default) and through EGL with
# SDL_VIDEO_X11_FORCE_EGL=1 or the offscreen driver (--api egl).
set -euo pipefail
skip=60
api=gl
while [ $# -gt 0 ]; do
  case "$1" in
    --skip) skip="$2"; shift 2 ;;
    --api) api="$2"; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 3 ] && [ "$2" = "--" ] || { echo "usage: $0 [--skip N] [--api gl|egl] OUT.trace -- COMMAND [ARGS...]" >&2; exit 2; }
command -v apitrace >/dev/null || { echo "apitrace is not installed (apt-get install apitrace)" >&2; exit 1; }
trace="$1"
shift 2
rm -f "$trace"
apitrace trace --api "$api" -o "$trace" "$@" 2> >(grep -v '^apitrace: ' >&2)
apitrace dump --color=never "$trace" | awk -v skip="$skip" '
  function value(name,   m) {
    if (match($0, name " = [A-Z_0-9]+")) { m = substr($0, RSTART, RLENGTH); sub(/.* = /, "", m); return m }
    return ""
  }
  function close_frame() {
    if (frame >= skip) {
      ++counted
      if (calls > peakCalls) peakCalls = calls
      if (tris > peakTris) peakTris = tris
    }
    ++frame; calls = 0; tris = 0
  }
  / (glX|egl)SwapBuffers\(/ { close_frame(); next }
  / glDraw(Arrays|Elements)[A-Za-z]*\(/ {
    ++calls
    mode = value("mode"); count = value("count"); n = value("instancecount")
    if (n == "") n = value("primcount")
    if (n == "") n = 1
    if (mode == "GL_TRIANGLES") tris += int(count / 3) * n
    else if (mode == "GL_TRIANGLE_STRIP" || mode == "GL_TRIANGLE_FAN") tris += (count > 2 ? count - 2 : 0) * n
  }
  END { printf "trace: %d frames counted, draw calls peak %d, triangles peak %d\n", counted, peakCalls, peakTris }'
