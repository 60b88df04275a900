#!/usr/bin/env bash
# Makes one sound for the build by running its recipe.
#
#   make.sh <recipe.sh> <out.wav|out.ogg>
#
# A recipe is a small bash script run with the helpers of lib.sh in an empty scratch folder; it
# builds its sound from sox generators and ends with `finish <file>`, which writes the result in
# the output's format (the extension: .wav 16-bit mono, .ogg Vorbis stereo). The result is moved
# into place only when it is complete and sox can read it back.
# On failure prints "content: cannot convert <recipe>: <reason>" and exits non-zero.
set -u

if [ $# -ne 2 ]; then
  echo "usage: make.sh <recipe.sh> <out.wav|out.ogg>" >&2
  exit 2
fi
recipe=$1
out=$2

fail() {
  echo "content: cannot convert $recipe: $*" >&2
  exit 1
}

[ -r "$recipe" ] || fail "the file cannot be read"
command -v sox >/dev/null || fail "sox is not installed (run scripts/setup.sh)"
case "$out" in
  *.wav | *.ogg) ;;
  *) fail "unknown output format: $out" ;;
esac

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
recipe_abs=$(cd "$(dirname "$recipe")" && pwd)/$(basename "$recipe")
work=$(mktemp -d "${TMPDIR:-/tmp}/fh-sound.XXXXXX") || fail "cannot create a scratch folder"
trap 'rm -rf "$work"' EXIT
result="$work/result.${out##*.}"

if ! (cd "$work" && SOUND_OUT="$result" bash -euo pipefail -c '. "$1"; . "$2"' recipe "$here/lib.sh" "$recipe_abs") \
  >"$work/log" 2>&1; then
  fail "$(tail -n 3 "$work/log" | tr '\n' ' ')"
fi
[ -s "$result" ] || fail "the recipe made no sound (a recipe ends with: finish <file>)"
soxi "$result" >/dev/null 2>&1 || fail "the result does not read back as a sound"
mkdir -p "$(dirname "$out")" || fail "cannot create the folder of $out"
cp "$result" "$out.part" && mv -f "$out.part" "$out" || fail "cannot write $out"
