#!/usr/bin/env bash
# Pictures of the windows on the demo settings: the main window with each of
# its tabs, the Options dialog and the progress window during a demo run, as
# PNG files in build/screenshots, taken under Xvfb on a copy of the demo in
# /tmp/tamsel-demo. With --docs, small copies go to docs/screenshots for the
# guide's page on the window (docs/window.md) as well.
set -euo pipefail
cd "$(dirname "$0")/.."

# The demo catalogue and its settings (tools/demo.sh builds both).
demo=$PWD/build/demo
if [ ! -f "$demo/Tamsel.INI" ] || [ ! -x build/release/programs/tamsel-screenshots ]; then
  bash tools/demo.sh
fi
command -v xvfb-run >/dev/null || { echo "screenshots: xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }

out=$PWD/build/screenshots
rm -rf "$out"
mkdir -p "$out"

# The pictures show the input file and the folders of the settings: they are
# taken on a copy of the demo in a folder whose name tells nothing of this
# machine. It is made new (never one that is there already, nor through a
# link) and goes again at the end. The run saves its options into this copy,
# so the demo's own settings stay as they are.
neutral=/tmp/tamsel-demo
if ! mkdir -m 700 "$neutral" 2>/dev/null; then
  echo "screenshots: $neutral is there already (another run of this script, or one that was stopped);" \
       "remove it and try again" >&2
  exit 1
fi
trap 'rm -rf -- "$neutral"' EXIT
cp "$demo/oclc-demo.mrc" "$neutral/"
mkdir "$neutral/reports"
cp -R "$demo/config" "$neutral/config"
python3 - "$demo/Tamsel.INI" "$neutral/Tamsel.INI" "$demo" "$neutral" <<'PY'
import sys
source, target, old, new = sys.argv[1:]
with open(source, encoding="utf-8") as f:
    text = f.read()
with open(target, "x", encoding="utf-8") as f:
    f.write(text.replace(old, new))
PY
if grep -qF "$demo" "$neutral/Tamsel.INI"; then
  echo "screenshots: the settings copy still names $demo" >&2
  exit 1
fi
export ODBCSYSINI=$demo ODBCINI=$demo/odbc.ini TAMSEL_CONFIG_DIR=$neutral/config
small=()
if [ "${1:-}" = "--docs" ]; then
  mkdir -p docs/screenshots
  small=(--small "$PWD/docs/screenshots")
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
  build/release/programs/tamsel-screenshots "$out" "${small[@]}" -i "$neutral/Tamsel.INI"
echo "pictures: $out"
