/*
 * Spins and lands the reels, triggers symbol and line effects, counts win numbers up, fills the
 * pay table and plays the effect animator's states. A spin is a chain of callbacks: StartSpin
 * waits, lifts the reel and starts the Spin routine; Spinning feeds in strip symbols, Stopping
 * writes the result window, and BounceDown, BounceUp and EndSpin settle the reel. The reel that
 * finds all reels stopped then reports to its machine. The win panel's two counts are routines
 * that share timer, duration, winChip and countingSound, so starting one changes values the other
 * reads.
 */
#include "StackedViews.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>
#include <memory>
#include <utility>

#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "core/tween/PropertyTweens.h"
#include "core/tween/Tweener.h"
#include "engine/reels/IntGrid.h"
#include "engine/paytable/PayTable.h"
#include "engine/machine/ReelMachine.h"
#include "engine/reels/ReelSetInfo.h"
#include "plat/time.h"

namespace {
// Does nothing when there is no SoundManager instance.
void PlaySound(const std::string& name, bool loop) {
  if (SoundManager* s = SoundManager::Instance()) s->Play(name, loop);
}
void StopSound(const char* name) {
  if (SoundManager* s = SoundManager::Instance()) s->Stop(name);
}
}  // namespace

// ---- reel ----

bool StackedReel::InFreeGames() const { return slotInfo && slotInfo->IsRemainFreeGames; }

// True on a machine with reelSetIndex above 0 while free games remain, unless the reel set has a
// special reel. It decides which strips feed the reel and how the stop passes on.
bool StackedReel::OnFreeMachine() const {
  const ReelMachine* m = reelMachine.get();
  return m && InFreeGames() && m->reelSetIndex > 0 && !(reelSetInfo && reelSetInfo->HasSpecialReel);
}

// Queues one vertical step; `then` runs when it ends, which is how the steps of a spin are
// chained.
void StackedReel::Move(float dy, float seconds, bool cubic, plat::Action then) {
  auto move = std::make_unique<TweenMoveTo>(0.0f, dy, 0.0f, seconds, cubic ? &Tween::easeOutCubic : &Tween::linear);
  move->EndEvent(std::move(then));
  AddTween(&gameObject(), std::move(move));
}

// Clears the routines of an earlier spin and puts y back to 0, so the steps that follow start from
// rest. In the base game reel 2 waits twice StartStagger; in free games the delay is 0 and the
// reels start together.
void StackedReel::StartSpin() {
  StopRoutine("Spin");
  StopRoutine("Stop");
  plat::Vec3 p = transform().localPosition;
  p.y = 0;
  transform().localPosition = p;
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  const float delay = InFreeGames() ? 0.0f : StartStagger() * static_cast<float>(index);
  const float up = static_cast<float>(m->spinUp);
  auto wait = std::make_unique<TweenDelay>(delay);
  wait->EndEvent([this, up] { Move(up, 0.2f, true, [this] { StartRoutine(Spin(), "Spin"); }); });
  AddTween(&gameObject(), std::move(wait));
}

// The last reel has nobody to hand the stop to, so it is left out here.
void StackedReel::HandOver() {
  if (ReelMachine* m = reelMachine.get(); m && !m->IsLastReel(index)) HandOver(*m);
}

void StackedReel::HandOver(ReelMachine& m) {
  // A free machine spins only its outer reels: the first hands the stop to the last.
  Reel* last = m.GetReel(m.lastReelIndex);
  // After a forced stop the delay is 0, so the last reel gets the stop without waiting for
  // stopDuration. The other cases take the ordinary hand-over.
  if (OnFreeMachine() && index == 0 && last)
    HandOverStopTo(*last, m.isForcedStopReels ? 0.0f : m.stopDuration, false);
  else
    HandOverStop();
}

// Gives the next symbol to enter at the wrap and moves the counter on, so each call consumes one
// strip position. Free machines keep their own counter, free_stop_index_count, apart from
// stopIndexCount.
int StackedReel::EnteringSymbol() {
  const ReelMachine* m = reelMachine.get();
  if (OnFreeMachine() && m) {
    const IntGrid& table = m->GetJsonFreeReelStrips();
    // The free strip table has one row per reel and its columns are strip positions. An empty
    // table, or one without this reel's row, falls through to the ordinary strip.
    if (table.cols() > 0 && table.Contains(index, 0)) {
      const int v = table(index, free_stop_index_count % table.cols());
      free_stop_index_count = (free_stop_index_count + 1) % table.cols();
      const int symbol = const_cast<ReelMachine*>(m)->GetJsonReelStripsSymbolIndex(v);
      // On a free machine symbol 0 is never shown from this table; 1 takes its place.
      return symbol == 0 ? 1 : symbol;
    }
  }
  const int symbol = StripValue(stopIndexCount);
  const int len = strips() ? strips()->cols() : 0;
  if (len > 0) stopIndexCount = (stopIndexCount + 1) % len;
  return symbol;
}

void StackedReel::Spinning() {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  SpeedUp(*m);
  MoveCells([&](Symbol& cell, int) {
    cell.SetSymbol(EnteringSymbol(), 0);
    cell.ChangeState(WrapState());
  });
}

// Lands the result as cells wrap, counting them in stopSymbolCount. With 3 rows, k = 0, 1, 2 take
// window rows 2, 1, 0, so the bottom row enters first; k = 3 takes the strip symbol after the
// window and ends the loop.
void StackedReel::Stopping() {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  if (SlowsAfterStopPress())
    SlowDown(*m);
  else
    SlowDownUnlessForced(*m);
  const IntGrid* win = window();
  const int rowCount = rows();
  MoveCells([&](Symbol& cell, int listPos) {
    const int k = stopSymbolCount;
    // Once the extra symbol has landed, further cells wrapped in the same step must not be
    // overwritten.
    if (!looping) return;
    if (k < rowCount) {
      const int row = rowCount - 1 - k;
      // A missing window or cell lands as symbol 0.
      cell.SetSymbol(win && win->Contains(row, index) ? (*win)(row, index) : 0, k + 1);
      Land(cell, k);
      SetStopSymbolIndex(k, listPos);
    } else {
      cell.SetSymbol(AfterWindowSymbol(stopIndex + k + 1), k + 1);
      Land(cell, k);
      looping = false;
    }
    ++stopSymbolCount;
  });
}

// Keeps the rule of EnteringSymbol for the cell beyond the window: 0 becomes 1 on a free machine.
int StackedReel::AfterWindowSymbol(int position) {
  const int symbol = StripValue(position);
  return OnFreeMachine() && symbol == 0 ? 1 : symbol;
}

// The base machine's last reel ends the spin loop, and its stop sound is left out in free games
// and after a forced stop. On the other machines only the first and last reels sound, and machine
// 3's last reel ends the loop.
void StackedReel::LandingSounds() {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  const bool last = m->IsLastReel(index);
  if (m->reelSetIndex == 0) {
    if (last) StopSound("se_reelspin");
    if (!InFreeGames() && !m->isForcedStopReels) PlaySound("se_reelstop", false);
    return;
  }
  if (m->reelSetIndex == 3 && last) StopSound("se_reelspin");
  if (index == 0 || last) PlaySound("se_reelstop", false);
}

// Drops the reel by the lift plus the bounce. The steps of a spin add up to zero: with spinUp and
// bounce both 20 they are 20 - 40 + 30 - 20 + 10.
void StackedReel::BounceDown() {
  const ReelMachine* m = reelMachine.get();
  if (!m) return;
  LandingSounds();
  Move(-static_cast<float>(m->bounce + m->spinUp), 0.1f, false, [this] { BounceUp(); });
}

void StackedReel::BounceUp() {
  ReelMachine* m = reelMachine.get();
  if (!m) return;
  // Runs before EndSpin clears isSpinning, so the line effect check happens while this reel still
  // counts as spinning.
  if (isSpinning) {
    m->CheckReelLineEffect(index);
    AdjustStopPosition();
  }
  const float b = static_cast<float>(m->bounce);
  Move(b + 10, 0.08f, false,
       [this] { Move(-20, 0.06f, false, [this] { Move(10, 0.04f, false, [this] { EndSpin(); }); }); });
}

void StackedReel::EndSpin() {
  // Both flags are cleared before the machine is asked whether all reels have stopped; otherwise
  // this reel would still be marked as spinning at that moment.
  isSpinning = false;
  looping = false;
  ReelMachine* m = reelMachine.get();
  if (!m || !m->IsStoppedAllReels()) return;
  if (m->isForcedStopReels) m->SetForcedStopReels();
  m->OnAllReelsStopped();
}

// ---- symbol ----

void StackedSymbol::ChangeState(States newState) {
  // Setting the same state again does nothing, so a repeated Win does not fire the jump twice.
  if (newState == state) return;
  state = newState;
  if (newState != States::Win) return;
  plat::GameObject* picture = ShownPicture();
  if (!picture) return;
  plat::Animator* ani = picture->GetComponent<plat::Animator>();
  // The shown picture's own animator comes first; the cell's animator is the fallback.
  if (!ani) ani = gameObject().GetComponent<plat::Animator>();
  if (ani) ani->SetTrigger("Jump2");
}

// ---- line effect ----

void StackedReelLineEffect::Awake() { animator = gameObject().GetComponent<plat::Animator>(); }
void StackedReelLineEffect::Start() { HideAll(); }

// Clears IsFree and IsRainbow; IsActive, the flag for Jackpot, is left as it is.
void StackedReelLineEffect::HideAll() {
  if (plat::Animator* a = animator.get()) {
    a->SetBool("IsFree", false);
    a->SetBool("IsRainbow", false);
  }
}

void StackedReelLineEffect::SetActive() {
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
}

void StackedReelLineEffect::Set(EffectType type, bool on) {
  plat::Animator* a = animator.get();
  if (!a) return;
  switch (type) {
    case EffectType::Freegame:
      a->SetBool("IsFree", on);
      break;
    case EffectType::Jackpot:
      a->SetBool("IsActive", on);
      break;
    case EffectType::Rainbow:
      a->SetBool("IsRainbow", on);
      break;
    case EffectType::None:
      break;
  }
}

void StackedReelLineEffect::Show(EffectType type) { Set(type, true); }
void StackedReelLineEffect::Hide(EffectType type) { Set(type, false); }

// ---- win panel ----

namespace {
constexpr const char* kSpinWinRoutine = "UpdateSpinWin";
constexpr const char* kFreeWinRoutine = "UpdateFreeWin";
}  // namespace

void StackedUIInformation::Write(const plat::Ref<plat::Text>& text, std::string value) {
  if (plat::Text* t = text.get()) t->text = std::move(value);
}

// Stops the count before writing, or its next frame would overwrite the number. If isSpinWin is
// still set, the count was cut off before its own end, so its sound is stopped here.
void StackedUIInformation::SetWin(uint64_t win) {
  StopRoutine(std::string_view(kSpinWinRoutine));
  if (isSpinWin) StopCountingSound();
  isSpinWin = false;
  Write(win_text, Util::ShortFormatNumber(win, kWinLength, false, true, true));
}

// Resetting oldWinChip makes the first free-game count start from zero.
void StackedUIInformation::InitFreeGames() {
  oldFreeCount = 0;
  freeCount = 0;
  oldWinChip = 0;
  winChip = 0;
  Write(free_win_text, Util::ShortFormatNumber(uint64_t{0}, kFreeLength, false, true, true));
}

void StackedUIInformation::SpinWin(uint64_t win, bool isNumberCount, float countDuration, std::string sound) {
  winChip = win;
  if (!isNumberCount) {
    Write(win_text, Util::ShortFormatNumber(win, kWinLength, false, true, true));
    return;
  }
  timer = 0;
  duration = countDuration;
  isSpinWin = true;
  countingSound = std::move(sound);
  if (gameObject().activeInHierarchy()) Restart(UpdateSpinWin(), kSpinWinRoutine);
}

// Counts linearly from 0 to winChip: for 1000 over 2 seconds, the text is at 250 after 0.5. A zero
// duration skips the loop, and the last write always puts in winChip itself.
plat::Routine StackedUIInformation::UpdateSpinWin() {
  timer = 0;
  if (!countingSound.empty()) PlayCountingSound(true);
  while (isSpinWin && timer < duration) {
    timer = std::min(timer + plat::Time::deltaTime(), duration);
    Write(win_text, Util::ShortFormatNumberZero(Util::EaseLinear(timer, uint64_t{0}, winChip, duration), kWinLength,
                                                false, true, true));
    co_await plat::NextFrame{};
  }
  isSpinWin = false;
  timer = 0;
  Write(win_text, Util::ShortFormatNumber(winChip, kWinLength, false, true, true));
  if (!countingSound.empty()) StopCountingSound();
}

// `win` is the running free-game total, not the latest gain. Zero starts no count and leaves the
// text alone.
void StackedUIInformation::FreeWin(uint64_t win, std::string sound) {
  duration = kFreeWinSeconds;
  countingSound = std::move(sound);
  if (win == 0) return;
  winChip = win;
  isFreeWin = true;
  if (gameObject().activeInHierarchy()) Restart(UpdateFreeWin(), kFreeWinRoutine);
}

plat::Routine StackedUIInformation::UpdateFreeWin() {
  timer = 0;
  if (!countingSound.empty()) PlayCountingSound(true);
  const uint64_t from = oldWinChip;
  // With 500 shown before and a new total of 800, the count adds 300. A smaller total gives 0
  // here, because the unsigned subtraction would wrap around.
  const uint64_t change = winChip >= from ? winChip - from : 0;
  while (isFreeWin && timer < duration) {
    timer = std::min(timer + plat::Time::deltaTime(), duration);
    Write(free_win_text,
          Util::ShortFormatNumberZero(Util::EaseLinear(timer, from, change, duration), kFreeLength, false, true, true));
    co_await plat::NextFrame{};
  }
  isFreeWin = false;
  timer = 0;
  // Set only when the count finishes, so a count interrupted halfway leaves the next one starting
  // from the last finished total.
  oldWinChip = winChip;
  Write(free_win_text, Util::ShortFormatNumber(winChip, kFreeLength, false, true, true));
  if (!countingSound.empty()) StopCountingSound();
}

void StackedUIInformation::ShowFreeGameInfo() {
  if (plat::Text* t = free_win_text.get()) t->gameObject().SetActive(true);
  if (plat::Image* i = free_game_count.get()) i->gameObject().SetActive(true);
}

void StackedUIInformation::HideFreeGameInfo() {
  if (plat::Text* t = free_win_text.get()) t->gameObject().SetActive(false);
  if (plat::Image* i = free_game_count.get()) i->gameObject().SetActive(false);
}

// ---- pay table ----

void StackedPayTable::OnEnable() {
  UIPayTable::OnEnable();
  const std::map<std::string, int>& table = PayTable::GetDicPayTable();
  // Pays are looked up under "<symbol>_<count>", such as "3_5" for five of symbol 3. Missing and
  // zero pays are left out, so a row reads like "NAME   3: 10   4: 50", or just the name when
  // nothing pays.
  for (size_t symbol = 0; symbol < pay_rows.size(); ++symbol) {
    plat::Text* row = pay_rows[symbol].get();
    if (!row) continue;
    std::string runs;
    for (int n = 2; n <= 5; ++n) {
      const auto pay = table.find(fmt::format("{}_{}", symbol, n));
      if (pay != table.end() && pay->second > 0) runs += fmt::format("   {}: {}", n, pay->second);
    }
    const std::string name = symbol < symbolNames.size() ? symbolNames[symbol] : fmt::format("SYMBOL {}", symbol);
    row->text = runs.empty() ? name : name + runs;
  }
}

// ---- effect animator ----

void StackedAnimator::Awake() { ani = gameObject().GetComponent<plat::Animator>(); }

void StackedAnimator::Hide() {
  if (plat::Animator* a = ani.get()) a->Play("none");
}

void StackedAnimator::FreeGameReady() {
  if (plat::Animator* a = ani.get()) a->Play("FreeGame_Ready");
}

void StackedAnimator::DoorAni(bool width) {
  if (plat::Animator* a = ani.get()) a->Play(width ? "door-anime2-opening-width" : "door-anime2-opening-height");
}

void StackedAnimator::LineEffectShow(int count) {
  static constexpr const char* kStates[] = {"zombie-anime-weak", "zombie-anime", "zombie-anime-strong",
                                            "zombie-anime-strong-4th", "zombie-anime-strong-5th"};
  // Guards the kStates index: count 4 plays kStates[3], and anything outside 1 to 5 gives neither
  // sound nor animation.
  if (count < 1 || count > 5) return;
  PlaySound(count <= 2 ? "se_zombie" : "se_zombie_3over", false);
  if (plat::Animator* a = ani.get()) a->Play(kStates[count - 1]);
}

// Tells whether this reel's landing earns the special sound. The reel's own arrSpecialSymbol flag
// must be set, and the whole window, not just this reel, is searched for the symbol type.
bool StackedReel::CheckSound() const {
  const ReelSetInfo* set = reelSetInfo;
  const IntGrid* grid = window();
  if (!set || !grid || index < 0 || static_cast<size_t>(index) >= set->arrSpecialSymbol.size() ||
      !set->arrSpecialSymbol[static_cast<size_t>(index)])
    return false;
  auto holds = [grid](SymbolType type) {
    for (int r = 0; r < grid->rows(); ++r)
      for (int c = 0; c < grid->cols(); ++c)
        if ((*grid)(r, c) == static_cast<int>(type)) return true;
    return false;
  };
  const int p = set->PreSpecialSymbolCount;
  // Reels 0 to 2 need a count of at least 1, reel 3 at least 2 and reel 4 at least 3. A Free
  // symbol in the window settles the answer, so Jackpot is not looked at then.
  if (holds(SymbolType::Free)) return (p > 0 && index < 3) || (p > 1 && index < 4) || (p > 2 && index == 4);
  if (!holds(SymbolType::Jackpot)) return false;
  // For Jackpot the flags must be unbroken from the first reel: reel 2 needs those of reels 0, 1
  // and 2.
  for (int k = 0; k <= index; ++k)
    if (!set->arrSpecialSymbol[static_cast<size_t>(k)]) return false;
  return true;
}
