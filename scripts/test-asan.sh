#!/usr/bin/env bash
# Runs the whole suite against the sanitizer build: any AddressSanitizer or UndefinedBehaviorSanitizer
# report ends the process that made it, so its test fails.
set -euo pipefail
build=${1:-build-asan}
here=$(cd "$(dirname "$0")" && pwd)
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:halt_on_error=1:detect_odr_violation=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
exec "$here/test.sh" "$build"
