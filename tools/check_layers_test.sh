#!/usr/bin/env bash
# The layer check itself: a small tree passes, the same tree with one planted upward include fails
# and names the file and the include; a write of the chips planted outside core/MyInfo fails it too
# and names the file, while reads, other members' writes and tests' set-ups pass.
set -uo pipefail
check=$(cd "$(dirname "$0")" && pwd)/check_layers.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{platform/include/plat,core,engine,lobby/tests,machines/video/family,machines/video/s021}
echo '#pragma once' >"$tree/platform/include/plat/object.h"
printf '#include "plat/object.h"\n' >"$tree/core/A.h"
printf '#include "core/A.h"\n' >"$tree/engine/B.cpp"
printf '#include "engine/B.h"\n#include "app/game_registry.h"\n' >"$tree/lobby/tests/t.cpp"
printf '#include "lobby/C.h"\n#include "VideoSlot.h"\n' >"$tree/machines/video/s021/S021.cpp"
fail() { echo "FAILED: $*"; exit 1; }

"$check" "$tree" >/dev/null || fail "a clean tree was refused"
printf '#include "lobby/UILoading.h"\n' >>"$tree/core/A.h"
out=$("$check" "$tree") && fail "an upward include passed"
grep -q 'core/A.h:2: includes "lobby/UILoading.h"' <<<"$out" || fail "the report does not name the file and include: $out"
sed -i '2d' "$tree/core/A.h"
printf '#include "app/game_registry.h"\n' >"$tree/machines/video/family/VideoSlot.cpp"
out=$("$check" "$tree") && fail "a family including the game's registry passed"
grep -q 'machines/video/family/VideoSlot.cpp:1' <<<"$out" || fail "the report does not name the family file: $out"
sed -i '1d' "$tree/machines/video/family/VideoSlot.cpp"

# The chips: MyInfo writes them, everything else reads them.
mkdir -p "$tree/app/tests"
printf 'void MyInfo::SetChips(uint64_t c) { Chip = c; }\nvoid MyInfo::Take(uint64_t a) { Chip -= a; }\n' >"$tree/core/MyInfo.cpp"
printf '  uint64_t Chip = 0;\n' >"$tree/core/MyInfo.h"
printf 'if (me->Chip >= bet && me->Chip != 0 && me->Chip == x) me->OldChip = me->Chip;\nwinChip = 1; d.LocalChip += 2;\n' \
  >"$tree/engine/B.cpp"
printf 'me->Chip = 1;\n' >"$tree/app/tests/t.cpp"
"$check" "$tree" >/dev/null || fail "reads of the chips, other members' writes or a test's set-up were refused: $("$check" "$tree")"
for write in 'me->Chip = 5;' 'info.Chip += win;' 'me->Chip-=1;' '--me->Chip;' 'me->Chip++;'; do
  printf '%s\n' "$write" >"$tree/machines/video/s021/S021.cpp"
  out=$("$check" "$tree") && fail "a write of the chips outside core/MyInfo passed: $write"
  grep -q 'machines/video/s021/S021.cpp:1: writes Chip' <<<"$out" || fail "the report does not name the file: $out"
done
printf 'me->Chip = 5;\n' >"$tree/app/machine_player.cpp"
printf '#include "lobby/C.h"\n' >"$tree/machines/video/s021/S021.cpp"
out=$("$check" "$tree") && fail "a write of the chips in app/ passed"
grep -q 'app/machine_player.cpp:1: writes Chip' <<<"$out" || fail "the report does not name the app file: $out"
echo "layer check test passed"
