#include "every_machine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/CheatManager.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "engine/doubleup/DoubleUp.h"
#include "engine/machine/MachineMaths.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UIWin.h"
#include "game_driver.h"
#include "lobby/UILoading.h"
#include "machine_player.h"
#include "plat/json.h"
#include "plat/device.h"
#include "plat/random.h"
#include "plat/ui.h"
#include "support/TestMachine.h"

namespace every_machine {
namespace {

using machine_play::MachinePlayer;

// What the player holds: the chips and any medals in a cabinet's tray.
uint64_t Chips() { return DataManager::Player()->Holdings(); }
const SpinLedger& Ledger() { return DataManager::Instance()->spinLedger; }

// Errors the game logs today on the way to a machine that are not the machine's (popups whose
// templates are not built yet).
bool Expected(const std::string& line) { return line.find("no popup template") != std::string::npos; }

void CheckLog(plat::testing::GameDriver& d, const std::string& step, std::vector<std::string>& failures) {
  for (const plat::LogEntry& line : d.log().entries()) {
    if (line.level != plat::LogLevel::Error || Expected(line.text)) continue;
    failures.push_back(fmt::format("{}: error logged: {}", step, line.text));
  }
  d.log().clear();
}

// Quits in the middle of something and starts again: the spin in flight is settled on the
// start, once, to what its machine's maths entry pays for it (replayed from the journal the press
// saved), and a second start pays nothing more.
void CheckLeaveMidway(MachinePlayer& player, const std::string& what, std::vector<std::string>& failures) {
  MyInfo& me = *DataManager::Player();
  // Level-up bonuses still waiting for their overlay are paid when the game next loads the record.
  uint64_t pending = 0;
  for (uint64_t bonus : me.LevelUpBonusList) pending += bonus;
  int64_t owed = 0;
  if (const std::optional<SpinJournal>& open = me.OpenSpin()) {
    const MachineMathsEntry* entry = MachineMathsRegistry::Find(open->machine);
    plat::Mt19937Source stream(0);
    // The entry's tables are loaded first, as the settlement loads them.
    if (!entry || !stream.SetState(open->stream) || (entry->prepare && !entry->prepare())) {
      failures.push_back(
          fmt::format("quitting mid-{}: the open spin of machine {} cannot be replayed", what, open->machine));
    } else {
      std::unique_ptr<MachineMaths> maths = entry->create();
      maths->RestoreState(open->state);
      // The test panel's outcome armed for the spin is part of what it owes.
      maths->Force(open->forced);
      maths->ReplayAnswers(&stream, open->answers);
      // Its wins not yet credited, less the stakes of its games still to come.
      const SpinOutcome outcome = maths->Spin(stream, open->betIndex);
      const uint64_t staked = open->stake + open->laterStakes;
      owed = static_cast<int64_t>(outcome.won > open->credited ? outcome.won - open->credited : 0) -
             static_cast<int64_t>(outcome.stake > staked ? outcome.stake - staked : 0);
    }
  }
  const uint64_t expected = static_cast<uint64_t>(static_cast<int64_t>(Chips()) + owed) + pending;
  player.Restart();
  if (Chips() != expected)
    failures.push_back(
        fmt::format("quitting mid-{}: {} chips after the restart, expected {} ({} owed by the spin, {} "
                    "of level-up bonuses waiting)",
                    what, Chips(), expected, owed, pending));
  player.Restart();
  if (Chips() != expected)
    failures.push_back(fmt::format("quitting mid-{}: a second restart left {} chips, not {}", what, Chips(), expected));
}

// A win is on show: an overlay, or the credits counting up on the slot screen.
// Each spin played, once complete, left one [info] line; read in order they account for every
// chip: each line's chips are the last line's less its stake plus what it won.
// Returns the chips the last line leaves.
uint64_t CheckSettledLines(const std::vector<plat::LogEntry>& log, size_t from, uint64_t chips, int spins,
                           std::vector<std::string>& failures) {
  int lines = 0;
  for (size_t i = from; i < log.size(); ++i) {
    const std::string& text = log[i].text;
    const size_t at = text.find("SpinLedger:: spin ");
    if (log[i].level != plat::LogLevel::Info || at == std::string::npos) continue;
    long long number = 0;
    unsigned long long stake = 0, won = 0, bonus = 0, left = 0;
    char machine[32] = {};
    if (std::sscanf(text.c_str() + at,
                    "SpinLedger:: spin %lld settled on %31[^:]: stake %llu, won %llu, level-up bonus %llu, chips %llu",
                    &number, machine, &stake, &won, &bonus, &left) != 6) {
      failures.push_back(fmt::format("a settled line that does not read: {}", text));
      return chips;
    }
    ++lines;
    if (std::string(machine).rfind('S', 0) != 0)
      failures.push_back(fmt::format("settled line names no machine: {}", text));
    const uint64_t expected = chips - stake + won + bonus;
    if (left != expected) {
      failures.push_back(
          fmt::format("settled line {} says {} chips, the spins before it leave {}", number, left, expected));
      return chips;
    }
    chips = left;
  }
  if (lines != spins) failures.push_back(fmt::format("{} settled lines for {} spins", lines, spins));
  return chips;
}

bool WinOnShow(const MachinePlayer& player) {
  const SpinLedger& ledger = Ledger();
  const SpinOutcome* spin = ledger.Spin(ledger.SpinCount() - 1);
  const Slot* slot = player.machine();
  if (!spin || spin->won == 0 || !slot) return false;
  const UINumber* numbers = slot->uiNumber.get();
  return GUIManager::Instance()->IsPopup() || (numbers && (numbers->isShowWinCredits || numbers->HasTimedCountUp()));
}

// A feature the current spin started is still running.
bool FeatureRunning(const MachinePlayer& player) {
  const SpinLedger& ledger = Ledger();
  const SpinOutcome* spin = ledger.Spin(ledger.SpinCount() - 1);
  return spin && !spin->features.empty() && !player.Idle();
}

// Spins (up to `spins` times) until `caught` holds before the machine is idle again, then leaves
// there; `armed`, when given, is armed before each press. A machine whose spins never show it (no
// feature) is left alone.
void LeaveWhen(MachinePlayer& player, const std::string& what, bool (*caught)(const MachinePlayer&), int spins,
               const PanelOutcome* armed, std::vector<std::string>& failures) {
  std::string why;
  if (!player.Enter(why)) {
    failures.push_back(fmt::format("entering to leave mid-{}: {}", what, why));
    return;
  }
  bool seen = false;
  for (int i = 0; i < spins && !seen; ++i) {
    if (armed) Arm(*armed);
    if (!player.PressSpin(why)) {
      failures.push_back(fmt::format("a press before leaving mid-{}: {}", what, why));
      return;
    }
    const bool ended = player.driver().waitUntil(
        [&] {
          seen = caught(player);
          if (!seen) player.AnswerOnce();
          return seen || player.Idle();
        },
        900.0f);
    if (!ended) {
      failures.push_back(fmt::format("a spin before leaving mid-{} did not end", what));
      return;
    }
  }
  if (seen) {
    CheckLeaveMidway(player, what, failures);
  } else if (!player.Leave(why)) {
    failures.push_back(fmt::format("leaving after looking for a {}: {}", what, why));
  }
  CheckLog(player.driver(), "leaving mid-" + what, failures);
}

}  // namespace

std::vector<PanelOutcome> PanelOutcomes() {
  const int slotIndex = DataManager::Player()->SlotIndex;
  const std::vector<PanelOutcome> tiers{
      {"big win", [](CheatManager& c) { c.OnClickWinCheat(WinType::BigWin); }},
      {"mega win", [](CheatManager& c) { c.OnClickWinCheat(WinType::MegaBigWin); }},
      {"super win", [](CheatManager& c) { c.OnClickWinCheat(WinType::SuperBigWin); }},
  };
  // The panel greys the tiers the open machine cannot land.
  const IMachine* open = GUIManager::HasInstance() ? GUIManager::Instance()->CurrentMachine() : nullptr;
  std::vector<PanelOutcome> outcomes;
  const WinType kinds[] = {WinType::BigWin, WinType::MegaBigWin, WinType::SuperBigWin};
  for (size_t k = 0; k < tiers.size(); ++k)
    if (!open || open->ProducesTestWin(kinds[k])) outcomes.push_back(tiers[k]);
  if (!CheatManager::HasInstance()) return outcomes;
  const auto& table = CheatManager::Instance()->dic_slot_cheat_data;
  const auto it = table.find(slotIndex);
  if (it == table.end()) return outcomes;
  if (it->second.free_game) outcomes.push_back({"free games", [](CheatManager& c) { c.OnClickFreeGameCheat(); }, true});
  if (it->second.bonus_game)
    outcomes.push_back({"bonus game", [](CheatManager& c) { c.OnClickBonusGameCheat(); }, true});
  if (it->second.jackpot) outcomes.push_back({"jackpot", [](CheatManager& c) { c.OnClickJackpotGameCheat(); }, true});
  return outcomes;
}

std::vector<PanelOutcome> PanelFeatures(std::vector<PanelOutcome> outcomes) {
  std::erase_if(outcomes, [](const PanelOutcome& o) { return !o.feature; });
  return outcomes;
}

void Arm(const PanelOutcome& outcome) {
  if (CheatManager::HasInstance()) outcome.arm(*CheatManager::Instance());
}

namespace {
// A table of the shipped resources ("Json/SlotList"); nullopt when it is missing or not an array.
std::optional<plat::Json> ShippedTable(const std::string& name) {
  std::ifstream in(std::string(SLOT_RESOURCES_DIR) + "/" + name + ".json");
  std::ostringstream text;
  text << in.rdbuf();
  std::optional<plat::Json> table = plat::TryParseJson(text.str(), name);
  if (!table || !table->is_array()) return std::nullopt;
  return table;
}
}  // namespace

std::vector<int> Machines() {
  std::vector<int> machines{900};
  const std::optional<plat::Json> list = ShippedTable("Json/SlotList");
  if (!list) return machines;
  for (const plat::Json& entry : *list)
    if (entry.value("L", 1) == 0) machines.push_back(entry.value("SI", -1));
  return machines;
}

std::vector<int> CatalogueMachines() {
  std::vector<int> machines = Machines();
  std::erase(machines, test_machine::kNumber);
  return machines;
}

std::vector<Way> Ways() {
  const std::optional<plat::Json> cheats = ShippedTable("Json/Cheat_Info");
  std::vector<Way> ways;
  for (int machine : CatalogueMachines()) {
    for (const char* outcome : {"", "big win", "mega win", "super win"}) ways.push_back({machine, outcome});
    if (!cheats) continue;
    for (const plat::Json& row : *cheats) {
      if (row.value("SI", -1) != machine) continue;
      if (row.value("F", 0)) ways.push_back({machine, "free games"});
      if (row.value("B", 0)) ways.push_back({machine, "bonus game"});
      if (row.value("J", 0)) ways.push_back({machine, "jackpot"});
    }
  }
  return ways;
}

void PrintTo(const Way& way, std::ostream* out) { *out << WayName(way); }

std::string WayName(const Way& way) {
  std::string name = fmt::format("S{:03}_", way.machine);
  for (char c : way.outcome.empty() ? std::string("natural") : way.outcome)
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
}

std::optional<SpinOutcome> SpinWatched(MachinePlayer& player, const std::function<bool()>& watch, std::string& why) {
  const SpinLedger& ledger = Ledger();
  const int64_t number = ledger.SpinCount();
  if (!player.PressSpin(why)) return std::nullopt;
  if (ledger.SpinCount() != number + 1) {
    why = fmt::format("the press of spin {} booked no spin", number);
    return std::nullopt;
  }
  int idleFor = 0;
  const bool ready = player.driver().waitUntil(
      [&] {
        if (watch()) player.AnswerOnce();
        idleFor = player.Idle() ? idleFor + 1 : 0;
        return idleFor >= 3;
      },
      900.0f);
  if (!ready) {
    why = fmt::format("spin {} did not end", number);
    return std::nullopt;
  }
  return *ledger.Spin(number);
}

void ShownNumbers(std::set<int64_t>& into) {
  for (const plat::DrawItem& item : plat::DrawOrder()) {
    const auto* text = dynamic_cast<const plat::Text*>(item.component);
    if (!text || text->color.a <= 0) continue;
    if (const int64_t value = Digits(text->text); value >= 0) into.insert(value);
  }
}

bool Within(const plat::GameObject& go, const plat::GameObject& root) {
  for (const plat::Transform* t = &go.transform(); t; t = t->parent())
    if (&t->gameObject() == &root) return true;
  return false;
}

bool DrawnLive(const plat::Button& button) {
  if (!button.IsInteractable()) return false;
  const plat::GameObject& go = button.gameObject();
  const plat::Graphic* face = button.targetGraphic.get();
  const plat::GameObject& drawnAs = face ? face->gameObject() : go;
  // A face tinted with the greyed look (a machine dims a button it keeps interactable but refuses)
  // is opaque too, only no brighter than that tint.
  const plat::Color grey = button.disabledColor;
  const auto dimmed = [&](const plat::Color& c) {
    return grey != plat::Color::white() && c.r <= grey.r && c.g <= grey.g && c.b <= grey.b;
  };
  bool drawn = false;
  for (const plat::DrawItem& item : plat::DrawOrder())
    if (const auto* g = dynamic_cast<const plat::Graphic*>(item.component); g && &g->gameObject() == &drawnAs)
      drawn = drawn || (g->color.a >= 0.9f && !dimmed(g->color));
  if (!drawn) return false;
  const plat::Vec2 centre = plat::ScreenCenterOf(go);
  if (centre.x < 0 || centre.y < 0 || centre.x > plat::Screen::width() || centre.y > plat::Screen::height())
    return false;
  const plat::Graphic* top = plat::RaycastTopmost(centre);
  return top && Within(top->gameObject(), go);
}

std::optional<DoubleUpPlayed> PlayDoubleUp(MachinePlayer& player, bool won, std::string& why) {
  GUIManager* gui = GUIManager::Instance();
  // A machine that stakes nothing wins nothing to double.
  if (!MachineMathsRegistry::Find(gui->CurrentSlotNumber())) {
    why = kNoDoubleUpOffer;
    return std::nullopt;
  }
  plat::testing::GameDriver& d = player.driver();
  // The lowest of the big-win tiers the panel offers for the machine: each is shown in the
  // overlay that offers the double-up.
  const std::vector<PanelOutcome> outcomes = PanelOutcomes();
  const auto tier = std::find_if(outcomes.begin(), outcomes.end(), [](const PanelOutcome& o) { return !o.feature; });
  if (tier == outcomes.end()) {
    why = kNoBigWin;
    return std::nullopt;
  }
  Arm(*tier);
  if (!player.PressSpin(why)) return std::nullopt;
  const auto* game = dynamic_cast<const DoubleUp*>(gui->DoubleUpGame());
  const bool taken = d.waitUntil(
      [&] {
        game = dynamic_cast<const DoubleUp*>(gui->DoubleUpGame());
        if (game && game->IsPlaying()) return true;
        for (const plat::Ref<UIWin>& ref : gui->arr_ui_win_popup) {
          UIWin* overlay = ref.get();
          if (!overlay || !overlay->gameObject().activeInHierarchy()) continue;
          const std::string path = plat::testing::GameDriver::PathOf(&overlay->gameObject());
          if (d.shown(path + "/btn_doubleup"))
            d.click(path + "/btn_doubleup");
          else if (overlay->btn_skip && overlay->btn_skip->interactable && !d.shown(path + "/btn_collect"))
            d.click(path + "/btn_skip");
          return false;
        }
        if (CustomPopup* popup = gui->popup_obj.get()) {
          const std::string yes = plat::testing::GameDriver::PathOf(&popup->gameObject()) + "/btn_yes";
          if (d.shown(yes)) d.click(yes);
          return false;
        }
        player.AnswerOnce();
        return player.Idle();
      },
      120.0f);
  if (!taken || !game || !game->IsPlaying()) {
    why = kNoDoubleUpOffer;
    return std::nullopt;
  }
  const DoubleUpPlayed played{game, won ? 2 * game->stake_ : 0};
  if (!d.waitUntil([&] { return game->is_check; }, 20.0f)) {
    why = "the double-up never asked for a colour";
    return std::nullopt;
  }
  const bool black = DoubleUp::IsBlack(game->arr_card_symbol[static_cast<size_t>(game->questCount)]);
  d.click(black == won ? "**/btn_black" : "**/btn_red");
  if (won) {
    // The card turns when the choice's time is up; the collect shows with the message then.
    const bool turned = d.waitUntil([&] { return !game->is_check; }, 20.0f);
    if (!turned || !d.waitUntil([&] { return d.shown("**/win_popup/content/btn_collect"); }, 20.0f)) {
      why = "no collect after a right colour";
      return std::nullopt;
    }
    d.click("**/win_popup/content/btn_collect");
  }
  return played;
}

bool BackFromDoubleUp(const MachinePlayer& player, const DoubleUp& game) {
  const GUIManager* gui = GUIManager::Existing();
  const UILoading* loading = gui ? gui->ui_loading.get() : nullptr;
  const bool loadingShown = loading && loading->etc_obj && loading->etc_obj->activeInHierarchy();
  return !game.IsPlaying() && gui && !gui->IsPopup() && !loadingShown && player.Idle();
}

int64_t Digits(const std::string& text) {
  int64_t value = -1;
  for (char c : text)
    if (std::isdigit(static_cast<unsigned char>(c))) value = (value < 0 ? 0 : value * 10) + (c - '0');
  return value;
}

std::vector<std::string> Check(void (*registerGame)(plat::Registries&), const Plan& plan) {
  std::vector<std::string> failures;
  // The developer setting: the test panel's outcomes are armed on spins that are cut off.
  MachinePlayer player(registerGame, {.machine = plan.machine, .seed = plan.seed, .developer = true});
  std::string why;
  if (!player.Start(why) || !player.Enter(why)) return {fmt::format("entering: {}", why)};
  CheckLog(player.driver(), "entering", failures);

  const uint64_t before = Chips();
  const size_t logFrom = player.driver().log().entries().size();
  int longest = 0;
  for (int i = 0; i < plan.spins; ++i) {
    const std::optional<machine_play::SpinReport> spin = player.Spin(why);
    if (!spin) {
      failures.push_back(fmt::format("spin {}: {}", i, why));
      return failures;
    }
    longest = std::max(longest, spin->frames);
  }
  // Then every outcome the test panel offers, one spin each: a short run still passes through
  // every overlay and feature the machine can show. The test machine shows the panel's buttons but
  // plays none of them (tests script its draws): for it these spins only check that an armed
  // outcome does no harm.
  const bool playsPanel = plan.machine != test_machine::kNumber;
  // A machine that stakes nothing (no maths entry) pays no tier and has no test panel.
  const std::vector<PanelOutcome> panel =
      MachineMathsRegistry::Find(plan.machine) ? PanelOutcomes() : std::vector<PanelOutcome>{};
  for (const PanelOutcome& outcome : panel) {
    Arm(outcome);
    const std::optional<machine_play::SpinReport> spin = player.Spin(why);
    if (!spin) {
      failures.push_back(fmt::format("the test panel's {}: {}", outcome.name, why));
      return failures;
    }
    longest = std::max(longest, spin->frames);
    if (playsPanel && outcome.feature && spin->outcome.features.empty())
      failures.push_back(fmt::format("the test panel's {}: the spin started no feature", outcome.name));
    if (playsPanel && !outcome.feature && spin->outcome.won == 0)
      failures.push_back(fmt::format("the test panel's {}: the spin paid nothing", outcome.name));
  }
  // Every spin but the last is complete (the next press settled it); the last one is when the
  // machine is left.
  const int played = plan.spins + static_cast<int>(panel.size());
  const uint64_t settled = CheckSettledLines(player.driver().log().entries(), logFrom, before, played - 1, failures);
  CheckLog(player.driver(), fmt::format("{} spins and the test panel's {} outcomes", plan.spins, panel.size()),
           failures);

  // Left, restarted and entered again: the record holds the balance shown before.
  const uint64_t shown = Chips();
  if (!player.Leave(why)) failures.push_back(fmt::format("leaving: {}", why));
  CheckSettledLines(player.driver().log().entries(), 0, settled, 1, failures);
  player.Restart();
  if (Chips() != shown) failures.push_back(fmt::format("after a restart: {} chips saved, {} shown", Chips(), shown));
  if (!player.Enter(why)) return failures.push_back(fmt::format("entering again: {}", why)), failures;
  CheckLog(player.driver(), "restart", failures);

  // Mid-spin: a few frames after the press.
  if (!player.PressSpin(why)) return failures.push_back(fmt::format("mid-spin press: {}", why)), failures;
  player.driver().frames(10);
  CheckLeaveMidway(player, "spin", failures);
  CheckLog(player.driver(), "quitting mid-spin", failures);

  // Mid-count-up: the first spin that wins, caught while its win is still being shown; then
  // mid-feature: the first spin that starts a feature, caught before it has ended.
  LeaveWhen(player, "count-up", &WinOnShow, plan.spins, nullptr, failures);
  const std::vector<PanelOutcome> features = PanelFeatures(panel);
  LeaveWhen(player, "feature", &FeatureRunning, plan.spins, features.empty() ? nullptr : &features.front(), failures);
  if (longest == 0) failures.push_back("no spin took a frame: the spins were not played");
  return failures;
}

}  // namespace every_machine
