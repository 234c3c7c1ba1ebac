#!/usr/bin/env bash
# Makes the Wine prefix that WINEPREFIX names, unless it is there already,
# and gives it the dialog font's metrics. Wine ships no Verdana and would
# size the dialog by whatever narrower family it falls back on (713x495
# instead of 831x536), cutting off the showcase. DejaVu Sans has Verdana's
# base units at 96 DPI, as the Linux program relies on too; on Windows the
# template's own font is there.
#   WINEPREFIX=DIR bash scripts/wine-prefix.sh
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX names the prefix to make}"
export WINEDEBUG=${WINEDEBUG:--all}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # No .NET or Gecko installers in a fresh prefix.
  WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init >/dev/null 2>&1 || true
fi
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Verdana /d 'DejaVu Sans' /f >/dev/null 2>&1
wineserver -w
