#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target of a fuzz build for SECONDS each and prints its executions and crashes.
#   tests/fuzz/run.sh BUILD_DIR SECONDS
set -uo pipefail
build=$1 secs=$2
src=$(cd "$(dirname "$0")" && pwd)
status=0
printf '%-26s %12s %8s\n' target executions crashes
for bin in "$build"/fuzz/fuzz_*; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  corpus=${name#fuzz_}
  work="$build/fuzz/corpus-$corpus"
  mkdir -p "$work" "$build/fuzz/crashes"
  log="$build/fuzz/$name.log"
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$bin" -max_total_time="$secs" -print_final_stats=1 \
    -artifact_prefix="$build/fuzz/crashes/$name-" "$work" "$src/corpus/$corpus" >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  crashes=$(ls "$build/fuzz/crashes" 2>/dev/null | grep -c "^$name-")
  [ $rc -ne 0 ] && [ "$crashes" -eq 0 ] && crashes="error"
  printf '%-26s %12s %8s\n' "$name" "${runs:-?}" "$crashes"
  [ $rc -eq 0 ] || { status=1; echo "  see $log"; }
done
exit $status
