#!/usr/bin/env bash
# Builds the fuzz targets with clang++ into build/fuzz and runs each one for a bounded time
# (FUZZ_SECONDS, default 20) starting from its seed corpus, the targets side by side. Exits
# non-zero when a target finds a crash; the failing input is kept under build/fuzz/artifacts/.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build/fuzz"
seconds="${FUZZ_SECONDS:-20}"
cxx="${FUZZ_CXX:-clang++}"

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "fuzz: $cxx not found (Debian: apt-get install clang)" >&2
  exit 1
fi

generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

mkdir -p "$build/artifacts"
targets=(record_reader base64_decode json_stores rtp_line spin_journal)
# Each target runs on its own core, all at once: the stage takes one target's time, not five.
pids=()
for target in "${targets[@]}"; do
  work="$build/corpus/$target"   # new inputs go here; the seed corpus stays as authored
  mkdir -p "$work"
  echo "fuzz: $target for ${seconds}s"
  "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" "$work" "$here/corpus/$target" 2>"$build/$target.log" &
  pids+=($!)
done
status=0
for k in "${!targets[@]}"; do
  target=${targets[$k]}
  if ! wait "${pids[$k]}"; then
    echo "fuzz: $target FAILED; see $build/$target.log and $build/artifacts/" >&2
    tail -n 40 "$build/$target.log" >&2
    status=1
  else
    echo "fuzz: $target: $(grep -E '^stat::number_of_executed_units' "$build/$target.log" || true)"
  fi
done
exit "$status"
