#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whether keys typed by a tool that remaps the keyboard for each letter it lacks (xdotool type,
# password managers' auto-type) keep their non-ASCII letters: "Résumé" five times, a key every
# DELAY ms (40 by default), typed ROUNDS times (3) into a bare Qt 6 QScintilla box (bench's
# bare_typing_box, built with TAGSMITH_BENCH=ON) and into Tagsmith with the preview of a page,
# on a virtual display of its own with openbox; the bare box also with a web view below it in the
# same window (--web). Prints how many of the ten "é" each round kept. BARE_ONLY skips Tagsmith.
# PAGE names a page to type at the top of (a copy of it); else a small one.
#   scripts/measure-autotype.sh BENCH_BUILD TAGSMITH_BUILD
set -euo pipefail
bench=${1:?the build folder with bare_typing_box}
build=${2:?the build folder with tagsmith}
delay=${DELAY:-40}
rounds=${ROUNDS:-3}
text="RésuméRésuméRésuméRésuméRésumé"
work=$(mktemp -d)
pids=()
stop() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop EXIT
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
until xdpyinfo >/dev/null 2>&1; do sleep 0.1; done
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; do sleep 0.1; done

# Waits until the file holds as many letters as were typed and has stopped changing.
settled() {
  local file=$1 last="" now
  for _ in $(seq 100); do
    now=$(cat "$file" 2>/dev/null || true)
    [ -n "$now" ] && [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.3
  done
}
kept() { grep -o "é" "$1" 2>/dev/null | wc -l; }

for web in "" --web; do
  for round in $(seq "$rounds"); do
    out="$work/bare$web$round.txt"
    "$bench/bench/bare_typing_box" "$out" $web &
    pid=$!
    window=$(xdotool search --sync --name "Bare QScintilla box" | head -1)
    xdotool windowactivate --sync "$window"
    xdotool type --delay "$delay" "$text"
    settled "$out"
    echo "bare Qt 6 QScintilla box${web:+ with a web view}, round $round: $(kept "$out") of 10 kept ($(cat "$out"))"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  done
done
[ -n "${BARE_ONLY:-}" ] && exit 0

for round in $(seq "$rounds"); do
  home="$work/home$round"
  mkdir -p "$home"
  page="$home/page.html"
  if [ -n "${PAGE:-}" ]; then
    cp "$PAGE" "$page"
  else
    printf '<!DOCTYPE html>\n<html><body>\n<p>A page with a preview.</p>\n</body></html>\n' >"$page"
  fi
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache "$build/tagsmith" "$page" &
  pid=$!
  # A first start asks whether to set the options now: no.
  question=$(xdotool search --sync --name "^Tagsmith$" | head -1)
  xdotool windowactivate --sync "$question"
  xdotool key alt+n
  window=$(xdotool search --sync --name "^Tagsmith - " | head -1)
  xdotool windowactivate --sync "$window"
  # The preview is up once a renderer of the engine runs below the program.
  for _ in $(seq 100); do
    pgrep -f "QtWebEngineProcess.*--type=renderer.*application-name=tagsmith" >/dev/null && break
    pgrep -f "QtWebEngineProcess.*application-name=tagsmith.*--type=renderer" >/dev/null && break
    sleep 0.2
  done
  xdotool key ctrl+Home
  xdotool type --delay "$delay" "$text"
  xdotool key ctrl+s
  for _ in $(seq 50); do grep -q "Résumé\|R.sum" "$page" && break; sleep 0.2; done
  settled "$page"
  first=$(head -1 "$page")
  echo "Tagsmith with a preview, round $round: $(grep -o "é" <<<"$first" | wc -l) of 10 kept (${first%%<*})"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
