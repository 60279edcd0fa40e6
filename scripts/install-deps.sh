#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages Tagsmith needs to build, run and test, skipping those present.
# With "format": only what the formatting and include checks need.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-webengine-dev qt6-svg-dev qt6-image-formats-plugins libqscintilla2-qt6-dev
  libx11-dev libgl-dev
  libgtest-dev libgmock-dev
  fonts-liberation
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick openbox
  dpkg-dev file clang-format shared-mime-info
  apache2-bin libtidy-dev libeditorconfig-dev lintian desktop-file-utils appstream
)
[ "${1:-}" = format ] && packages=(clang-format git)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
