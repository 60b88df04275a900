#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop expects of it: the launcher
# entry and the AppStream file validate, the icons and the manual page are in place, and the
# installed app starts headless from an unrelated folder and plays into the main menu.
#
#   install_test.sh <build folder> <app id>
set -euo pipefail
build=$(cd "$1" && pwd)
id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() { echo "install test: $*" >&2; exit 1; }

desktop-file-validate "$build/packaging/$id.desktop" || fail "the desktop entry does not validate"
appstreamcli validate --no-net --explain "$build/packaging/$id.metainfo.xml" ||
  fail "the AppStream metainfo does not validate"

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
share=$prefix/share
for f in "applications/$id.desktop" "metainfo/$id.metainfo.xml" "icons/hicolor/scalable/apps/$id.svg" \
         "icons/hicolor/16x16/apps/$id.png" "icons/hicolor/512x512/apps/$id.png" \
         "man/man6/fernhollow.6.gz" "fernhollow/Scenes/BuildList.json" "fernhollow/Sprites/1x/sprites.json"; do
  [ -s "$share/$f" ] || fail "the install lacks share/$f"
done
desktop-file-validate "$share/applications/$id.desktop" || fail "the installed desktop entry does not validate"

# Every action of the launcher entry opens a scene of the build.
scenes=$(cat "$share/fernhollow/Scenes/BuildList.json")
for scene in Meadow Burrow Forest Dressup Kitchen Reef Snowfield; do
  grep -qx "Exec=fernhollow --shortcut $scene" "$share/applications/$id.desktop" ||
    fail "the desktop entry has no action for the play scene $scene"
done
while read -r scene; do
  case "$scenes" in *"\"$scene\""*) ;; *) fail "the desktop action for '$scene' names no scene of the build" ;; esac
done < <(sed -n 's/^Exec=fernhollow --shortcut //p' "$share/applications/$id.desktop")

# From a folder with no resources in it, with a data folder of its own, the installed copy must
# find everything beside itself: after the three-second splash it shows the same main menu,
# pixel for pixel, as the copy in the build tree (both run on the same virtual clock).
run=$prefix/elsewhere
mkdir -p "$run"
cd "$run"
for copy in installed built; do
  exe=$prefix/bin/fernhollow
  [ "$copy" = built ] && exe=$build/app/fernhollow
  if ! env -u FH_RESOURCES -u FH_BUILD_RESOURCES FERNHOLLOW_DATA_DIR="$prefix/data-$copy" \
      "$exe" --headless --frames 240 --screenshot "239:$prefix/$copy.png" >"$prefix/$copy.log" 2>&1; then
    cat "$prefix/$copy.log" >&2
    fail "the $copy app did not run"
  fi
  if grep -q "\[Error\]" "$prefix/$copy.log"; then cat "$prefix/$copy.log" >&2; fail "the $copy app logged errors"; fi
done
cmp -s "$prefix/installed.png" "$prefix/built.png" || fail "the installed app shows another picture than the built one"
echo "install test: passed"
