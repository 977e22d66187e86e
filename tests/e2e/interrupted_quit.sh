#!/usr/bin/env bash
# A quit inside S021's box bonus, played through the program as a player plays it: a first run
# enters the machine from the lobby, forces the free-games face through the test panel, taps a
# face of the choice (the box bonus is dealt) and ends the game 21 s later, before a box is
# tapped. The next start pays the box bonus with a lobby notice and leaves the chips the spin
# leaves when played through (a run that taps the boxes to the end); a third start pays nothing.
# The scripts reseed the game between the press and the choice, as the screenshot scripts do.
# Usage: interrupted_quit.sh PROGRAM
set -uo pipefail
game=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tidecrown-quit-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The first run to the lobby and into S021, the spin with the panel's free games, the choice.
cat >"$work/to_choice.play" <<'EOF'
seed 7
clock 2025-01-01T09:00:00Z
frames 1
wait 7
click Canvas/Panel_Logo/guest_button
wait 1.5
click Canvas/Panel_Popup/Newbie_Popup/btn_collect
wait 1.5
click Canvas/Panel_Popup/BonusWheel/btn_spin
wait 3
click Canvas/Panel_Popup/BonusWheel/btn_skip
wait 0.5
click Canvas/Panel_Popup/BonusWheel/result/btn_collect
wait 2.5
click Canvas/Panel_Popup/BonusWheel/prize/btn_skip
wait 2.5
expect-active Canvas/Panel_Lobby
click Canvas/Panel_Lobby/**/slot_0
wait 0.5
click Canvas/Panel_Loading/swap_ui/btn_play
wait 8
click **/S021/UIButton/btn_info_7
wait 0.5
click Canvas/Panel_Cheat/btn_game_0
wait 0.5
click **/S021/UIButton/btn_spin
wait 12
seed 2
click **/S021/ChoiceWindow/content/btn_free
EOF
{
  cat "$work/to_choice.play"
  printf 'wait 21\nexpect-active **/S021/BonusGame/box_0\n'
} >"$work/cut.play"
{
  cat "$work/to_choice.play"
  printf 'wait 12\n'
  for k in 0 1 2 3 4 5 6 7; do printf 'click **/S021/BonusGame/box_%s\nwait 1.5\n' "$k"; done
  printf 'wait 25\n'
} >"$work/whole.play"
cat >"$work/again.play" <<'EOF'
allow-error "no popup template"
seed 7
clock 2025-01-01T09:09:00Z
frames 1
wait 7.5
click Canvas/Panel_Title/btn_skip
wait 10.5
click Canvas/Panel_Title/btn_start
wait 2
expect-active Canvas/Panel_Lobby
EOF

run() {  # run NAME PROFILE SCRIPT: the transcript in $work/NAME.out
  "$game" --headless --developer --data-dir "$work/$2" --script "$work/$3" --shots "$work/shots" \
    >"$work/$1.out" 2>&1 || fail "$1 exited $?: $(tail -3 "$work/$1.out")"
}

run whole whole whole.play
whole=$(sed -n 's/.*SpinLedger:: spin 0 settled on S021: stake 5000, won \([0-9]*\), .* chips \([0-9]*\)$/\1 \2/p' \
  "$work/whole.out")
[ -n "$whole" ] || fail "the spin played through booked no box bonus: $(grep SpinLedger "$work/whole.out")"
read -r won chips <<<"${whole:-0 0}"
[ "$won" -gt 0 ] || fail "the spin played through won nothing"

run cut cut cut.play
grep -q "SettleInterruptedSpin" "$work/cut.out" && fail "the quit settled the spin itself"
run second cut again.play
grep -q "SettleInterruptedSpin():: machine 21 (S021): stake 5000 (5000 taken), won $won, 0 credited before, $won paid now, 0 taken now; $chips chips" \
  "$work/second.out" || fail "the next start did not pay the box bonus ($won, $chips chips): $(grep -E 'Settle|SpinLedger' "$work/second.out")"
grep -q "Your interrupted game on S021 paid" "$work/second.out" || fail "the lobby did not tell the player"
run third cut again.play
grep -q "SettleInterruptedSpin" "$work/third.out" && fail "a third start settled again: $(grep Settle "$work/third.out")"

exit $((failures > 0))
