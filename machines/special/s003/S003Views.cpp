/*
 * Puts machine 003's cards, hand labels and credits on screen. A card cell takes its face from a
 * card code and its motion from a state, both applied to the picture objects the template
 * supplies. The win panel starts with its line infos hidden; ShowPayInfo fills and reveals one
 * line, and ShowOnePayInfo then moves the highlight between lines already filled. Missing
 * references and lines out of range are skipped, so a partly wired template shows less.
 */
#include "S003Views.h"

#include "S003Deal.h"
#include "core/Util.h"
#include "engine/ui/ShownChildren.h"
#include "plat/anim.h"
#include "plat/transform.h"

// ---- card cell ----

void S003Symbol::PlayClip(std::string_view clip) {
  if (arrGoSymbols.empty()) return;
  plat::GameObject* first = arrGoSymbols.front().get();
  if (plat::Animation* anim = first ? first->GetComponent<plat::Animation>() : nullptr) anim->Play(clip);
}

void S003Symbol::SetSymbol(int index, int stopIndexValue) {
  // Index and stop are stored even when the code has no sprite; with 54 faces, -1 or 54 sets a
  // null sprite on the pictures.
  Index = index;
  stopIndex = stopIndexValue;
  const plat::Sprite* face =
      index >= 0 && index < static_cast<int>(arr_card_img.size()) ? arr_card_img[static_cast<size_t>(index)] : nullptr;
  for (const auto& ref : arr_symbol_sprite)
    if (plat::Image* img = ref.get()) img->sprite = face;
}

void S003Symbol::ChangeState(States newState) {
  // A repeated state returns here, so its clip is not started again from the beginning.
  if (newState == state) return;
  state = newState;
  // A card spinning or on a line it does not win with shows as at rest.
  const bool atRest = newState == States::Spin || newState == States::On;
  if (const std::string_view clip = atRest ? "SymbolBase" : ClipName(newState); !clip.empty()) PlayClip(clip);
}

void S003Symbol::CardChange() { PlayClip("symbol_cardchange"); }

// ---- win panel ----

std::string S003UIInformation::CheckPay(float pay) {
  // Indexed by hand code, so the order must match HandOfPay: a pay of 10 gives code 3, "Straight".
  static constexpr const char* kLabels[] = {"One Pair",   "Triple",          "Two Pair",
                                            "Straight",   "Flush",           "Poker",
                                            "Full House", "Straight\nFlush", "Royal\nStraight\nFlush"};
  return kLabels[poker_deal::HandOfPay(pay)];
}

void S003UIInformation::Awake() {
  SpecialUIInformation::Awake();
  AllHidePayInfo();
}

plat::GameObject* S003UIInformation::Child(int line, int child) const {
  if (line < 0 || line >= static_cast<int>(arr_pay_info.size())) return nullptr;
  plat::GameObject* info = arr_pay_info[static_cast<size_t>(line)].get();
  return info ? shown_children::Child(&info->transform(), child) : nullptr;
}

plat::Text* S003UIInformation::ChildText(int line, int child) const {
  plat::GameObject* o = Child(line, child);
  return o ? o->GetComponent<plat::Text>() : nullptr;
}

void S003UIInformation::ShowPayInfo(int line, float pay, uint64_t bet) {
  if (line < 0 || line >= static_cast<int>(arr_pay_info.size())) return;
  if (plat::GameObject* info = arr_pay_info[static_cast<size_t>(line)].get()) info->SetActive(true);
  if (plat::Text* label = ChildText(line, 0)) {
    label->text = CheckPay(pay);
    label->color = plat::Color::yellow();
  }
  if (plat::Text* amount = ChildText(line, 1)) {
    // Multiplied as doubles because a float would round large wins: 1000 x 15,000,000 =
    // 15,000,000,000 needs more than its 24 bits. The cast below drops any fraction of a chip.
    const double chips = static_cast<double>(pay) * static_cast<double>(bet);
    amount->text = Util::Long_ShortFormatNumber(static_cast<uint64_t>(chips), kAmountLength, false, false, false);
    amount->color = plat::Color::yellow();
  }
  // An earlier ShowOnePayInfo may have left this line covered.
  if (plat::GameObject* cover = Child(line, 3)) cover->SetActive(false);
}

// Recolours and covers without activating an info or writing its text, so ShowPayInfo must have
// run for the line. A line outside the list, such as -1, dims them all.
void S003UIInformation::ShowOnePayInfo(int line, float, uint64_t) {
  for (int k = 0; k < static_cast<int>(arr_pay_info.size()); ++k) {
    const bool shown = k == line;
    const plat::Color colour = shown ? plat::Color::yellow() : plat::Color::white();
    if (plat::Text* label = ChildText(k, 0)) label->color = colour;
    if (plat::Text* amount = ChildText(k, 1)) amount->color = colour;
    if (plat::GameObject* cover = Child(k, 3)) cover->SetActive(!shown);
  }
}

void S003UIInformation::AllHidePayInfo() {
  for (const auto& ref : arr_pay_info)
    if (plat::GameObject* info = ref.get()) info->SetActive(false);
}

// ---- counters ----

void S003UINumber::SetCredits(uint64_t chip, int) {
  // The width comes from chipLenght; the length argument is ignored.
  const std::string text = Util::Long_ShortFormatNumber(chip, chipLenght, false, false, false);
  if (plat::Text* t = textCredits.get()) t->text = text;
  if (plat::Text* t = textCredits2.get()) t->text = text;
}
