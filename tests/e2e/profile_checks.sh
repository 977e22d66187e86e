#!/usr/bin/env bash
# The program on troubled profiles: a second copy on a profile in use, an interrupted transcript,
# a profile that cannot be saved to, and (with "window") the log of a windowed run on a broken
# preferences file. Usage: profile_checks.sh PROGRAM [headless|window]
set -uo pipefail
game=$1
mode=${2:-headless}
work=$(mktemp -d "${TMPDIR:-/tmp}/tidecrown-e2e-XXXXXX")
first=""
cleanup() {
  if [ -n "$first" ]; then kill "$first" 2>/dev/null; wait "$first" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if [ "$mode" = window ]; then
  # The kept-aside warning is written while the engine starts, before any window frame.
  profile=$work/broken
  mkdir -p "$profile"
  printf '{"com.QZ.Marivell": ' >"$profile/prefs.json"
  printf 'frames 1\n' >"$work/one.play"
  "$game" --data-dir "$profile" --script "$work/one.play" --shots "$work/shots" >"$work/out" 2>&1 ||
    fail "windowed run exited $?: $(tail -5 "$work/out")"
  grep -q "prefs.json' is unreadable (not JSON" "$profile/log.txt" 2>/dev/null ||
    fail "log.txt lacks the kept-aside line: $(head -5 "$profile/log.txt" 2>/dev/null)"
  grep -Eq '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]+Z W FilePrefsStore.load' "$profile/log.txt" 2>/dev/null ||
    fail "log.txt lines carry no timestamp"
  ls "$profile"/prefs.json.unreadable-* >/dev/null 2>&1 || fail "the broken file was not kept"
  exit $((failures > 0))
fi

# A first copy plays on the profile; a second one is refused and names it.
profile=$work/p
"$game" --headless --data-dir "$profile" --frames 100000000 >"$work/first.out" 2>"$work/first.err" &
first=$!
for _ in $(seq 1 100); do
  grep -q "^frame" "$work/first.out" 2>/dev/null && break
  sleep 0.1
done
"$game" --headless --data-dir "$profile" --frames 10 >"$work/second.out" 2>"$work/second.err"
code=$?
[ $code -ne 0 ] || fail "a second copy on the profile exited 0"
grep -q "in use by another copy of the game (process $first)" "$work/second.err" ||
  fail "the second copy does not name the first: $(cat "$work/second.err")"

# Stopped by a signal (as Ctrl-C stops it; a background job of a script ignores SIGINT, so
# SIGTERM stands in), the first copy's transcript is on disk up to its last line.
kill -TERM "$first"
wait "$first" 2>/dev/null
first=""
grep -q "^tidecrown (headless) seed 1 data $profile" "$work/first.out" || fail "the transcript was lost"
grep -q "^frame .*: logo" "$work/first.out" || fail "the transcript misses its frame lines"

# The first copy's saves are intact: a later run continues the same player.
"$game" --headless --data-dir "$profile" --frames 10 >"$work/third.out" 2>"$work/third.err" ||
  fail "a later run on the profile exited $?: $(tail -3 "$work/third.err")"
grep -qi "unreadable" "$work/third.err" && fail "the first copy left a damaged save"

# A profile whose preferences cannot be saved: the run plays, says so and exits non-zero.
bad=$work/bad
mkdir -p "$bad"
ln -s "$bad/moved-away/prefs.json" "$bad/prefs.json"
"$game" --headless --data-dir "$bad" --frames 30 >"$work/bad.out" 2>"$work/bad.err"
code=$?
[ $code -ne 0 ] || fail "a run whose saves failed exited 0"
grep -q "progress was not saved: prefs.json: .*which does not exist" "$work/bad.err" ||
  fail "the failed save is not explained: $(tail -3 "$work/bad.err")"
[ -L "$bad/prefs.json" ] || fail "the dangling link was replaced"

exit $((failures > 0))
