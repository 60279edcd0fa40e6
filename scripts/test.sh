#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the tests a build holds: unit and widget tests offscreen, end-to-end tests on a virtual X
# display. Arguments after the build folder go to ctest (-R, -E, --repeat ...).
set -euo pipefail
build=${1:-build}
shift || true
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
export QT_QPA_PLATFORM=offscreen
cd "$build"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "${TEST_JOBS:-2}" --timeout 300 "$@"
fi
exec ctest --output-on-failure -j "${TEST_JOBS:-2}" --timeout 300 "$@"
