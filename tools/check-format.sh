#!/usr/bin/env bash
# Fails, naming the places, when a tracked C++ file differs from what
# clang-format makes of it with the committed .clang-format. To fix:
#   git ls-files '*.cpp' '*.h' | xargs clang-format -i
# Outside a git checkout (a copy of the tree, as tools/fresh-root.sh makes)
# every .cpp and .h outside the build folders is checked.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z '*.cpp' '*.h'
else
  find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 clang-format --style=file --dry-run --Werror
echo "format: every tracked .cpp and .h as clang-format writes it"
