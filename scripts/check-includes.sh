#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails, naming the lines, when a source under src/ includes a header of a folder above its own.
# The folders stand in layers, each using only those below it:
#   app, launcher  >  documents, search, insert, options  >  editor  >  core, desktop  >  platform
# Two edges across are allowed: File New shows the New Page dialog (documents -> insert), and the
# program module exports the entry whose type the launcher declares (app -> launcher/Launch.h).
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A layer=([platform]=0 [core]=1 [desktop]=1 [editor]=2 [documents]=3 [search]=3 [insert]=3
                  [options]=3 [app]=4 [launcher]=4)
allowed=" documents->insert/ app->launcher/Launch.h "
bad=()
while IFS=: read -r file line text; do
  from=${file#src/}; from=${from%%/*}
  target=$(sed -E 's/^#include "([^"]+)".*/\1/' <<<"$text")
  to=${target%%/*}
  [ "$to" = "$from" ] && continue
  [ -n "${layer[$to]:-}" ] || continue
  if [ -z "${layer[$from]:-}" ]; then
    bad+=("$file:$line: $from is no folder of the layers; add it to scripts/check-includes.sh")
    continue
  fi
  [ "${layer[$to]}" -lt "${layer[$from]}" ] && continue
  case "$allowed" in *" $from->$to/ "* | *" $from->$target "*) continue ;; esac
  bad+=("$file:$line: $from includes $target, which is not below it")
done < <(grep -rnE '^#include "[a-z]+/' src --include='*.cpp' --include='*.h')
if [ ${#bad[@]} -gt 0 ]; then
  echo "Includes that point up or across:"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "Includes: every folder uses only those below it."
