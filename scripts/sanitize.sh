#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in a build folder of its
# own (build-asan, or $FH_ASAN_BUILD_DIR) and runs the whole test suite there. The first fault a
# sanitizer sees ends the program with its report, so the test that hit it fails.
# Benchmarks are left out: their figures mean nothing under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${FH_ASAN_BUILD_DIR:-build-asan}
jobs=${FH_JOBS:-$(nproc)}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# -O1 with line tables only (-g1): what AddressSanitizer's reports need, at much less compile time
# than -O2 with full debug information, which keeps CI within its time on a small machine.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFH_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j "$jobs"
# Leak checking is off: what it reports comes from system libraries behind SDL and fontconfig
# (libdbus, drivers loaded and unloaded at run time), not from our code; lsan.supp lists the known
# ones for a run with detect_leaks=1.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=0:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
