#!/usr/bin/env bash
# Runs every fuzz target for the given seconds, from its seeds and the
# dictionary of markers, into a scratch corpus (the seeds stay as committed).
# A failed property or a sanitizer finding stops with the input saved in the
# scratch folder and a non-zero exit.
#   bash tests/fuzz/run.sh BUILD_DIR SECONDS [TARGET...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=$2
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$here"/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
scratch=$(mktemp -d)
status=0
for t in "${targets[@]}"; do
  mkdir -p "$scratch/$t"
  log="$scratch/$t.log"
  if (cd "$scratch" && "$build/tests/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 \
        -dict="$here/tags.dict" "$scratch/$t" "$here/corpus/$t" >"$log" 2>&1); then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    echo "$t: $runs executions in ${seconds} s, no finding"
  else
    echo "$t: FINDING, input and log kept in $scratch" >&2
    grep -E 'property failed|ERROR:|SUMMARY' "$log" >&2 || true
    status=1
  fi
done
[ $status -eq 0 ] && rm -rf "$scratch"
exit $status
