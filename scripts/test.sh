#!/usr/bin/env bash
# Builds everything and runs all tests. Tests run with HOME pointing at a fresh
# temporary folder and with their own virtual display (Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

bash "$root/scripts/build.sh" "$build" -DULKA_SANITIZER_BUILDS="$root/build-sanitizers"
bash "$root/scripts/build-sanitizers.sh" "$root/build-sanitizers"

home=$(mktemp -d /tmp/ulka-test-home.XXXXXX)
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

export HOME="$home" DISPLAY="$display"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 900
