#!/usr/bin/env bash
# Makes the Debian package of the build and checks it as a distribution would: lintian finds no
# error, the program is where section games puts it (/usr/games) with the copyright file and the
# changelog beside the other documents, the description fits a terminal, and the unpacked program
# still finds its resources and plays into the main menu.
#
#   package_test.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/*.deb)

# Errors fail the test; warnings are shown.
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian reports errors"; }
grep -E "^[EW]:" "$work/lintian.log" || true

contents=$(dpkg-deb -c "$deb")
for f in ./usr/games/fernhollow ./usr/share/doc/fernhollow/copyright ./usr/share/doc/fernhollow/changelog.gz \
         ./usr/share/fernhollow/Scenes/BuildList.json; do
  grep -q " $f\$" <<<"$contents" || fail "the package lacks $f"
done
! grep -q " ./usr/bin/" <<<"$contents" || fail "a package of section games keeps its program out of /usr/bin"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the section is not games"
if dpkg-deb -f "$deb" Description | awk 'length > 80 { found = 1 } END { exit !found }'; then
  fail "a description line is longer than 80 characters"
fi
dpkg-deb -x "$deb" "$work/root"
zcat "$work/root/usr/share/doc/fernhollow/changelog.gz" | head -1 | grep -q "^fernhollow ($(dpkg-deb -f "$deb" Version))" ||
  fail "the changelog's latest entry is not the package's version"

cd "$work"
env -u FH_RESOURCES -u FH_BUILD_RESOURCES FERNHOLLOW_DATA_DIR="$work/data" \
  "$work/root/usr/games/fernhollow" --headless --frames 240 --server-base http://127.0.0.1:1 >"$work/run.log" 2>&1 ||
  { cat "$work/run.log" >&2; fail "the packaged program did not run"; }
if grep -q "\[Error\]" "$work/run.log"; then cat "$work/run.log" >&2; fail "the packaged program logged errors"; fi
echo "package test: passed"
