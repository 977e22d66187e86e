#!/usr/bin/env bash
# The format check itself: a small tree laid out as .clang-format says passes; one file written
# otherwise fails it and is named; a table between clang-format off and on passes as written.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp "$here/../.clang-format" "$tree/"
mkdir -p "$tree/engine"
printf 'int Twice(int x) { return 2 * x; }\n' >"$tree/engine/A.cpp"
printf '// clang-format off\nconst int kRows[] = {\n    1,\n    2,\n};\n// clang-format on\n' >"$tree/engine/Rows.h"
fail() { echo "FAILED: $*"; exit 1; }

out=$("$here/check_format.sh" "$tree") || fail "a formatted tree was refused: $out"
printf 'int  Twice( int x ){return 2*x;}\n' >"$tree/engine/A.cpp"
out=$("$here/check_format.sh" "$tree") && fail "an unformatted file passed"
grep -q 'engine/A.cpp:1: not formatted' <<<"$out" || fail "the report does not name the file: $out"
echo "format check: passes a formatted tree, names an unformatted file"
