#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On the X display: start to splash visible, beside an empty Qt window started the same way; a
# second start with a file until that file's window shows in the running instance; memory, the
# views drawing as they do on a desktop; and the preview of a window switched to with Ctrl+Tab
# coming back on the screen.
set -euo pipefail
build=$1
home=$(mktemp -d)
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
ini=$XDG_CONFIG_HOME/Tagsmith/Tagsmith.ini
mkdir -p "$XDG_CONFIG_HOME/Tagsmith"
printf '[Settings]\nFirstRun=False\nsplitscreen=0\n' > "$ini"
running=
trap '[ -n "$running" ] && kill "$running" 2>/dev/null && wait "$running" 2>/dev/null; rm -rf "$home"' EXIT

# Milliseconds from the start of a command until a visible window with this name exists. A start
# the X server turned away (it refuses connections now and then when they come this fast) is
# started again; a window that never comes ends the benchmark.
time_to_window() {
  local name=$1 keep=$2; shift 2
  local start end pid tries=0
  while :; do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; do
      sleep 0.005
      if ! kill -0 "$pid" 2>/dev/null && [ "$keep" = kill ]; then break; fi
      if (( ($(date +%s%N) - start) / 1000000 > 20000 )); then echo "no window '$name'" >&2; exit 1; fi
    done
    end=$(date +%s%N)
    if xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; then break; fi
    tries=$((tries + 1))
    (( tries < 5 )) || { echo "'$*' did not start" >&2; exit 1; }
  done
  if [ "$keep" = kill ]; then kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; fi
  echo $(( (end - start) / 1000000 ))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
report() {
  awk -v n="$1" -v s="$2" -v e="$3" -v t="$4" \
    'BEGIN { printf "%-44s %10.1f ms  baseline %10.1f ms  ratio %5.2f  (target <= %s)\n", n, s, e, s / e, t }'
}

empty=$(for i in 1 2 3 4 5; do time_to_window '^Empty window$' kill "$build/bench/bench_emptywindow"; done | median)
splash=$(for i in 1 2 3 4 5; do
  time_to_window '^Tagsmith splash$' kill "$build/tagsmith"
  sed -i 's/^LastHandle=.*/LastHandle=0/' "$ini"
done | median)
report "start to splash visible" "$splash" "$empty" 2.0

# The running instance, idle with its main window shown; each second start names another file.
"$build/tagsmith" >/dev/null 2>&1 &
running=$!
until xdotool search --onlyvisible --name '^Tagsmith$' >/dev/null 2>&1; do sleep 0.05; done
sleep 2
handoff=$(for i in 1 2 3 4 5; do
  printf '<p>%s</p>\n' "$i" > "$home/handed$i.html"
  time_to_window "handed$i.html" wait "$build/tagsmith" "$home/handed$i.html"
  sleep 1
done | median)
report "second start until its file is open (250 ms)" "$handoff" "$empty" "$(awk -v e="$empty" 'BEGIN { printf "%.1f", 250 / e }')"

QT_QPA_PLATFORM=xcb "$build/bench/bench_memory"
QT_QPA_PLATFORM=xcb "$build/bench/bench_sight"
QT_QPA_PLATFORM=xcb "$build/bench/bench_bigpage"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_typing"
