/*
 * Drives a test panel that forces outcomes on the machine currently open. Init reads the
 * per-machine table once and wires six buttons; Show then uses that table to pick the game buttons
 * and asks the machine itself which win tiers it can land. A click looks the machine up again,
 * calls its matching cheat method and hides the panel. With no machine open, showing the panel and
 * clicking its buttons do nothing.
 */
#include "core/CheatManager.h"

#include <fmt/format.h>

#include "core/GUIManager.h"
#include "plat/json.h"
#include "plat/resources.h"

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
constexpr WinType kTiers[3] = {WinType::BigWin, WinType::MegaBigWin, WinType::SuperBigWin};
}  // namespace

void CheatManager::SlotCheatData::log() const {
  plat::Log::Info(fmt::format("{} / {} / {}", TrueFalse(free_game), TrueFalse(bonus_game), TrueFalse(jackpot)));
}

// Entries are gathered in a local map that replaces dic_slot_cheat_data only after the last one
// has passed, so a table refused halfway leaves the previous contents untouched.
bool CheatManager::LoadTable(std::string_view text, std::string* error) {
  const std::string resource(kTable);
  auto fail = [&](std::string why) {
    if (error) *error = why;
    plat::Log::Error(fmt::format("CheatManager.Init():: {}", why));
    return false;
  };
  const std::optional<plat::Json> json = plat::TryParseJson(text, resource);
  if (!json) return fail(fmt::format("{}: not valid JSON", resource));
  if (!json->is_array()) return fail(fmt::format("{}: expected an array of machine entries", resource));
  std::map<int, SlotCheatData> table;
  for (size_t i = 0; i < json->size(); ++i) {
    const plat::Json& entry = (*json)[i];
    const std::string where = fmt::format("{}[{}]", resource, i);
    if (!entry.is_object()) return fail(fmt::format("{}: expected an object", where));
    const auto si = plat::JsonField<int>(entry, "SI", where);
    const auto f = plat::JsonField<int>(entry, "F", where);
    const auto b = plat::JsonField<int>(entry, "B", where);
    const auto j = plat::JsonField<int>(entry, "J", where);
    if (!si || !f || !b || !j) return fail(fmt::format("{}: fields SI, F, B and J must be integers", where));
    // A repeated machine number refuses the whole table instead of letting the later entry win.
    if (table.count(*si)) return fail(fmt::format("{}: field 'SI' repeats machine {}", where, *si));
    // Zero means off and any other integer on: F 1, B 0, J 2 offers free games and the jackpot but
    // no bonus game.
    table[*si] = SlotCheatData{*f != 0, *b != 0, *j != 0};
  }
  dic_slot_cheat_data = std::move(table);
  return true;
}

void CheatManager::Init() {
  plat::Log::Info("CheatManager Init");
  if (const auto* asset = plat::Resources::Load<plat::TextAsset>(kTable)) {
    LoadTable(asset->text);
  } else {
    plat::Log::Error(fmt::format("CheatManager.Init():: {} is missing", kTable));
  }
  for (size_t i = 0; i < 3; ++i) {
    // The button array must keep the order of kTiers, because position alone ties a button to its
    // tier. Buttons that are not set are skipped.
    if (plat::Button* btn = arr_cheat_win_btn[i].get())
      btn->onClick.AddListener(plat::Bind(this, [this, w = kTiers[i]] { OnClickWinCheat(w); }));
  }
  if (plat::Button* btn = arr_cheat_game_btn[0].get())
    btn->onClick.AddListener(plat::Bind(this, &CheatManager::OnClickFreeGameCheat));
  if (plat::Button* btn = arr_cheat_game_btn[1].get())
    btn->onClick.AddListener(plat::Bind(this, &CheatManager::OnClickBonusGameCheat));
  if (plat::Button* btn = arr_cheat_game_btn[2].get())
    btn->onClick.AddListener(plat::Bind(this, &CheatManager::OnClickJackpotGameCheat));
}

// Looked up on every call and not stored, so a click that comes after the machine was left gets
// nullptr and is ignored.
IMachine* CheatManager::OpenSlot() {
  if (!GUIManager::HasInstance()) return nullptr;
  return GUIManager::Instance()->CurrentMachine();
}

void CheatManager::HidePanel() {
  if (plat::GameObject* panel = cheat_panel_obj.get()) panel->SetActive(false);
}

void CheatManager::Show(int slotindex) {
  const IMachine* machine = OpenSlot();
  if (!machine) return;
  const auto it = dic_slot_cheat_data.find(slotindex);
  // A machine without a table entry gets all three flags false: its game buttons are hidden, while
  // the win tiers still show.
  const SlotCheatData data = it == dic_slot_cheat_data.end() ? SlotCheatData{} : it->second;
  const bool offered[3] = {data.free_game, data.bonus_game, data.jackpot};
  for (size_t i = 0; i < 3; ++i)
    if (plat::Button* btn = arr_cheat_game_btn[i].get()) btn->gameObject().SetActive(offered[i]);
  // Every tier stays on the panel; one the machine cannot land is greyed.
  for (size_t i = 0; i < 3; ++i)
    if (plat::Button* btn = arr_cheat_win_btn[i].get()) {
      btn->gameObject().SetActive(true);
      btn->interactable = machine->ProducesTestWin(kTiers[i]);
    }
  if (plat::GameObject* panel = cheat_panel_obj.get()) panel->SetActive(true);
}

bool CheatManager::Offers(std::string_view forced) {
  // The number is the enum's own value, so renumbering WinType changes the accepted words. The
  // match is on the whole string and its case: "free" passes, "Free" does not.
  for (const WinType w : {WinType::BigWin, WinType::MegaBigWin, WinType::SuperBigWin})
    if (forced == fmt::format("win:{}", static_cast<int>(w))) return true;
  return forced == "free" || forced == "bonus" || forced == "jackpot";
}

void CheatManager::OnClickWinCheat(WinType winType) {
  IMachine* slot = OpenSlot();
  // The tier is checked here as well as in Show, since this method is public and can be called
  // without the greyed button.
  if (!slot || !slot->ProducesTestWin(winType)) return;
  slot->WinCheat(winType);
  HidePanel();
}

void CheatManager::OnClickFreeGameCheat() {
  IMachine* slot = OpenSlot();
  if (!slot) return;
  slot->FreeCheat();
  HidePanel();
}

void CheatManager::OnClickBonusGameCheat() {
  IMachine* slot = OpenSlot();
  if (!slot) return;
  slot->BonusCheat();
  HidePanel();
}

void CheatManager::OnClickJackpotGameCheat() {
  IMachine* slot = OpenSlot();
  if (!slot) return;
  slot->JackpotCheat();
  HidePanel();
}
