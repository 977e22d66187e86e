/*
 * Drives the on-screen views of a five-reel video machine mostly by setting animator flags,
 * playing clips and writing text. Cell pictures and overlay wilds share one mapping from a symbol
 * state to the flags "IsWin" and "IsOff". The win line runs a per-frame counting routine, which a
 * directly set figure cancels. The wild overlay makes its objects once in Awake, then only
 * activates and deactivates them, with a second list recording those on screen. The counter and
 * the pay table read their numbers from shared game data when asked to refresh or when opened.
 */
#include "VideoViews.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "core/tween/Tween.h"
#include "engine/paytable/PayTable.h"
#include "core/tween/Tweener.h"
#include "engine/machine/Slot.h"
#include "plat/log.h"
#include "plat/time.h"
#include "plat/transform.h"

namespace {

// SpinWin starts the count under this name and SetWin stops it by the same name, so both must use
// this constant.
constexpr const char* kSpinWinRoutine = "UpdateSpinWin";

// Base, On, Win and Off each write both flags, so a picture never ends with both set. Any other
// state, Spin included, leaves the flags as they were.
void SetFlags(plat::Animator* ani, Symbol::States state) {
  if (!ani) return;
  switch (state) {
    case Symbol::States::Base:
      ani->SetBool("IsWin", false);
      ani->SetBool("IsOff", false);
      break;
    case Symbol::States::On:
    case Symbol::States::Win:
      ani->SetBool("IsOff", false);
      ani->SetBool("IsWin", true);
      break;
    case Symbol::States::Off:
      ani->SetBool("IsOff", true);
      ani->SetBool("IsWin", false);
      break;
    default:
      break;
  }
}

}  // namespace

// ---- symbol ----

void VideoSymbol::ChangeState(States newState) {
  if (Index == -1) return;
  if (newState == state && newState != States::Spin && (repeatBaseIgnored || newState != States::Base)) return;
  // Recorded before the exits below, so the repeat check stays right for record-only cells and for
  // cells with no picture shown.
  state = newState;
  if (recordOnly) return;
  if (plat::GameObject* picture = ShownPicture()) SetFlags(picture->GetComponent<plat::Animator>(), newState);
}

// ---- line effect ----

void VideoReelLineEffect::Show(int index) {
  if (index < 0 || index >= static_cast<int>(arr_ani.size())) return;
  if (plat::Animator* ani = arr_ani[static_cast<size_t>(index)].get()) ani->SetBool("IsShow", true);
}

void VideoReelLineEffect::Hide(int index) {
  if (index < 0 || index >= static_cast<int>(arr_ani.size())) return;
  if (plat::Animator* ani = arr_ani[static_cast<size_t>(index)].get(); ani && ani->GetBool("IsShow"))
    ani->SetBool("IsShow", false);
}

void VideoReelLineEffect::AllHide() {
  for (const auto& ref : arr_ani)
    if (plat::Animator* ani = ref.get()) ani->SetBool("IsShow", false);
}

// ---- information bar ----

void VideoUIInformation::SetWin(uint64_t win) {
  // The running count has to stop first, or its next frame would write over the figure set here.
  StopRoutine(std::string_view(kSpinWinRoutine));
  isSpinWin = false;
  ShowWin(win, false);
}

void VideoUIInformation::ShowWin(uint64_t win, bool counting) {
  shownWin_ = win;
  if (plat::Text* t = win_text.get())
    t->text = counting ? Util::ShortFormatNumberZero(win, kLength, false, true, true)
                       : Util::ShortFormatNumber(win, kLength, false, true, true);
}

void VideoUIInformation::SpinWin(uint64_t win, bool isNumberCount, float countDuration, std::string sound) {
  winChip = win;
  if (!isNumberCount) {
    SetWin(win);
    return;
  }
  timer = 0;
  duration = countDuration;
  isSpinWin = true;
  countingSound = std::move(sound);
  // The routine reads winChip, duration, isSpinWin and countingSound, so all are set before it
  // starts.
  Restart(UpdateSpinWin(), kSpinWinRoutine);
}

plat::Routine VideoUIInformation::UpdateSpinWin() {
  timer = 0;
  if (!countingSound.empty()) PlayCountingSound(true);
  // The count's first figure is its start, drawn in the frame it begins, as a total panel opened
  // in the same frame draws its own: the bar never runs a frame ahead of the panel it counts with.
  while (isSpinWin && timer < duration) {
    ShowWin(Util::EaseLinear(timer, uint64_t{0}, winChip, duration), true);
    co_await plat::NextFrame{};
    // Capped at the duration: at 0.99 s of 1 s, a 0.02 s frame gives 1, not 1.01, and the loop
    // ends. A duration of 0 skips the loop and goes straight to the final figure.
    timer = std::min(timer + plat::Time::deltaTime(), duration);
  }
  isSpinWin = false;
  timer = 0;
  // Writes the exact win in the standing format, also when isSpinWin was cleared and the loop
  // ended early.
  ShowWin(winChip, false);
  if (!countingSound.empty()) StopCountingSound();
}

void VideoUIInformation::InitFreeGames() {
  oldFreeCount = 0;
  freeCount = 0;
  oldWinChip = 0;
  winChip = 0;
}

// ---- total-win panel ----

// ---- wild overlay ----

void VideoWildSymbol::Awake() { ani = gameObject().GetComponent<plat::Animator>(); }

void VideoWildSymbol::ChangeState(Symbol::States state) {
  // The overlay wild keeps its first state, so only states other than Base set flags.
  if (state == states) return;
  // `states` is not updated here, so a wild shown again after HideWild gets its Win flag set again
  // instead of being dropped as a repeat.
  SetFlags(ani.get(), state);
}

void VideoWildMachine::Awake() {
  wild_symbol_list.clear();
  active_wild_list.clear();
  // Without a prefab both lists stay empty, and ShowWild then skips each cell as out of range.
  if (!clone_wild_symbol) {
    plat::Log::Error(
        fmt::format("VideoWildMachine.Init():: '{}' has no clone_wild_symbol; no overlay wilds", gameObject().name));
    return;
  }
  int n = 0;
  if (reelOverlays > 0) {
    for (int k = 0; k < reelOverlays; ++k) {
      VideoWildSymbol* wild = plat::Instantiate(clone_wild_symbol, &transform());
      if (!wild) return;
      wild->transform().localScale = {scale, scale, 0};
      // Distance from the middle reel, in reels: with 5 reels and firstReel 1, k = 0 gives 1 - 2 =
      // -1, one reel width left of centre, and k = 2 gives 1.
      const float reel = static_cast<float>(firstReel + k) - static_cast<float>(reels - 1) / 2;
      wild->transform().localPosition = {reel * size.x, 0, 0};
      wild->gameObject().name = fmt::format("{}", n++);
      wild->gameObject().SetActive(false);
      wild_symbol_list.emplace_back(wild);
    }
    return;
  }
  // The top left cell of a five-reel, three-row window centred on this object.
  plat::Vec3 pos{-2 * size.x, size.y, 0};
  for (int reel = 0; reel < reels; ++reel) {
    // Rows run inside reels, so the place in the list is the cell number: with 3 rows, reel 2 row
    // 1 is entry 7, at the centre.
    for (int row = 0; row < rows; ++row) {
      VideoWildSymbol* wild = plat::Instantiate(clone_wild_symbol, &transform());
      if (!wild) return;
      wild->transform().localScale = {scale, scale, 0};
      wild->transform().localPosition = pos;
      wild->gameObject().name = fmt::format("{}", n++);
      wild->gameObject().SetActive(false);
      wild_symbol_list.emplace_back(wild);
      pos.y -= size.y;
    }
    pos.x += size.x;
    pos.y = size.y;
  }
}

void VideoWildMachine::ShowWild(const std::vector<int>& cells) {
  bool shown = false;
  for (int cell : cells) {
    if (cell < 0 || cell >= static_cast<int>(wild_symbol_list.size())) continue;
    VideoWildSymbol* wild = wild_symbol_list[static_cast<size_t>(cell)].get();
    if (!wild) continue;
    // Also drops a cell listed twice in one call, since the first pass has already added it to the
    // active list.
    if (std::any_of(active_wild_list.begin(), active_wild_list.end(),
                    [wild](const plat::Ref<VideoWildSymbol>& r) { return r.get() == wild; }))
      continue;
    wild->gameObject().SetActive(true);
    wild->ChangeState(Symbol::States::Win);
    active_wild_list.emplace_back(wild);
    shown = true;
  }
  // One sound per call however many wilds land, and none when every cell was skipped.
  if (shown && !wildSound.empty())
    if (SoundManager* sound = SoundManager::Instance()) sound->Play(wildSound, false);
}

void VideoWildMachine::HideWild() {
  for (const auto& ref : active_wild_list)
    if (VideoWildSymbol* wild = ref.get()) wild->gameObject().SetActive(false);
  active_wild_list.clear();
}

std::vector<int> VideoWildMachine::ShownCells() const {
  std::vector<int> cells;
  // Walks the active list outside to keep the order shown; a wild's cell number is its place in
  // wild_symbol_list.
  for (const auto& ref : active_wild_list)
    for (size_t k = 0; k < wild_symbol_list.size(); ++k)
      if (wild_symbol_list[k].get() == ref.get()) cells.push_back(static_cast<int>(k));
  return cells;
}

// ---- free-spin counter ----

void VideoFreeCounter::Awake() {
  if (DataManager* data = DataManager::Instance()) slotInfo = data->slotInfo.get();
}

void VideoFreeCounter::ShowPicture(int index) {
  if (index < 0 || index >= static_cast<int>(arr_free_count_sprites.size())) return;
  for (const auto& ref : arr_free_count_img)
    if (plat::Image* img = ref.get()) {
      img->sprite = arr_free_count_sprites[static_cast<size_t>(index)];
      // Brings back images that ShowNoneLeft had hidden.
      img->gameObject().SetActive(true);
    }
}

void VideoFreeCounter::ShowNoneLeft() {
  for (const auto& ref : arr_free_count_img)
    if (plat::Image* img = ref.get()) img->gameObject().SetActive(false);
}

void VideoFreeCounter::FreeStart() {
  ShowPicture(10);
  if (plat::Animator* a = free_ani.get()) a->Play(appearClip);
}

void VideoFreeCounter::ChangeFreeCountSprite() {
  // Three games left shows picture 2. A count of 0 keeps the current picture, and a count beyond
  // the pictures is ignored by ShowPicture.
  if (slotInfo && slotInfo->FreeGamesCount >= 1) ShowPicture(slotInfo->FreeGamesCount - 1);
}

void VideoFreeCounter::FreeEnd() {
  if (plat::Animator* a = free_ani.get()) a->Play(offClip);
}

void VideoFreeCounter::ChangeFreeSpin() {
  if (plat::Animator* a = free_ani.get()) a->Play(changeSpinClip.empty() ? appearClip : changeSpinClip);
}

void VideoFreeCounter::LastFreeSpin() {
  if (plat::Animator* a = free_ani.get()) a->Play(changeClip);
}

// ---- pay table ----

void VideoPayTable::OnEnable() {
  UIPayTable::OnEnable();
  const std::map<std::string, int>& pays = PayTable::GetDicPayTable();
  for (size_t s = 0; s < pay_rows.size(); ++s) {
    plat::Text* row = pay_rows[s].get();
    if (!row) continue;
    std::string text;
    // Longest run first, looked up as "symbol_run": under "3_5" a pay of 500 in thousandths reads
    // "5 = 0.5×TOTAL BET". Runs with no entry are left out.
    for (int run = 5; run >= 2; --run)
      if (const auto it = pays.find(fmt::format("{}_{}", s, run)); it != pays.end())
        text += paysInThousandths ? fmt::format("   {} = {:g}×TOTAL BET", run, it->second / 1000.0)
                                  : fmt::format("   {} = {}×BET", run, it->second);
    // A symbol with no pays gets an empty row; one without a name shows its number.
    row->text = text.empty() ? std::string() : (s < symbolNames.size() ? symbolNames[s] : std::to_string(s)) + text;
  }
}
