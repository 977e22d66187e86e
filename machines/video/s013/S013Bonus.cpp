/*
 * Runs a pick game in which fish cross a panel and each accepted tap takes the next entry of a
 * prize list shuffled beforehand, so the number of picks, not the choice of fish, decides the
 * payout. A tap goes from the fish's button to the game, which shows the prize and adds it to the
 * total half a second later. A zero prize stops further picks, and its delayed step opens the
 * total panel, whose callback clears the fish, credits the total and hands control back to the
 * reel machine.
 */
#include "S013Bonus.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/SlotInfo.h"
#include "core/Util.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "S013.h"
#include "plat/random.h"
#include "plat/script.h"
#include "plat/time.h"
#include "plat/transform.h"

namespace {

void Later(plat::GameObject& go, float seconds, plat::Action action) {
  auto delay = std::make_unique<TweenDelay>(seconds);
  delay->EndEvent(std::move(action));
  AddTween(&go, std::move(delay));
}

SlotInfo* Info() { return DataManager::HasInstance() ? DataManager::Instance()->slotInfo.get() : nullptr; }

}  // namespace

// ---- fish ----

void S013Fish::Awake() {
  if (plat::Button* b = button.get()) b->onClick.AddListener([this] { OnClickSelect(); });
}

// A picked fish stays where it was tapped. A swimming one goes back to the pool once past the far
// edge: at speed 300, the 3,000 units from 1500 to -1500 take 10 s.
void S013Fish::Update() {
  if (is_select) return;
  plat::Vec3 p = transform().localPosition;
  p.x += (direction ? -speed : speed) * plat::Time::deltaTime();
  transform().localPosition = p;
  if ((direction && p.x < -kEdge) || (!direction && p.x > kEdge))
    if (pool) pool->Return(this);
}

void S013Fish::OnClickSelect() {
  if (is_select) return;
  // Set before the game is told, so repeated taps on one fish count once; it also stops the
  // movement in Update.
  is_select = true;
  if (bonusgame) bonusgame->OnClickSelect(*this);
}

// ---- pool ----

void S013FishPool::Start() {
  // A clone that is already set is kept. The copy made here stays inactive; FishSet activates a
  // fish only once it is fully set up.
  if (!clone && fish_template) {
    if (S013Fish* original = plat::Instantiate(fish_template, &transform())) {
      original->gameObject().SetActive(false);
      clone = &original->gameObject();
    }
  }
  ObjectPool::Start();
}

void S013FishPool::StartEvent() {
  spawning_ = true;
  // The upper bound is excluded, as the picture index in FishSet relies on, so 3 to 6 fish come at
  // once and a wait lasts 1 to 3 s.
  const int n = plat::Random::Range(3, 7);
  for (int k = 0; k < n; ++k) FishSet();
  wait_ = static_cast<float>(plat::Random::Range(1, 4));
}

void S013FishPool::StopEvent() {
  spawning_ = false;
  // Return erases from out, which would invalidate a loop over out itself, so the loop walks a
  // copy.
  const std::vector<plat::Ref<S013Fish>> all = out;
  for (const auto& ref : all)
    if (S013Fish* fish = ref.get()) Return(fish);
  out.clear();
}

void S013FishPool::Update() {
  if (!spawning_) return;
  wait_ -= plat::Time::deltaTime();
  if (wait_ > 0) return;
  FishSet();
  wait_ = static_cast<float>(plat::Random::Range(1, 4));
}

void S013FishPool::FishSet() {
  const int side = plat::Random::Range(0, 2);
  const float y = -static_cast<float>(plat::Random::Range(0, 440));
  const float speed = static_cast<float>(plat::Random::Range(100, 500));
  S013Fish* fish = Pop<S013Fish>();
  if (!fish) return;
  // Each copy its own name, so that its path finds it and no other.
  if (!fish->gameObject().name.starts_with("fish_")) fish->gameObject().name = fmt::format("fish_{}", named_++);
  fish->transform().SetParent(&transform(), false);
  fish->transform().localScale = {1, 1, 1};
  fish->transform().localPosition = {side == 0 ? S013Fish::kEdge : -S013Fish::kEdge, y, 0};
  fish->speed = speed;
  fish->direction = side == 0;
  // The pictures face left: a fish swimming right is mirrored (its prize label is not).
  if (plat::Button* b = fish->button.get()) b->transform().localScale = {fish->direction ? 1.0f : -1.0f, 1, 1};
  // A fish picked in an earlier game comes back with this still set, and Update would then leave
  // it standing at the edge.
  fish->is_select = false;
  fish->pool = this;
  fish->bonusgame = bonusgame;
  if (!arr_fish_sprites.empty())
    if (plat::Image* img = fish->picture.get())
      img->sprite =
          arr_fish_sprites[static_cast<size_t>(plat::Random::Range(0, static_cast<int>(arr_fish_sprites.size())))];
  // A reused fish may still show its last prize where PlaceLabel moved it, so the label is hidden
  // and put back over the centre.
  if (plat::Text* t = fish->result_text.get()) {
    t->gameObject().SetActive(false);
    t->transform().localPosition.x = 0;
    t->transform().localPosition.y = S013Fish::kLabelAbove;
  }
  fish->gameObject().SetActive(true);
  out.emplace_back(fish);
}

void S013FishPool::Return(S013Fish* fish) {
  if (!fish) return;
  std::erase_if(out, [fish](const plat::Ref<S013Fish>& r) { return r.get() == fish; });
  fish->gameObject().SetActive(false);
  Push(&fish->gameObject());
}

// ---- bonus ----

void S013BonusGame::BonusGameIntro() {
  gameObject().SetActive(true);
  if (plat::Animator* a = bonusgame_ani.get())
    a->SetTrigger("IsIntro");
  else
    StartBonusGame();
}

void S013BonusGame::StartBonusGame() {
  click_count = 0;
  total = 0;
  SlotInfo* info = Info();
  if (info) info->FreeGamesTotalPayout = 0;
  arr_win_dividend = s013::FishPrizes(plat::ResultRandom::Source(), info ? info->TotalBet : 0);
  if (plat::Animator* a = bonusgame_ani.get()) a->SetTrigger("IsBonus");
  if (S013FishPool* p = pool.get()) {
    // Set before StartEvent, because FishSet copies this pointer into the fish it releases at
    // once.
    p->bonusgame = this;
    p->StartEvent();
  }
  is_playing = true;
  ShowTotal();
}

std::string S013BonusGame::TotalText(uint64_t total) { return "TOTAL WIN " + Util::AddComma(total); }

void S013BonusGame::ShowTotal() {
  if (plat::Text* t = total_text.get()) t->text = TotalText(total);
}

void S013BonusGame::OnClickSelect(S013Fish& fish) {
  if (!is_playing || click_count >= static_cast<int>(arr_win_dividend.size())) return;
  const double v = arr_win_dividend[static_cast<size_t>(click_count)];
  // Advanced at the tap, not after the delay, so two quick taps take two different prizes.
  ++click_count;
  if (v == 0) is_playing = false;
  if (plat::Text* t = fish.result_text.get()) {
    t->text = Util::AddComma(v);
    t->gameObject().SetActive(true);
    PlaceLabel(fish);
  }
  // The prize is captured by value, since click_count may have moved on when the delay ends. End
  // runs only after the empty fish's own delay, which leaves time for prizes picked shortly before
  // it to be added.
  Later(gameObject(), 0.5f, [this, v] {
    total += static_cast<uint64_t>(v);
    if (SlotInfo* info = Info()) info->FreeGamesTotalPayout = total;
    ShowTotal();
    if (v == 0) End();
  });
}

void S013BonusGame::PlaceLabel(S013Fish& fish) const {
  plat::Text* t = fish.result_text.get();
  if (!t) return;
  const plat::Vec3 at = fish.transform().localPosition;
  const plat::Vec2 size = t->transform().sizeDelta;
  // A fish tapped at the screen's edge shows its prize wholly on screen, moved in from over it.
  const float limit = std::max(0.0f, kHalfScreen - size.x / 2);
  // The label's position is relative to its fish, so dx is a shift, not a place. For a fish at x
  // 900 and a label 300 wide, limit is 960 - 150 = 810 and dx is -90.
  const float dx = std::clamp(at.x, -limit, limit) - at.x;
  // What the label keeps clear of: the other picked fish and their prizes, as centres and half
  // sizes in the pool's space.
  struct Box {
    plat::Vec2 centre, half;
  };
  std::vector<Box> taken;
  if (const S013FishPool* p = pool.get())
    for (const auto& ref : p->out)
      if (const S013Fish* other = ref.get(); other && other != &fish && other->is_select) {
        const plat::Vec3 o = other->transform().localPosition;
        taken.push_back({{o.x, o.y}, other->transform().sizeDelta / 2});
        if (const plat::Text* label = other->result_text.get(); label && label->gameObject().activeSelf())
          taken.push_back({{o.x + label->transform().localPosition.x, o.y + label->transform().localPosition.y},
                           label->transform().sizeDelta / 2});
      }
  // Boxes that only touch count as clear. Swimming fish are ignored, as they move on.
  const auto clear = [&](float dy) {
    const plat::Vec2 c{at.x + dx, at.y + dy};
    if (std::abs(c.y) + size.y / 2 > kHalfHeight) return false;
    return std::none_of(taken.begin(), taken.end(), [&](const Box& b) {
      return std::abs(b.centre.x - c.x) < b.half.x + size.x / 2 && std::abs(b.centre.y - c.y) < b.half.y + size.y / 2;
    });
  };
  // Above, then below, then a label's height further out on either side at each step.
  float dy = S013Fish::kLabelAbove;
  // With a label 60 high the tries are 105, -105, 165, -165 and so on to 525 and -525. If none is
  // clear, dy keeps its first value, straight above the fish.
  for (int step = 0; step < 8; ++step) {
    const float out = S013Fish::kLabelAbove + size.y * static_cast<float>(step);
    if (clear(out)) {
      dy = out;
      break;
    }
    if (clear(-out)) {
      dy = -out;
      break;
    }
  }
  t->transform().localPosition.x = dx;
  t->transform().localPosition.y = dy;
}

void S013BonusGame::End() {
  S013ReelMachine* m = reelMachine;
  if (!m) return;
  // Spawning and swimming go on until this callback runs; only then are the fish returned and the
  // total credited, before the reel machine is told that the bonus has ended.
  m->ShowTotalPanel(WinType::BonusWin, total, true, [this, m] {
    if (S013FishPool* p = pool.get()) p->StopEvent();
    m->CreditFeature(s013::kFishBonus, total);
    if (plat::Animator* a = bonusgame_ani.get()) a->SetTrigger("IsEnd");
    m->BoxBonusEnded();
  });
}

std::string S013BonusGame::AnswerPath() const {
  if (!is_playing || !gameObject().activeInHierarchy()) return {};
  const S013FishPool* p = pool.get();
  if (!p) return {};
  // Takes the first match in order of release; picked fish stay in out until StopEvent, so they
  // must be skipped here.
  for (const auto& ref : p->out)
    if (const S013Fish* fish = ref.get(); fish && !fish->is_select && fish->gameObject().activeInHierarchy() &&
                                          std::abs(fish->transform().localPosition.x) < kOnScreen)
      if (const plat::Button* b = fish->button.get()) return plat::script::PathOf(b->gameObject());
  return {};
}
