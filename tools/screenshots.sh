#!/usr/bin/env bash
# Pictures of the windows on the demo settings: the main window with each of
# its tabs, the Options dialog and the progress window during a demo run, as
# PNG files in build/screenshots, taken under Xvfb. With --docs, small copies
# go to docs/screenshots for the README as well.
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
export ODBCSYSINI=$demo ODBCINI=$demo/odbc.ini TAMSEL_CONFIG_DIR=$demo/config
# The run saves the run options into its settings file: a copy keeps the demo's as it is.
cp "$demo/Tamsel.INI" "$out/Tamsel.INI"
small=()
if [ "${1:-}" = "--docs" ]; then
  mkdir -p docs/screenshots
  small=(--small "$PWD/docs/screenshots")
fi
xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb \
  build/release/programs/tamsel-screenshots "$out" "${small[@]}" -i "$out/Tamsel.INI"
echo "pictures: $out"
