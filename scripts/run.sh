#!/usr/bin/env bash
# Installs what is missing, builds the app and its content, and opens it in a window.
# Extra arguments go to the app (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${FH_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target fernhollow
exec "$build/app/fernhollow" "$@"
