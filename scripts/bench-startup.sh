#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start to splash visible, beside an empty Qt window started the same way (on the X display).
set -euo pipefail
build=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
mkdir -p "$XDG_CONFIG_HOME/Tagsmith"
printf '[Settings]\nFirstRun=False\nsplitscreen=0\n' > "$XDG_CONFIG_HOME/Tagsmith/Tagsmith.ini"

# Milliseconds from the start of a program until a visible window with this name exists.
time_to_window() {
  local name=$1; shift
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  local pid=$!
  until xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; do sleep 0.005; done
  end=$(date +%s%N)
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  echo $(( (end - start) / 1000000 ))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

empty=$(for i in 1 2 3 4 5; do time_to_window '^Empty window$' "$build/bench/bench_emptywindow"; done | median)
splash=$(for i in 1 2 3 4 5; do time_to_window '^Tagsmith splash$' "$build/tagsmith"; sed -i 's/^LastHandle=.*/LastHandle=0/' "$XDG_CONFIG_HOME/Tagsmith/Tagsmith.ini"; done | median)
awk -v s="$splash" -v e="$empty" 'BEGIN { printf "%-44s %10.1f ms  baseline %10.1f ms  ratio %5.2f  (target <= 1.5)\n", "start to splash visible", s, e, s / e }'
