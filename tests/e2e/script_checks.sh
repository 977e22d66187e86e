#!/usr/bin/env bash
# The program on scripts it must refuse at once (a FIFO, a device, a folder, a file over the size
# cap), a path of many "**" that must not cost more than one, option and script errors with
# control characters, and the temporary profile of a killed script run, removed by the next run.
# Usage: script_checks.sh PROGRAM
set -uo pipefail
game=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tidecrown-e2e-XXXXXX")
killed=""
cleanup() {
  if [ -n "$killed" ]; then kill -9 "$killed" 2>/dev/null; wait "$killed" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Each refused before the game starts: exit 2 with one line naming the file, within seconds.
mkfifo "$work/fifo.play"
mkdir "$work/folder.play"
{ printf 'frames 1\n'; head -c 1100000 /dev/zero | tr '\0' '#'; } >"$work/huge.play"
for script in "$work/fifo.play" /dev/zero "$work/folder.play" "$work/huge.play"; do
  timeout 20 "$game" --headless --script "$script" >"$work/out" 2>"$work/err"
  code=$?
  [ "$code" = 2 ] || fail "$script: exit $code, not 2: $(head -c 300 "$work/err")"
  grep -qF "$script" "$work/err" || fail "$script: the error does not name it: $(head -c 300 "$work/err")"
done

# Control characters in an option and in a script line are escaped as the log escapes them.
"$game" --headless --bogus$'\e[2J' >"$work/out" 2>"$work/err"
[ "$?" = 2 ] || fail "a bad option did not exit 2"
grep -q $'\e' "$work/err" && fail "an option error printed an escape character raw"
grep -qF '\x1B[2J' "$work/err" || fail "an option error lacks the escaped text: $(cat "$work/err")"
printf 'frames 1\nclick Canvas/\e[2Jnothing\n' >"$work/ctl.play"
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
timeout 60 "$game" --headless --script "$work/ctl.play" >"$work/out" 2>"$work/err"
[ "$?" = 1 ] || fail "a failing script did not exit 1: $(head -c 300 "$work/err")"
grep -q $'\e' "$work/err" && fail "a script failure printed an escape character raw"

# Twenty "**" find what one finds, and fail as fast when nothing matches.
path="Canvas"
for _ in $(seq 20); do path="$path/**"; done
printf 'frames 1\nwait 4\nexpect-active %s/Panel_Logo\nexpect-active %s/nothing\n' "$path" "$path" >"$work/stars.play"
timeout 60 "$game" --headless --script "$work/stars.play" >"$work/out" 2>"$work/err"
code=$?
[ "$code" = 1 ] || fail "the ** script exited $code, not 1: $(head -c 300 "$work/err")"
grep -q "stars.play:4" "$work/err" || fail "the ** script did not fail at its line 4: $(head -c 300 "$work/err")"

# A window size taller than wide is the device held upright: the game's landscape screen shows
# turned to fill it, and turned back across the picture is upright in the long-side-across size.
printf 'frames 2\nshot upright\nturn landscape\nshot across\n' >"$work/turn.play"
timeout 60 "$game" --headless --window 720x1280 --script "$work/turn.play" --shots "$work/turn" >"$work/out" 2>"$work/err"
[ "$?" = 0 ] || fail "the turn script failed: $(head -c 300 "$work/err")"
window() { tr -d ' \n' <"$work/turn/$1.json" | grep -o '"window":{[^}]*}'; }
[ "$(window upright)" = '"window":{"height":1280,"turns":1,"width":720}' ] ||
  fail "the upright shot's window is $(window upright)"
[ "$(window across)" = '"window":{"height":720,"turns":0,"width":1280}' ] ||
  fail "the turned-back shot's window is $(window across)"

# A script run killed mid-run leaves its temporary profile; the next script run removes it, and
# leaves a profile another live run holds alone.
{ printf 'frames 1\n'; for _ in $(seq 200); do printf 'frames 1000000\n'; done; } >"$work/long.play"
"$game" --headless --script "$work/long.play" >"$work/long.out" 2>&1 &
killed=$!
for _ in $(seq 100); do
  ls "$TMPDIR"/tidecrown-script-*/lock >/dev/null 2>&1 && break
  sleep 0.1
done
kill -9 "$killed"; wait "$killed" 2>/dev/null; killed=""
ls -d "$TMPDIR"/tidecrown-script-* >/dev/null 2>&1 || fail "the killed run left no profile to test with"
"$game" --headless --script "$work/long.play" >"$work/live.out" 2>&1 &
killed=$!
for _ in $(seq 100); do
  [ "$(ls -d "$TMPDIR"/tidecrown-script-* 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.1
done
sleep 1
printf 'frames 1\n' >"$work/one.play"
timeout 60 "$game" --headless --script "$work/one.play" >"$work/out" 2>&1 || fail "a one-frame script failed: $(tail -3 "$work/out")"
left=$(ls -d "$TMPDIR"/tidecrown-script-* 2>/dev/null | wc -l)
[ "$left" = 1 ] || fail "$left temporary profiles remain, not the live run's one: $(ls "$TMPDIR")"
kill -9 "$killed"; wait "$killed" 2>/dev/null; killed=""

exit $((failures > 0))
