#!/usr/bin/env bash
# Fails, naming the places, when a tracked C++ file differs from what
# clang-format makes of it with the committed .clang-format. To fix:
#   git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --style=file --dry-run --Werror
echo "format: every tracked .cpp and .h as clang-format writes it"
