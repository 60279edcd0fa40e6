#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark; each prints its figure beside a baseline measured in the same run.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
QT_QPA_PLATFORM=offscreen "$build/bench/bench_open"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_table"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_preview"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_markup"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_completion"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_typing"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_check"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_start"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_site"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_findinsite"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_sitemove"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_sitecheck"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_longline"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_scrolljump"
"$build/bench/bench_serverpage"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$here/scripts/bench-startup.sh" "$build"
fi
"$here/scripts/bench-startup.sh" "$build"
