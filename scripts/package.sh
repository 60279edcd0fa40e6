#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package in the build folder and checks it as Debian does: lintian reports no
# error, the desktop entry passes desktop-file-validate without a hint, and the AppStream metadata
# passes appstreamcli validate without a warning.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
hints=$(desktop-file-validate "$root/packaging/tagsmith.desktop" 2>&1 || true)
if [ -n "$hints" ]; then
  echo "$hints"
  exit 1
fi
appstreamcli validate --no-net "$root/packaging/tagsmith.metainfo.xml"
cd "$build"
cpack -G DEB > cpack.log || { cat cpack.log; exit 1; }
deb=$(ls -t tagsmith_*.deb | head -1)
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "$deb: lintian, desktop-file-validate and appstreamcli passed"
