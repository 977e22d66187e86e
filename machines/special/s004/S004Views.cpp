/*
 * Drives the win panel and the live pay table panel of the machine by switching prefab objects on
 * and off and writing their texts and pictures. What to show is decided elsewhere: the s004
 * functions and the LivePayTable give entries, texts, reach and display index, and the code here
 * applies them by position in the reference lists. Showing mostly adds to what is already visible,
 * so the AllHide methods have to run before a fresh round of pay infos or entries. Missing
 * references and short lists are skipped without an error.
 */
#include "S004Views.h"

#include <fmt/format.h>

#include "plat/anim.h"
#include "plat/math.h"

namespace {

// A negative int cast to size_t becomes a huge index, so it fails the same bounds test and gives
// null too.
template <class T>
T* At(const std::vector<plat::Ref<T>>& list, size_t k) {
  return k < list.size() ? list[k].get() : nullptr;
}
void SetActive(plat::GameObject* o, bool active) {
  if (o) o->SetActive(active);
}
void SetActive(plat::Transform* t, bool active) {
  if (t) t->gameObject().SetActive(active);
}
bool Active(plat::GameObject* o) { return o && o->activeSelf(); }

constexpr plat::Color kAnyTopBlue{0, 0.85f, 1, 1};

}  // namespace

// ---- win panel ----

void S004UIInformation::Awake() {
  SpecialUIInformation::Awake();
  AllHidePayInfo();
}

void S004UIInformation::InitFreeGames() {
  oldFreeCount = 0;
  freeCount = 0;
  oldWinChip = 0;
  winChip = 0;
}

plat::Routine S004UIInformation::UpdateSpinWin() {
  // This is a plain function that returns the base class's routine, so the clip starts at the call
  // itself and not when the routine is first advanced.
  if (plat::Animation* ani = win_ani.get()) ani->Play("total_win");
  return SpecialUIInformation::UpdateSpinWin();
}

plat::Text* S004UIInformation::InfoText(int line) const {
  plat::GameObject* info = line < 0 ? nullptr : At(arr_pay_info, static_cast<size_t>(line));
  if (!info || info->transform().childCount() < 1) return nullptr;
  plat::Transform* child = info->transform().GetChild(0);
  return child ? child->gameObject().GetComponent<plat::Text>() : nullptr;
}

void S004UIInformation::ShowPayInfo(int line, float dividend) {
  // Returns before anything is touched, so a pay info already visible stays as it was.
  if (dividend == 9999.0f) return;
  if (line < 0) return;
  SetActive(At(arr_pay_info, static_cast<size_t>(line)), true);
  if (plat::Text* t = InfoText(line)) {
    t->color = plat::Color::yellow();
    // The cast drops any fraction: a dividend of 2.5 would read "x2".
    t->text = fmt::format("x{}", static_cast<int64_t>(dividend));
  }
}

void S004UIInformation::ShowOnePayInfo(int line) {
  // A line that matches no index, such as -1, turns all the texts white.
  for (int k = 0; k < static_cast<int>(arr_pay_info.size()); ++k)
    if (plat::Text* t = InfoText(k)) t->color = k == line ? plat::Color::yellow() : plat::Color::white();
}

void S004UIInformation::AllHidePayInfo() {
  for (const auto& info : arr_pay_info) SetActive(info.get(), false);
}

// ---- live pay table ----

void S004PayTableDisPlay::Fill(size_t k, const s004::LivePayTable::Entry& entry,
                               const std::map<std::string, int>& pays) {
  // A symbol without a sprite gives null, which is still assigned below, so the entry doesn't keep
  // the picture of an earlier symbol.
  const plat::Sprite* picture = static_cast<size_t>(entry.symbol) < arr_symbol_sprites.size()
                                    ? arr_symbol_sprites[static_cast<size_t>(entry.symbol)]
                                    : nullptr;
  if (plat::Transform* pictures = At(arr_active_paytable_symbol, k)) {
    for (int c = 0; c < pictures->childCount(); ++c)
      if (plat::Transform* child = pictures->GetChild(c))
        if (plat::Image* img = child->gameObject().GetComponent<plat::Image>()) img->sprite = picture;
    SetActive(pictures, true);
  }
  if (plat::Transform* texts = At(arr_active_paytable_text, k)) {
    for (int c = 0; c < texts->childCount(); ++c) {
      plat::Transform* child = texts->GetChild(c);
      plat::Text* t = child ? child->gameObject().GetComponent<plat::Text>() : nullptr;
      if (!t) continue;
      // The text depends on the child's position c, so reordering the children in the prefab
      // changes which pay each one shows. A child without a text still uses up its position.
      const s004::EntryText shown = s004::ChildText(entry, c, pays);
      t->text = shown.text;
      // With neither colour the text keeps the one it has, which may come from an earlier fill.
      if (shown.colour == s004::TextColour::White) t->color = plat::Color::white();
      if (shown.colour == s004::TextColour::AnyTop) t->color = kAnyTopBlue;
    }
    SetActive(texts, true);
  }
}

void S004PayTableDisPlay::Show(const s004::LivePayTable& table, size_t first, const std::map<std::string, int>& pays) {
  const auto& entries = table.Entries();
  // The list is rebuilt in full while pictures and texts are filled only from `first` on. With
  // four entries and `first` 2, it gets four symbols, entries 2 and 3 are filled, and all four are
  // checked for greying.
  active_paytable_symbol_index_list.clear();
  for (size_t k = 0; k < entries.size(); ++k) {
    active_paytable_symbol_index_list.push_back(entries[k].symbol);
    if (k >= first) Fill(k, entries[k], pays);
    // The overlay is only ever switched on here; AllHideActivePayTable switches it off.
    if (entries[k].greyed) SetActive(At(arr_active_paytable_disable, k), true);
  }
}

int S004PayTableDisPlay::ActivePayTableCount() const {
  int count = 0;
  for (size_t k = 0; k < arr_active_paytable_symbol.size(); ++k) {
    plat::Transform* pictures = At(arr_active_paytable_symbol, k);
    if (pictures && pictures->gameObject().activeSelf()) ++count;
    // Subtracts even when the entry's pictures are hidden, so the count holds only while overlays
    // lie on shown entries: four shown with one greyed give 3.
    if (Active(At(arr_active_paytable_disable, k))) --count;
  }
  return count;
}

void S004PayTableDisPlay::AllHideActivePayTable() {
  active_paytable_symbol_index_list.clear();
  for (const auto& t : arr_active_paytable_symbol) SetActive(t.get(), false);
  for (const auto& t : arr_active_paytable_text) SetActive(t.get(), false);
  for (const auto& o : arr_active_paytable_disable) SetActive(o.get(), false);
}

void S004PayTableDisPlay::ShowSpecialPayTable(const s004::Window& grid, int lines, int reelIndex) {
  const auto show = [&](const std::vector<plat::Ref<plat::GameObject>>& displays, const auto& combos) {
    const std::vector<bool> reach = s004::SpecialReach(grid, lines, reelIndex, combos.data(), combos.size());
    // Displays beyond the combinations are hidden, so a list longer than its table leaves nothing
    // stale on screen.
    for (size_t k = 0; k < displays.size(); ++k) SetActive(displays[k].get(), k < reach.size() && reach[k]);
  };
  show(special_symbol_9, s004::kSpecialNines);
  show(special_symbol_0, s004::kSpecialZeros);
}

void S004PayTableDisPlay::AllHideSpecialPayTable() {
  for (const auto& o : special_symbol_9) SetActive(o.get(), false);
  for (const auto& o : special_symbol_0) SetActive(o.get(), false);
}

void S004PayTableDisPlay::SetActivePaytable(bool active) { SetActive(active_paytable_obj.get(), active); }
void S004PayTableDisPlay::SetDisableObj(bool active) { SetActive(paytable_disable_obj.get(), active); }

void S004PayTableDisPlay::ChangeMultiPayTable(int multi) {
  // The old display goes off before the index changes, since multi_index is the only record of
  // which one is on. If the index stays the same, the display goes off and on again and ends up
  // shown.
  SetActive(At(arr_multi_display, static_cast<size_t>(multi_index)), false);
  multi_index = s004::MultiDisplayIndex(multi);
  SetActive(At(arr_multi_display, static_cast<size_t>(multi_index)), true);
}
