#!/usr/bin/env bash
# The layer check itself: a small tree passes, the same tree with one planted upward include fails
# and names the file and the include.
set -uo pipefail
check=$(cd "$(dirname "$0")" && pwd)/check_layers.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{platform/include/plat,core,engine,lobby/tests,machines/bonus/family,machines/bonus/s021}
echo '#pragma once' >"$tree/platform/include/plat/object.h"
printf '#include "plat/object.h"\n' >"$tree/core/A.h"
printf '#include "core/A.h"\n' >"$tree/engine/B.cpp"
printf '#include "engine/B.h"\n#include "app/game_registry.h"\n' >"$tree/lobby/tests/t.cpp"
printf '#include "lobby/C.h"\n#include "VideoSlot.h"\n' >"$tree/machines/bonus/s021/S021.cpp"
fail() { echo "FAILED: $*"; exit 1; }

"$check" "$tree" >/dev/null || fail "a clean tree was refused"
printf '#include "lobby/UILoading.h"\n' >>"$tree/core/A.h"
out=$("$check" "$tree") && fail "an upward include passed"
grep -q 'core/A.h:2: includes "lobby/UILoading.h"' <<<"$out" || fail "the report does not name the file and include: $out"
sed -i '2d' "$tree/core/A.h"
printf '#include "app/game_registry.h"\n' >"$tree/machines/bonus/family/VideoSlot.cpp"
out=$("$check" "$tree") && fail "a family including the game's registry passed"
grep -q 'machines/bonus/family/VideoSlot.cpp:1' <<<"$out" || fail "the report does not name the family file: $out"
echo "layer check test passed"
