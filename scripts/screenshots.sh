#!/usr/bin/env bash
# Regenerates the pictures of docs/images/: the whole-project window test played on a real X
# display (Xvfb), each window saved at its main moment. Never edit the pictures by hand.
# Z7_BUILD names the test build to use (default build/test, configured here when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${Z7_BUILD:-build/test}"
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (package xvfb)." >&2
  exit 1
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZ7_SANITIZE=ON -DZ7_TESTS=ON
fi
cmake --build "$build" -j"${JOBS:-2}" --target test_ui
out="$PWD/docs/images"
mkdir -p "$out"
rm -f "$out"/*.png
# The X libraries keep caches the leak checker would count; the pictures are what matters here.
Z7_SHOTS="$out" QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
  xvfb-run -a -s "-screen 0 1600x1200x24" \
  "$build/bin/test_ui" --gtest_filter='WholeProject.*'
ls "$out"
