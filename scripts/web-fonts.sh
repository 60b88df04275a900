#!/usr/bin/env bash
# The CJK faces of the web build, written into a folder that the page packs beside its other
# faces (/fonts in the page's file system, where FontRegistry looks; web/CMakeLists.txt packs
# Noto Sans, Noto Sans Arabic and Noto Sans Thai as they are):
#
#   scripts/web-fonts.sh OUT_DIR
#
# The CJK collection (19.5 MB, every face of four languages) is cut down to one face per language
# (Japanese, Korean, Simplified Chinese) with only the characters the app's own texts use (every
# language file, so that a language's name in its own script draws everywhere), plus ASCII,
# Latin-1, the general and CJK punctuation, the mathematical operators, full-width forms, the
# kana and the Hangul letters. A character outside the subsets (a cross-promoted
# game's name in a downloaded catalogue, say) shows as a box in the browser.
# Rewritten only when the inputs (this script, the collection, the language files) change.
set -euo pipefail
out=${1:?usage: scripts/web-fonts.sh OUT_DIR}
repo=$(cd "$(dirname "$0")/.." && pwd)
fonts=/usr/share/fonts
cjk=$fonts/opentype/noto/NotoSansCJK-Regular.ttc

if ! command -v pyftsubset >/dev/null; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  # Another installation may hold the package database for a moment.
  for attempt in 1 2 3 4 5 6; do
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends fonttools && break
    sleep 5
  done
fi

mkdir -p "$out"

texts=("$repo"/resources/Xml/Localization/*.xml)
# Beside the folder, not in it: everything in it is packed into the page.
stamp="$out.inputs"
inputs=$(sha256sum "$0" "$cjk" "${texts[@]}" | sha256sum | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$inputs" ]; then exit 0; fi

text=$(mktemp)
trap 'rm -f "$text"' EXIT
cat "${texts[@]}" > "$text"
# The mathematical operators too: the gate writes its minus as U+2212, which Noto Sans lacks.
ranges="U+0020-007E,U+00A0-00FF,U+2010-2027,U+2200-22FF,U+3000-30FF,U+3130-318F,U+FF00-FFEF"
# The faces of the collection, found by their family names (with the system's Python, which has
# fonttools, whatever python3 comes first on the PATH).
/usr/bin/python3 - "$cjk" > "$text.faces" <<'PY'
import sys
from fontTools.ttLib import TTCollection
for i, font in enumerate(TTCollection(sys.argv[1]).fonts):
    family = font["name"].getDebugName(1)
    for suffix, lang in (("CJK JP", "jp"), ("CJK KR", "kr"), ("CJK SC", "sc")):
        if family == "Noto Sans " + suffix:
            print(i, lang)
PY
while read -r index lang; do
  pyftsubset "$cjk" --font-number="$index" --text-file="$text" --unicodes="$ranges" \
    --layout-features='*' --output-file="$out/NotoSansCJK$lang-Regular.otf"
done < "$text.faces"
rm -f "$text.faces"
echo "$inputs" > "$stamp"
