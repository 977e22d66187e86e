#include "lobby/UILoading.h"

#include <utility>

#include "core/DataManager.h"
#include "plat/time.h"

namespace {
void Show(plat::Transform* t, bool on) {
  if (t) t->gameObject().SetActive(on);
}
}  // namespace

void UILoading::Start() {
  if (!slot_list && DataManager::HasInstance()) slot_list = DataManager::Instance()->slotList.get();
}

plat::Transform* UILoading::PagePicture(int m) const {
  if (m < 0 || m >= static_cast<int>(arr_loading_page_tf.size())) return nullptr;
  return arr_loading_page_tf[static_cast<size_t>(m)].get();
}

void UILoading::PlaceInSlot(plat::Transform* picture, plat::Transform* slot) {
  if (!picture || !slot) return;
  picture->SetParent(slot, false);
  picture->SetAsFirstSibling();
  picture->localPosition = {0, 0, 0};
  picture->gameObject().SetActive(true);
}

bool UILoading::IsLocked(int position) const {
  if (!slot_list) return false;
  const SlotListInfo* info = slot_list->GetInfo(position);
  const int32_t level = DataManager::HasInstance() ? DataManager::Instance()->myInfo->Level : 0;
  return info && info->IsLocked(level);
}

void UILoading::FillSlot(int slot, int position, bool current) {
  plat::Transform* parent = arr_swap_parent_tf[static_cast<size_t>(slot)].get();
  if (!parent || !slot_list) return;
  const bool locked = IsLocked(position);
  const int m = slot_list->GetSlotIndex(position);
  if (plat::Transform* picture = PagePicture(m)) {
    PlaceInSlot(picture, parent);
    if (plat::Transform* mark = picture->Find("Lock")) mark->gameObject().SetActive(locked);
  } else if (current) {
    PlaceInSlot(PagePicture(0), parent);
  } else if (parent->childCount() > 0) {
    Show(parent->GetChild(0), true);
  }
  const int n = parent->childCount();
  if (n >= 1) Show(parent->GetChild(n - 1), locked);  // the slot's lock overlay
}

void UILoading::SetPage(int position) {
  if (!slot_list || slot_list->Count() == 0) {
    plat::Log::Error("UILoading.SetPage():: the machine catalogue is empty");
    return;
  }
  const int n = slot_list->Count();
  FillSlot(1, position, true);
  FillSlot(0, position == 0 ? n - 1 : position - 1, false);
  FillSlot(2, (position + 1) % n, false);
  for (const auto& slot : arr_swap_parent_tf) {
    if (slot && slot->childCount() >= 2) Show(slot->GetChild(slot->childCount() - 2), true);  // the frame
  }
}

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
  page_index = position;
  SetPage(position);
  if (swap_obj) swap_obj->SetActive(true);
  if (swap_ui_obj) swap_ui_obj->SetActive(true);
  is_move = false;
}

void UILoading::PrepareScreen(int index) {
  if (DataManager::HasInstance()) DataManager::Instance()->myInfo->SlotIndex = index;
  if (swap_ui_obj) swap_ui_obj->SetActive(false);
  SwapImageReset();
  SetProgress(0);
  plat::Transform* picture = PagePicture(index);
  if (!picture) picture = PagePicture(0);
  loading_page_tf = picture;
  if (etc_obj) etc_obj->SetActive(true);
  Show(picture, true);
}

void UILoading::ShowLoading(int index, plat::Action action) {
  StopRoutine("Loading");  // a newer loading screen replaces a running one
  PrepareScreen(index);
  is_loading = true;
  call_back = std::move(action);
  StartRoutine(Loading(), "Loading");
}

void UILoading::ShowTimeLoading(int index, float loadDuration, plat::Action action) {
  StopRoutine("Loading");
  PrepareScreen(index);
  call_back = std::move(action);
  StartRoutine(Loading(loadDuration), "Loading");
}

void UILoading::SetProgress(float progress) {
  if (slider) slider->setFillAmount(progress);
}

float UILoading::Progress() const { return slider ? slider->fillAmount() : 0.0f; }

void UILoading::Complete() {
  SetProgress(1);
  // Taken out first: the action may start another loading screen with its own.
  plat::Action action = std::exchange(call_back, nullptr);
  if (action) action();
}

void UILoading::HideScreen() {
  Show(loading_page_tf.get(), false);
  if (etc_obj) etc_obj->SetActive(false);
  if (swap_obj) swap_obj->SetActive(false);
}

plat::Routine UILoading::Loading() {
  float elapsed = 0;
  while (is_loading || elapsed < kMinimumLoadSeconds) {
    elapsed += plat::Time::deltaTime();
    co_await plat::NextFrame{};
  }
  Complete();
  co_await plat::Seconds{kHideDelay};
  HideScreen();
}

plat::Routine UILoading::Loading(float loadDuration) {
  float elapsed = 0;
  while (elapsed < loadDuration) {
    elapsed += plat::Time::deltaTime();
    SetProgress(loadDuration > 0 ? elapsed / loadDuration : 1.0f);
    co_await plat::NextFrame{};
  }
  Complete();
  co_await plat::Seconds{kHideDelay};
  HideScreen();
}
