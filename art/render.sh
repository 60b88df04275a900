#!/usr/bin/env bash
# Renders one SVG picture to PNG for the build.
#
#   render.sh <picture.svg> <out.png> <zoom>
#
# Zoom 1 gives the picture at its designed size (its width and height in px), zoom 2 the "2x"
# set at twice the width and height. The PNG is written beside the target and moved into place
# only when it is complete, so a failed run never leaves a half picture that looks up to date.
# On failure prints "content: cannot convert <file>: <reason>" and exits non-zero.
set -u

if [ $# -ne 3 ]; then
  echo "usage: render.sh <picture.svg> <out.png> <zoom>" >&2
  exit 2
fi
src=$1
out=$2
zoom=$3

fail() {
  echo "content: cannot convert $src: $*" >&2
  exit 1
}

[ -r "$src" ] || fail "the file cannot be read"
command -v rsvg-convert >/dev/null || fail "rsvg-convert is not installed (run scripts/setup.sh)"
mkdir -p "$(dirname "$out")" || fail "cannot create the folder of $out"

tmp="$out.part"
if ! err=$(rsvg-convert --zoom "$zoom" --format png --output "$tmp" "$src" 2>&1); then
  rm -f "$tmp"
  fail "$(printf '%s' "${err:-rsvg-convert failed}" | tr '\n' ' ')"
fi
if [ ! -s "$tmp" ]; then
  rm -f "$tmp"
  fail "rsvg-convert wrote no picture"
fi
mv -f "$tmp" "$out" || fail "cannot write $out"
