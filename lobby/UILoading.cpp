/*
 * Runs the loading screen and the machine pager, which share one set of page pictures. The pager
 * borrows pictures from their home parent and puts them into three slots: 0 for the previous page,
 * 1 for the current one, 2 for the next. SwapImageReset sends them home, and has to run before
 * pages are laid out again or a loading screen shows a picture. A loading routine fills the bar,
 * runs the stored action through Complete, and hides the screen after a short delay.
 */
#include "lobby/UILoading.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/TrackingManager.h"
#include "core/tween/Tween.h"
#include "core/tween/PropertyTweens.h"
#include "core/tween/Tweener.h"
#include "core/SlotList.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/time.h"

namespace {
void Show(plat::Transform* t, bool on) {
  if (t) t->gameObject().SetActive(on);
}
}  // namespace

// A catalogue that was set beforehand is kept.
void UILoading::Start() {
  if (!slot_list && DataManager::HasInstance()) slot_list = DataManager::Instance()->slotList.get();
}

plat::Transform* UILoading::PagePicture(int m) const {
  if (m < 0 || m >= static_cast<int>(arr_loading_page_tf.size())) return nullptr;
  return arr_loading_page_tf[static_cast<size_t>(m)].get();
}

plat::Transform* UILoading::PagePictureOrDefault(int m) const {
  plat::Transform* picture = PagePicture(m);
  return picture ? picture : default_page_tf.get();
}

// The picture has to be the first child: SwapImageReset takes child 0 for it, while the frame and
// the lock overlay are found by counting from the end.
void UILoading::PlaceInSlot(plat::Transform* picture, plat::Transform* slot) {
  if (!picture || !slot) return;
  picture->SetParent(slot, false);
  picture->SetAsFirstSibling();
  picture->localPosition = {0, 0, 0};
  picture->gameObject().SetActive(true);
}

// Without a player record the level counts as 0; without a catalogue nothing is reported as
// locked.
bool UILoading::IsLocked(int position) const {
  if (!slot_list) return false;
  const SlotListInfo* info = slot_list->GetInfo(position);
  const MyInfo* me = DataManager::Player();
  const int32_t level = me ? me->Level : 0;
  return info && info->IsLocked(level);
}

// `position` counts along the catalogue while `m` is the machine number that picks the picture,
// and the two may differ. There is only one default picture, so it goes to the current page alone;
// a neighbour without a picture shows whatever its slot has as first child.
void UILoading::FillSlot(int slot, int position, bool current) {
  plat::Transform* parent = arr_swap_parent_tf[static_cast<size_t>(slot)].get();
  if (!parent || !slot_list) return;
  const bool locked = IsLocked(position);
  const int m = slot_list->GetSlotIndex(position);
  if (plat::Transform* picture = PagePicture(m)) {
    PlaceInSlot(picture, parent);
    if (plat::Transform* mark = picture->Find("Lock")) mark->gameObject().SetActive(locked);
  } else if (current) {
    PlaceInSlot(default_page_tf.get(), parent);
  } else if (parent->childCount() > 0) {
    Show(parent->GetChild(0), true);
  }
  const int n = parent->childCount();
  if (n < 1) return;
  plat::Transform* overlay = parent->GetChild(n - 1);  // the slot's lock overlay
  Show(overlay, locked);
  // A machine locked by level says which level opens it.
  const SlotListInfo* info = slot_list->GetInfo(position);
  plat::Transform* caption = overlay ? overlay->Find("txt_locked") : nullptr;
  plat::Text* text = caption ? caption->gameObject().GetComponent<plat::Text>() : nullptr;
  // A machine that is locked outright says so whatever its level; otherwise a lock_level of 12
  // gives "OPENS AT LEVEL 12".
  if (locked && info && text)
    text->text = info->is_lock ? std::string("LOCKED") : fmt::format("OPENS AT LEVEL {}", info->lock_level);
}

void UILoading::SetPage(int position) {
  if (!slot_list || slot_list->Count() == 0) {
    plat::Log::Error("UILoading.SetPage():: the machine catalogue is empty");
    return;
  }
  if (position < 0 || position >= slot_list->Count()) {
    plat::Log::Error(
        fmt::format("UILoading.SetPage():: no catalogue entry at position {} (of {})", position, slot_list->Count()));
    return;
  }
  const int n = slot_list->Count();
  if (plat::Button* play = play_button.get())
    play->interactable = slot_list->SlotOpen(slot_list->GetSlotIndex(position));
  FillSlot(1, position, true);
  // The catalogue is a ring: with 5 entries, position 0 has 4 before it, and position 4 has 0
  // after it.
  FillSlot(0, position == 0 ? n - 1 : position - 1, false);
  FillSlot(2, (position + 1) % n, false);
  for (const auto& slot : arr_swap_parent_tf) {
    // In a slot without a borrowed picture the frame is child 0, which SwapImageReset has hidden,
    // so it is shown again here.
    if (slot && slot->childCount() >= 2) Show(slot->GetChild(slot->childCount() - 2), true);  // the frame
  }
}

// More than two children means a page picture lies on top of the slot's own frame and overlay, and
// it goes back to its home parent. With two or fewer the first child belongs to the slot, so it is
// hidden but stays.
void UILoading::SwapImageReset() {
  for (const auto& slot : arr_swap_parent_tf) {
    if (!slot || slot->childCount() == 0) continue;
    plat::Transform* first = slot->GetChild(0);
    if (slot->childCount() > 2) {
      first->SetParent(loading_page_parent_tf.get(), false);
      first->localPosition = {0, 0, 0};
    }
    Show(first, false);
  }
}

void UILoading::ShowSwapLoading(int position) {
  if (!slot_list || position < 0 || position >= slot_list->Count()) {
    plat::Log::Error(fmt::format("UILoading.ShowSwapLoading():: no catalogue entry at position {} (of {})", position,
                                 slot_list ? slot_list->Count() : 0));
    return;
  }
  // Pictures a previous opening left in the slots go home first, so no slot shows a stale page.
  SwapImageReset();
  page_index = position;
  SetPage(position);
  if (swap_obj) swap_obj->SetActive(true);
  if (swap_ui_obj) swap_ui_obj->SetActive(true);
  is_move = false;
}

// Going to the next page moves the row left, so the distance is negative. is_move is set before
// the tween starts, which blocks further presses; MoveEnd clears it, or this method does when the
// tween could not be added, as the buttons would otherwise stay dead.
void UILoading::Slide(bool next) {
  if (is_move || !swap_obj) return;
  is_move = true;
  auto move =
      std::make_unique<TweenMoveTo>(next ? -kPageDistance : kPageDistance, 0.0f, 0.0f, kSlideSeconds, &Tween::linear);
  move->EndEvent(plat::Bind(this, [this, next] { MoveEnd(next); }));
  if (!AddTween(swap_obj.get(), std::move(move))) is_move = false;
}

void UILoading::OnClickPrevButton() { Slide(false); }

void UILoading::OnClickNextButton() { Slide(true); }

// The slots are refilled around the new page and the row jumps back to its origin in the same
// call. The page that slid in is now in the middle slot, so the jump is not seen.
void UILoading::MoveEnd(bool next) {
  SwapImageReset();
  const int n = slot_list ? slot_list->Count() : 0;
  if (n > 0) {
    page_index = next ? (page_index + 1) % n : (page_index == 0 ? n - 1 : page_index - 1);
    SetPage(page_index);
  }
  if (swap_obj) swap_obj->transform().localPosition = {0, 0, 0};
  is_move = false;
}

void UILoading::OnClickPlayButton() {
  // During a slide the page under the button is about to change: the press is ignored.
  if (is_move || !slot_list) return;
  const int m = slot_list->GetSlotIndex(page_index);
  if (!slot_list->SlotOpen(m)) return;
  if (TrackingManager::HasInstance()) {
    // Machine 3 is reported as "03Play" with the entry "03": 3. This comes before the manager
    // check, so the press is reported even when the machine cannot start.
    const std::map<std::string, plat::Json> data{{fmt::format("{:02}", m), plat::Json(m)}};
    TrackingManager::Instance()->SendTracking(fmt::format("{:02}Play", m), data);
  }
  if (!GUIManager::HasInstance()) {
    plat::Log::Error(fmt::format("UILoading.OnClickPlayButton():: machine {} cannot start: no GUI manager", m));
    return;
  }
  GUIManager::Instance()->CreateSlot(m);
}

void UILoading::OnClickCloseButton() {
  // Closing in mid-slide would let MoveEnd lay out pages on a closed pager.
  if (is_move) return;
  SwapImageReset();
  if (swap_obj) swap_obj->SetActive(false);
  if (swap_ui_obj) swap_ui_obj->SetActive(false);
}

// The reset hides the pictures it collects, so it has to come before the chosen picture is shown.
void UILoading::PrepareScreen(int index) {
  if (DataManager::HasInstance()) DataManager::Instance()->myInfo->SlotIndex = index;
  if (swap_ui_obj) swap_ui_obj->SetActive(false);
  SwapImageReset();
  SetFill(0);
  plat::Transform* picture = PagePictureOrDefault(index);
  // A loading screen that replaces a running one does not leave the earlier picture showing.
  if (loading_page_tf.get() != picture) Show(loading_page_tf.get(), false);
  loading_page_tf = picture;
  if (etc_obj) etc_obj->SetActive(true);
  Show(picture, true);
}

// The replaced screen's action is overwritten and does not run. is_loading and load_progress are
// set before the routine starts because it reads them at once; it ends only after
// SetTemplateLoaded has cleared is_loading.
void UILoading::ShowLoading(int index, plat::Action action) {
  StopRoutine("Loading");  // a newer loading screen replaces a running one
  PrepareScreen(index);
  is_loading = true;
  load_progress = 0;
  call_back = std::move(action);
  StartRoutine(Loading(), "Loading");
}

void UILoading::ShowTimeLoading(int index, float loadDuration, plat::Action action) {
  StopRoutine("Loading");
  PrepareScreen(index);
  call_back = std::move(action);
  StartRoutine(Loading(loadDuration), "Loading");
}

void UILoading::SetProgress(float progress) { load_progress = std::clamp(progress, 0.0f, 1.0f); }

void UILoading::SetFill(float fill) {
  if (slider) slider->setFillAmount(fill);
}

float UILoading::Progress() const { return slider ? slider->fillAmount() : 0.0f; }

void UILoading::Complete() {
  SetFill(1);
  // Taken out first: the action may start another loading screen with its own.
  plat::Action action = std::exchange(call_back, nullptr);
  if (action) action();
}

void UILoading::HideScreen() {
  Show(loading_page_tf.get(), false);
  if (etc_obj) etc_obj->SetActive(false);
  // PrepareScreen hides only swap_ui_obj, so the pager's row is switched off here.
  if (swap_obj) swap_obj->SetActive(false);
}

plat::Routine UILoading::Loading() {
  float elapsed = 0;
  while (is_loading || elapsed < kMinimumLoadSeconds) {
    // A cached or finished template counts as loaded: the bar then follows the clock alone, and
    // is full on the frame the screen completes.
    const float loaded = is_loading ? load_progress : 1.0f;
    // At 1.5 s the clock allows half a bar: with a load progress of 0.2 the bar shows 0.2, with
    // 0.9 it shows 0.5.
    SetFill(std::min(loaded, elapsed / kMinimumLoadSeconds));
    elapsed += plat::Time::deltaTime();
    co_await plat::NextFrame{};
  }
  Complete();
  co_await plat::Seconds{kHideDelay};
  HideScreen();
}

plat::Routine UILoading::Loading(float loadDuration) {
  float elapsed = 0;
  // A duration of 0 or less skips the loop, and Complete runs without waiting for a frame. The
  // last frame may overshoot, so the fill is capped at 1.
  while (elapsed < loadDuration) {
    elapsed += plat::Time::deltaTime();
    SetFill(loadDuration > 0 ? std::min(elapsed / loadDuration, 1.0f) : 1.0f);
    co_await plat::NextFrame{};
  }
  Complete();
  co_await plat::Seconds{kHideDelay};
  HideScreen();
}
