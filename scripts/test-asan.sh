#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the whole suite against the sanitizer build: any AddressSanitizer or UndefinedBehaviorSanitizer
# report ends the process that made it, so its test fails.
set -euo pipefail
build=${1:-build-asan}
here=$(cd "$(dirname "$0")" && pwd)
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# Leaks are not checked: Qt WebEngine (Chromium) and fontconfig keep what they allocate until the
# process ends, and that is all LeakSanitizer reports. Sized-delete mismatches are not checked either:
# Chromium inside libQt6WebEngineCore frees its own objects so when a page is destroyed. The
# one-definition-rule check stays on: the launcher and the program module share no state of their own.
export ASAN_OPTIONS="detect_leaks=0:new_delete_type_mismatch=0:halt_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
exec "$here/test.sh" "$build" "${@:2}"
