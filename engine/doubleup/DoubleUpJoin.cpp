/*
 * Counts a win up on the popup, then either hands it to the card game or shows it flowing into the
 * credits, as the player chooses. Init loads the win, the follow-up and the count's length;
 * ShowWin sets Update going, and the end of the count opens the buttons. A decline reuses the same
 * timer, duration and start and end flags, with is_reverse steering Update into the flow. The
 * follow-up is taken out of call_back before it is run or handed on, so it is given away once.
 */
#include "engine/doubleup/DoubleUpJoin.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "core/tween/PropertyTweens.h"
#include "core/tween/Tweener.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UINumber.h"
#include "plat/log.h"
#include "plat/routine.h"
#include "plat/time.h"

namespace {

// The popup's sounds come from the open machine's folder.
void Play(std::string_view name, bool loop) {
  if (SoundManager* s = SoundManager::Existing()) s->Play(name, loop);
}
void Stop(std::string_view name) {
  if (SoundManager* s = SoundManager::Existing()) s->Stop(name);
}

void SetText(const plat::Ref<plat::Text>& t, std::string s) {
  if (plat::Text* text = t.get()) text->text = std::move(s);
}
std::string Figure(uint64_t amount) {
  return Util::Long_ShortFormatNumber(amount, DoubleUpJoin::kFigureLength, false, true, true);
}

// Part of the win counted so far. Single precision may round a large win up: never above it.
uint64_t Counted(float t, uint64_t win, float d) { return std::min(Util::EaseLinear(t, uint64_t{0}, win, d), win); }

// Both parameters are taken by value because the coroutine outlives the call: a reference could
// dangle by the time the wait ends.
plat::Routine After(float seconds, plat::Action then) {
  co_await plat::Seconds{seconds};
  if (then) then();
}

}  // namespace

void DoubleUpJoin::Init(const PopupParams& val) {
  Play("bgm_freespin_result", false);
  Play("se_roll_unfold", false);
  transform().localPosition = {0, 40, 0};

  winCoin = 0;
  call_back = nullptr;
  int flag = 1;
  // A null parameter list counts as empty. Each value is then read on its own, so a short list
  // still delivers what it has and the rest keep their defaults: win 0, no follow-up, flag 1.
  const size_t n = val ? val->size() : 0;
  if (n < 3)
    plat::Log::Error(fmt::format("DoubleUpJoin.Init():: expected {{win, follow-up, flag}}, got {} value(s)", n));
  if (n > 0) {
    // any_cast matches the exact type: a win passed as a plain int is rejected here, not
    // converted.
    if (const auto* win = std::any_cast<uint64_t>(&(*val)[0]))
      winCoin = *win;
    else
      plat::Log::Error("DoubleUpJoin.Init():: val[0] (the win) is not an unsigned 64-bit amount; 0 is shown");
  }
  if (n > 1) {
    if (const auto* follow = std::any_cast<plat::Action>(&(*val)[1]))
      call_back = *follow;
    else
      plat::Log::Error("DoubleUpJoin.Init():: val[1] (the follow-up) is not an action; nothing follows");
  }
  if (n > 2) {
    if (const auto* f = std::any_cast<int>(&(*val)[2]))
      flag = *f;
    else
      plat::Log::Error("DoubleUpJoin.Init():: val[2] (the flag) is not an int; 1 is used");
  }

  if (flag == 0 && ani) ani->Play("doubleup-anime-video-remove");
  // The buttons refuse every press until the win has counted up, so they are drawn greyed till then.
  SetButtonsInteractable(false);
  is_reverse = false;
  // A win of 99,999,999 counts for 5 s, one of 100,000,000 for 7 s. The flow after a decline runs
  // for the same time.
  duration = winCoin < kLongCountFrom ? kShortCount : kLongCount;
  SetText(winCoin_text, "");
}

void DoubleUpJoin::ShowWin() {
  // Once per popup: a second appearance event must not restart a count or an offer taken.
  if (isStartNumberEffect || count_done_ || chosen_) return;
  isStartNumberEffect = true;
  isEndNumberEffect = true;
  countingSound = "se_freespin_win";
  Play(countingSound, true);
  SetText(winCoin_text, "0");
  timer = 0;
}

void DoubleUpJoin::Update() {
  if (!isStartNumberEffect) return;
  timer += plat::Time::deltaTime();
  if (is_reverse) {
    UpdateReverse();
    return;
  }
  if (timer < duration) {
    SetText(winCoin_text, Figure(Counted(timer, winCoin, duration)));
    return;
  }
  if (isEndNumberEffect) {
    isEndNumberEffect = false;
    // The last figure is written from winCoin itself, so rounding in the eased steps cannot remain
    // on screen.
    SetText(winCoin_text, Figure(winCoin));
    Stop(countingSound);
  }
  isStartNumberEffect = false;
  // From here TakeChoice accepts a press; clearing isStartNumberEffect above makes Update idle
  // until a decline sets it again.
  count_done_ = true;
  SetButtonsInteractable(true);
}

// A true result also uses the choice up, so a handler must call this once and go on only if it
// succeeds.
bool DoubleUpJoin::TakeChoice() {
  if (!count_done_ || chosen_) return false;
  chosen_ = true;
  Stop("se_freespin_win");
  Play("se_select_doubleup", false);
  SetButtonsInteractable(false);
  return true;
}

void DoubleUpJoin::OnClickYes() {
  if (!TakeChoice()) return;
  Stop("bgm_freespin_result");
  // Stake and follow-up move into locals before Close, since the popup may not be used once it has
  // been given up for destruction.
  const uint64_t stake = winCoin;
  plat::Action follow = std::exchange(call_back, nullptr);
  GUIManager* gui = GUIManager::Existing();
  Close();
  // Without a manager or a game the follow-up runs directly, so the machine waiting on it still
  // goes on.
  if (!gui) {
    if (follow) follow();
    return;
  }
  gui->ShowDoubleUp();
  IDoubleUpStarter* game = gui->DoubleUpGame();
  if (!game) {
    plat::Log::Warning("DoubleUpJoin.OnClickYes():: no double-up game on the panel; the win stays paid");
    gui->HideDoubleUp();
    if (follow) follow();
    return;
  }
  // The card game takes the stake back from the chips and runs the follow-up when it is left.
  game->StartDoubleUp(stake, std::move(follow));
}

void DoubleUpJoin::OnClickNo() {
  if (!TakeChoice()) return;
  is_reverse = true;
  countingSound = "se_freespin_win";
  const MyInfo* me = DataManager::Player();
  const uint64_t chips = me ? me->Chip : winCoin;
  // The chips already hold the win, so the credit figure starts below them: with 1,500 chips and a
  // win of 400 it runs from 1,100 up to 1,500. Chips smaller than the win start it at 0 instead of
  // wrapping round.
  reverse_coin = chips >= winCoin ? chips - winCoin : 0;
  if (plat::GameObject* box = credit_obj.get()) box->SetActive(true);
  SetText(credit_text, Figure(reverse_coin));
  isStartNumberEffect = true;
  isEndNumberEffect = true;
  timer = 0;
  is_coin_remove = false;
  Play(countingSound, true);
  if (plat::GameObject* box = credit_obj.get())
    AddTween(box, std::make_unique<TweenScale>(1.5f, 1.5f, 1.0f, duration, &Tween::linear));
}

void DoubleUpJoin::UpdateReverse() {
  if (timer < duration) {
    // Plays once, 1.5 s before the flow ends: at 3.5 s of a 5 s flow, or 5.5 s of a 7 s one.
    if (!is_coin_remove && duration - timer < kCoinStopBefore) {
      is_coin_remove = true;
      Play("doubleup_coin_stop", false);
    }
    const uint64_t a = Counted(timer, winCoin, duration);
    // Counted never exceeds winCoin, which keeps this unsigned subtraction from wrapping. What
    // leaves the win is added to the credit, so the two figures keep the same sum.
    SetText(winCoin_text, Figure(winCoin - a));
    SetText(credit_text, Figure(reverse_coin + a));
    return;
  }
  if (isEndNumberEffect) {
    isEndNumberEffect = false;
    const MyInfo* me = DataManager::Player();
    SetText(winCoin_text, "0");
    SetText(credit_text, Figure(me ? me->Chip : reverse_coin + winCoin));
    Stop(countingSound);
  }
  // isStartNumberEffect stays set through the hold so that the timer keeps running; a 5 s flow
  // folds just after 6 s.
  if (timer > duration + kHoldAfterFlow && !folding_) FinishReverse();
}

void DoubleUpJoin::FinishReverse() {
  folding_ = true;
  if (GUIManager* gui = GUIManager::Existing())
    if (Slot* slot = gui->CurrentSlot())
      if (UINumber* numbers = slot->uiNumber.get()) numbers->UpdateDisplayCredits();
  if (plat::GameObject* box = credit_obj.get()) {
    // The scale goes from 1 to 1, so nothing shrinks: the tween serves as a one-second delay
    // before its end event hides the box.
    auto shrink = std::make_unique<TweenScale>(1.0f, 1.0f, 1.0f, 1.0f, &Tween::linear);
    plat::Ref<plat::GameObject> boxRef = box;
    shrink->EndEvent([boxRef] {
      if (plat::GameObject* b = boxRef.get()) b->SetActive(false);
    });
    AddTween(box, std::move(shrink));
  }
  if (ani) ani->Play("doubleup-anime-disappearing");
  Play("se_roll_fold", false);
  isStartNumberEffect = false;
  Stop("bgm_freespin_result");
  StartRoutine(After(kCloseAfterFold, plat::Bind(this,
                                                 [this] {
                                                   // Closing comes before the follow-up, so a popup
                                                   // opened by the follow-up is not met by this one's
                                                   // Close.
                                                   plat::Action follow = std::exchange(call_back, nullptr);
                                                   Close();
                                                   if (follow) follow();
                                                 })),
               "Close");
}

void DoubleUpJoin::Close() {
  GUIManager* gui = GUIManager::Existing();
  // The manager is asked to destroy its popup only while that is this one; otherwise the object
  // destroys itself, leaving another popup alone.
  if (gui && gui->popup_obj.get() == this) {
    gui->DestroyPopup();
  } else if (!gameObject().isPendingDestroy()) {
    plat::Destroy(&gameObject());
  }
}

void DoubleUpJoin::Rotation() {
  if (side_coin_ani) side_coin_ani->Play("freegame_to_doubleup_sidecoin");
}

void DoubleUpJoin::SetButtonsInteractable(bool on) {
  for (const auto& b : arr_btn)
    if (b) b->interactable = on;
}
