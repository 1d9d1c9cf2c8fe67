#!/usr/bin/env bash
# Builds the benchmarks, makes the stocks they run on and prints the table of
# medians with the baselines (cat, grep, sort on the same files).
#   bash bench/run.sh [KINDS...]     default: 1000 10000 100000 1000000
# The build folder is $WARMELIO_BUILD_DIR (default build/), configured for
# Release when new; the stocks are made into its bench-data/ folder once.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${WARMELIO_BUILD_DIR:-build}
SIZES=("$@")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(1000 10000 100000 1000000)

if [ -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -DWARMELIO_BENCH=ON >/dev/null
else
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWARMELIO_BENCH=ON >/dev/null
fi
cmake --build "$BUILD_DIR" --target warmelio warmelio_bench warmelio_memory warmelio_scalecheck

DATA=$BUILD_DIR/bench-data
for kinds in 0 "${SIZES[@]}"; do
  stock=$DATA/stock-$kinds/Warmelio.wlx
  if [ ! -f "$stock" ]; then
    echo "making a stock of $kinds kinds" >&2
    mkdir -p "$DATA/stock-$kinds"
    python3 tools/make_stock.py stock "$kinds" "$stock.part"
    mv "$stock.part" "$stock"
  fi
  list=$DATA/editlist-$kinds.txt
  if [ "$kinds" -gt 0 ] && [ ! -f "$list" ]; then
    python3 tools/make_stock.py editlist 1000 "$stock" "$list.part"
    mv "$list.part" "$list"
  fi
done

python3 bench/report.py --build "$BUILD_DIR" --data "$DATA" --sizes "${SIZES[@]}"
