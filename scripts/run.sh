#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program; explains what to do when there is no display to show it on.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
Tagsmith is a desktop program and needs a display, but none is set (DISPLAY and WAYLAND_DISPLAY are empty).
Run `make run` from a terminal inside your desktop session, or, on a machine without one,
start it on a virtual display:  xvfb-run -a make run
MSG
  exit 1
fi
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
build=${BUILD_DIR:-build}
[[ "$build" = /* ]] || build="$here/$build"
exec "$build/tagsmith" "$@"
