#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole suite of a build (the sanitizer build by default) run three times in a row while two
# busy loops take a core each, as a busy machine would: every run must pass. ROUNDS changes the
# count; taskset -c 0,1 in front of it makes the machine a two-core one.
set -euo pipefail
build=${1:-build-asan}
rounds=${ROUNDS:-3}
here=$(cd "$(dirname "$0")" && pwd)
run=test.sh
[[ "$build" == *asan* ]] && run=test-asan.sh
loops=()
stop_loops() { [ ${#loops[@]} -eq 0 ] || kill "${loops[@]}" 2>/dev/null || true; }
trap stop_loops EXIT
for _ in 1 2; do
  bash -c 'while :; do :; done' &
  loops+=($!)
done
for round in $(seq "$rounds"); do
  echo "== round $round of $rounds, with two busy loops =="
  start=$(date +%s)
  "$here/$run" "$build"
  echo "== round $round passed in $(($(date +%s) - start)) s =="
done
