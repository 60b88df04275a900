#!/usr/bin/env bash
# Runs every fuzz target in turn with clang's libFuzzer, MINUTES minutes each (default 1), and
# prints the executions and findings per target.
#
#   scripts/fuzz.sh 3                      # every target, three minutes each
#   scripts/fuzz.sh 1 scene_file prefs     # only these
#   FH_FUZZ_MERGE=1 scripts/fuzz.sh 1      # afterwards, add the inputs that reach new code to fuzz/corpus
#   scripts/fuzz.sh 0                      # only build
#
# The engine is built with clang 16, AddressSanitizer and UBSan in build-fuzz ($FH_FUZZ_BUILD_DIR).
# New inputs collect in build-fuzz/corpus/<name> (kept for the next run, out of the committed
# corpus); a finding is written to build-fuzz/findings/<name>/ and reproduced with
# `build-fuzz/fuzz/<name>_fuzz <file>` (see fuzz/README.md).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-1}
shift || true
build=${FH_FUZZ_BUILD_DIR:-build-fuzz}
jobs=${FH_JOBS:-4}  # the build machine is shared

scripts/setup.sh --fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -Wno-error=overloaded-virtual"
CC=clang-16 CXX=clang++-16 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFH_BUILD_BENCH=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz
# MINUTES 0: only build (libFuzzer would take -max_total_time=0 as no limit).
[ "$minutes" -gt 0 ] || exit 0

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi

# The symbolizer of the compiler's own version: an older one cannot read clang 16's debug
# information, and a finding would print raw addresses.
symbolizer=/usr/lib/llvm-16/bin/llvm-symbolizer
"$symbolizer" --version 2>/dev/null | grep -q "LLVM version 16\." ||
  { echo "fuzz: no llvm-symbolizer of version 16 at $symbolizer (scripts/setup.sh --fuzz installs it)" >&2; exit 1; }
export ASAN_SYMBOLIZER_PATH=$symbolizer
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:external_symbolizer_path=$symbolizer"
export ASAN_OPTIONS="detect_leaks=1:external_symbolizer_path=$symbolizer"
summary=()
total=0
for t in "${targets[@]}"; do
  exe="$build/fuzz/${t}_fuzz"
  [ -x "$exe" ] || { echo "fuzz: no target $t" >&2; exit 1; }
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  log="$build/findings/$t.log"
  echo "fuzz: $t for $minutes min"
  # A finding ends that target's run (mend it, then run the target again); it lands in findings/.
  "$exe" -max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$t/" \
    "$build/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1 || true
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  runs=${runs:-0}
  findings=$(find "$build/findings/$t" -type f | wc -l)
  total=$((total + runs))
  summary+=("$(printf '%-22s %12s executions %4s findings' "$t" "$runs" "$findings")")
  if [ "${FH_FUZZ_MERGE:-0}" = 1 ]; then
    "$exe" -merge=1 -max_len=8192 "fuzz/corpus/$t" "$build/corpus/$t" >>"$log" 2>&1 || true
  fi
done
printf '%s\n' "${summary[@]}"
echo "fuzz: $total executions in total"
