#!/usr/bin/env bash
# Fails when a C++ file of the game is not laid out as .clang-format says, naming each such file
# and the first place clang-format would change. Tables that read one row per line are kept
# between "// clang-format off" and "// clang-format on".
# Usage: tools/check_format.sh [SOURCE_ROOT]   (the tracked files under git, else every file)
set -uo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2
if ! command -v clang-format >/dev/null 2>&1; then
  echo "format: clang-format is not installed (tools/deps.sh lists it among the test packages)"
  exit 2
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -type f -print)
fi
if [ "${#files[@]}" -eq 0 ]; then
  echo "format: no C++ file under $root"
  exit 2
fi
out=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 50 clang-format --dry-run -Werror 2>&1)
if [ -n "$out" ]; then
  grep -E '^[^ ].*: error:' <<<"$out" | awk -F: '!seen[$1]++ { print $1 ":" $2 ": not formatted (clang-format -i " $1 ")" }'
  echo "format: $(grep -cE '^[^ ].*: error:' <<<"$out") places in $(grep -E '^[^ ].*: error:' <<<"$out" | cut -d: -f1 | sort -u | wc -l) files differ from .clang-format"
  exit 1
fi
echo "format: ${#files[@]} files as .clang-format lays them out"
