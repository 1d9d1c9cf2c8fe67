#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over the program's own sources
# (every subsystem with its ui/ folder; not moc, rcc or other generated files,
# which live in the build folder) and fails on any finding: .clang-tidy makes
# every finding an error. The tests and benchmarks are left out: they copy on
# purpose (snapshots to compare with) and would more than double the time.
#   bash tools/check-tidy.sh [BUILD_DIR [FOLDERS]]
# BUILD_DIR (default build/) is built already: clang-tidy reads its
# compile_commands.json and the generated moc files. FOLDERS, a regular
# expression, narrows the run, e.g. 'store' or 'stock/bom\.cpp'.
# WARMELIO_TIDY_JOBS (default 2) is the number of clang-tidy processes.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
FOLDERS=${2:-main|app|widgets|store|catalogue|kinds|stock|search|settings|about|layout}
JOBS=${WARMELIO_TIDY_JOBS:-2}
[ -f "$BUILD_DIR/compile_commands.json" ] || { echo "no $BUILD_DIR/compile_commands.json" >&2; exit 2; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# The file arguments are regular expressions over the build's file names.
run-clang-tidy -p "$BUILD_DIR" -j"$JOBS" -quiet \
  "^$PWD/($FOLDERS)(/|$)" >"$log" 2>&1 || status=$?
# The findings, without the per-file chatter.
grep -v -e 'warnings\? generated\.$' -e '^Suppressed [0-9]* warnings' -e '^Use -header-filter' \
  -e '^clang-tidy-1[0-9]* ' -e '^Running clang-tidy' -e '^[0-9]* warnings\? treated as errors' \
  "$log" || true
[ "$status" -eq 0 ] && echo "clang-tidy: no findings"
exit "$status"
