#!/usr/bin/env bash
# Fails when a C++ source differs from the committed .clang-format. The formatter's version is
# pinned (scripts/setup.sh installs it), since each version lays out some constructs differently.
# `scripts/check-format.sh --fix` rewrites the files instead.
set -euo pipefail
cd "$(dirname "$0")/.."
formatter=clang-format-14
if ! command -v "$formatter" >/dev/null; then
  echo "check-format: $formatter is missing; run scripts/setup.sh" >&2
  exit 1
fi
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\n' "${files[@]}" | xargs -r "$formatter" -i
  exit 0
fi
# The formatter names each differing file in its warnings; run it in parallel batches.
mapfile -t bad < <(printf '%s\n' "${files[@]}" | xargs -r -P "$(nproc)" -n 20 "$formatter" --dry-run 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#bad[@]} -ne 0 ]; then
  echo "check-format: ${#bad[@]} file(s) differ from .clang-format (scripts/check-format.sh --fix mends them):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
