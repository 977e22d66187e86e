/*
 * Runs the box bonus as a chain of timed steps and taps: StartBonusGame resets the boxes and the
 * total, NextStage draws the prizes after the intro wait, and OnClickSelect and Result repeat
 * until a zero prize or the last entry leads to End and then OnTotalShown. click_count is the
 * shared cursor into arr_win_dividend, first for the picks and then for the end reveal. A box
 * takes a tap only while it is interactable and its check_show is false. The chips add up in
 * FreeGamesTotalPayout, which OnTotalShown reads for both the panel and the credit.
 */
#include "BoxBonus.h"

#include <algorithm>
#include <memory>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/machine/Slot.h"
#include "VideoDraws.h"
#include "VideoReelMachine.h"
#include "plat/random.h"
#include "plat/transform.h"

namespace {

template <class T>
plat::Ref<T> Find(plat::Component& owner, const char* path) {
  // A path missing from the template gives an empty reference instead of a crash, so users of
  // these references test them first.
  plat::Transform* t = owner.transform().Find(path);
  return plat::Ref<T>(t ? t->gameObject().GetComponent<T>() : nullptr);
}

void Play(plat::Animator* ani, const char* clip) {
  if (ani) ani->Play(clip);
}

}  // namespace

// ---- box ----

void VideoBonusButton::Awake() {
  ani = gameObject().GetComponent<plat::Animator>();
  click_btn = gameObject().GetComponent<plat::Button>();
  multi_text = Find<plat::Text>(*this, "Box/box_open_text");
  dis_multi_text = Find<plat::Text>(*this, "Box/box_open_text_dim");
  box_img = Find<plat::Image>(*this, "Box/box");
  open_box_img = Find<plat::Image>(*this, "Box/box_open");
}

namespace {

// The amount with its thousands separators, its size brought down from the template's so that
// the figure stays inside the box's opening at the higher bets.
void WriteAmount(plat::Text* t, int& baseSize, uint64_t multi) {
  if (!t) return;
  // The template's size is kept on the first write only; later writes would otherwise take an
  // already reduced size as the ceiling, and the figure could never grow back.
  if (baseSize == 0) baseSize = t->fontSize;
  t->text = Util::AddComma(multi);
  const float width = VideoBonusButton::kFigureShare * t->transform().sizeDelta.x;
  // With a text 310 wide, "12,500" has 6 characters: 192.2 / 3.72 gives 51 after truncation, used
  // if the template's size is larger. The result stays at 12 or above, however long the figure.
  const auto fit = static_cast<int>(width / (VideoBonusButton::kFigureEm * static_cast<float>(t->text.size())));
  t->fontSize = std::max(12, std::min(baseSize, fit));
}

}  // namespace

void VideoBonusButton::SetMultiText(uint64_t multi) { WriteAmount(multi_text.get(), multiSize_, multi); }

void VideoBonusButton::SetDisMultiText(uint64_t multi) { WriteAmount(dis_multi_text.get(), disMultiSize_, multi); }

namespace {

void SetPictures(VideoBonusButton& b, const plat::Sprite* box, const plat::Sprite* open) {
  // A null picture leaves the current one in place, which is how a zero prize or a machine without
  // pictures for the class passes through.
  if (plat::Image* img = b.box_img.get(); img && box) img->sprite = box;
  if (plat::Image* img = b.open_box_img.get(); img && open) img->sprite = open;
}

}  // namespace

void VideoBonusButton::OnClick(uint64_t multi, const plat::Sprite* box, const plat::Sprite* open) {
  check_show = true;
  SetPictures(*this, box, open);
  if (multi > 0) {
    Play(ani.get(), "bonus_button_click_box");
    SetMultiText(multi);
  } else {
    Play(ani.get(), "bonus_button_click_collect");
  }
}

void VideoBonusButton::ShowResult(uint64_t multi, const plat::Sprite* box, const plat::Sprite* open) {
  check_show = true;
  SetPictures(*this, box, open);
  if (multi > 0) {
    Play(ani.get(), "bonus_button_click_box_dim");
    SetDisMultiText(multi);
  } else {
    Play(ani.get(), "bonus_button_click_collect_dim");
  }
}

// ---- the bonus ----

void VideoBonusGame::Bind() {
  if (DataManager* data = DataManager::Instance()) {
    myInfo = data->myInfo.get();
    slotInfo = data->slotInfo.get();
  }
}

void VideoBonusGame::Awake() {
  Bind();
  // The listeners are attached once, here, so arr_select_btn must be filled before this runs. A
  // box whose own Awake has not yet set click_btn has its button looked up directly.
  for (size_t i = 0; i < arr_select_btn.size(); ++i)
    if (VideoBonusButton* box = arr_select_btn[i].get())
      if (plat::Button* b = box->click_btn ? box->click_btn.get() : box->gameObject().GetComponent<plat::Button>()) {
        const int index = static_cast<int>(i);
        b->onClick.AddListener([this, index] { OnClickSelect(index); });
      }
  arr_win_dividend.assign(arr_select_btn.size(), 0.0);
}

void VideoBonusGame::StartBonusGame() {
  // The screen waits inactive until its first game, so its Awake may not have run yet; the
  // running total must start from zero whatever earlier free games left in it.
  if (!slotInfo) Bind();
  click_count = 0;
  if (slotInfo) slotInfo->FreeGamesTotalPayout = 0;
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->StopBGM();
    sound->PlayBGM(music, true);
  }
  gameObject().SetActive(true);
  if (plat::Animator* a = ani.get()) a->Play(introClip);
  for (const auto& ref : arr_select_btn)
    if (VideoBonusButton* box = ref.get()) {
      // Both flags are reset because the same boxes serve every game: check_show would still be
      // true from the last one, and taps must wait for NextStage.
      box->set_interactable(false);
      box->check_show = false;
    }
  if (plat::Text* t = total_text.get()) t->text = Util::AddComma(uint64_t{0});
  auto delay = std::make_unique<TweenDelay>(introWait);
  delay->EndEvent([this] { NextStage(); });
  AddTween(&gameObject(), std::move(delay));
}

void VideoBonusGame::NextStage() {
  SetWinList();
  for (const auto& ref : arr_select_btn)
    if (VideoBonusButton* box = ref.get()) {
      box->gameObject().SetActive(true);
      box->set_interactable(true);
    }
}

void VideoBonusGame::SetWinList() {
  const uint64_t totalBet = slotInfo ? slotInfo->TotalBet : 0;
  arr_win_dividend = video::BoxPrizes(plat::ResultRandom::Source(), arr_dividend, totalBet);
  // One entry per box, padded with zeros or cut, so that each box has a prize to show by the end.
  arr_win_dividend.resize(arr_select_btn.size(), 0.0);
}

bool VideoBonusGame::WaitingForPick() const {
  for (const auto& ref : arr_select_btn)
    if (const VideoBonusButton* box = ref.get(); box && !box->check_show && box->interactable()) return true;
  return false;
}

void VideoBonusGame::OnClickSelect(int index) {
  if (index < 0 || index >= static_cast<int>(arr_select_btn.size())) return;
  VideoBonusButton* tapped = arr_select_btn[static_cast<size_t>(index)].get();
  // A box already opened, or a tap while no pick is awaited, does nothing.
  if (!tapped || tapped->check_show || !tapped->interactable()) return;
  if (click_count >= static_cast<int>(arr_win_dividend.size())) return;
  if (!tapSound.empty())
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(tapSound, false);
  for (const auto& ref : arr_select_btn)
    if (VideoBonusButton* box = ref.get()) box->set_interactable(false);
  // The prize follows the order of picks, not the box: the first tap takes entry 0 whichever box
  // it hits. The index only says which box opens.
  const double v = arr_win_dividend[static_cast<size_t>(click_count)];
  Open(*tapped, v, false);
  // Cut to whole chips and left in the member for Result, which adds it to the total and ends the
  // game on zero.
  dividend = static_cast<uint64_t>(v);
  Result();
}

void VideoBonusGame::Result() {
  ++click_count;
  if (slotInfo) slotInfo->FreeGamesTotalPayout += dividend;
  if (plat::Text* t = total_text.get(); t && slotInfo) t->text = Util::AddComma(slotInfo->FreeGamesTotalPayout);
  // With prizes 500, 200, 0, 800 the picks bring the total to 500, then 700, and the third ends
  // the game with click_count at 3, so End starts its reveal at 800.
  if (dividend == 0 || click_count >= static_cast<int>(arr_win_dividend.size())) {
    End();
    return;
  }
  for (const auto& ref : arr_select_btn)
    if (VideoBonusButton* box = ref.get(); box && !box->check_show) box->set_interactable(true);
}

void VideoBonusGame::End() {
  for (const auto& ref : arr_select_btn) {
    VideoBonusButton* box = ref.get();
    // Boxes opened by the player keep their bright result; the others take the remaining entries
    // in box order, and none of these is added to the total.
    if (!box || box->check_show) continue;
    const double v = click_count < static_cast<int>(arr_win_dividend.size())
                         ? arr_win_dividend[static_cast<size_t>(click_count)]
                         : 0;
    Open(*box, v, true);
    ++click_count;
  }
  auto delay = std::make_unique<TweenDelay>(endWait);
  delay->EndEvent([this] { OnTotalShown(); });
  AddTween(&gameObject(), std::move(delay));
}

void VideoBonusGame::OnTotalShown() {
  VideoReelMachine* machine = reelMachine.get();
  if (machine) machine->BeforeBoxBonusPanel();
  if (SoundManager* sound = SoundManager::Instance()) sound->StopBGM();
  if (!machine) return;
  // Copied into the closing callback, so the amount credited is the one the panel was given even
  // if the running total changes meanwhile.
  const uint64_t total = slotInfo ? slotInfo->FreeGamesTotalPayout : 0;
  // The panel shows what the spin pays once the boxes are credited: the win that dealt the bonus
  // and the boxes.
  machine->ShowTotalPanel(WinType::BonusWin, Slot::SpinWon() + total, !inPlace, [this, total] {
    // Looked up again because the panel closes later, when the machine may be gone. Only the
    // boxes' total is passed on: with 300 won by the spin and 700 from the boxes, the panel shows
    // 1,000 and 700 is credited here.
    VideoReelMachine* m = reelMachine.get();
    if (!m) return;
    if (inPlace) {
      m->BoxBonusCreditedInPlace(total);
      if (plat::Animator* a = ani.get()) a->Play(doneClip);
      return;
    }
    m->CreditFeature(VideoReelMachine::kBoxBonus, total);
    if (plat::Animator* a = ani.get()) a->Play(doneClip);
    m->BoxBonusEnded();
  });
}

void VideoBonusGame::Open(VideoBonusButton& box, double prize, bool revealed) const {
  const plat::Sprite* closed = nullptr;
  const plat::Sprite* open = nullptr;
  // A zero prize has no class and passes null pictures; a class beyond the end of a picture list
  // does the same.
  if (prize > 0) {
    const auto k = static_cast<size_t>(GetBoxSpriteIndex(prize, slotInfo ? slotInfo->TotalBet : 0));
    if (k < arr_box_sprites.size()) closed = arr_box_sprites[k];
    if (k < arr_open_box_sprites.size()) open = arr_open_box_sprites[k];
  }
  const auto multi = static_cast<uint64_t>(prize);
  if (revealed)
    box.ShowResult(multi, closed, open);
  else
    box.OnClick(multi, closed, open);
}

int VideoBonusGame::GetBoxSpriteIndex(double prize, uint64_t totalBet) {
  // Without a bet there is no share to compute, so the top class is used and the division by zero
  // avoided. At a bet of 1,000, a prize of 500 gives 0, 800 gives 1 and 1,000 gives 2.
  if (totalBet == 0) return 2;
  const double share = prize / static_cast<double>(totalBet);
  if (share < 0.6) return 0;
  if (share < 1.0) return 1;
  return 2;
}
