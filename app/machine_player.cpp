/*
 * Drives a full game instance without a window, from the start screens to a machine and through
 * its spins, checking the money after each one. The constructor copies the resources and edits the
 * catalogue in that copy. Start must succeed before Enter, because it sets the catalogue index
 * that PressPlay pages to. Waiting and answering share one pattern: a condition is polled frame by
 * frame, and AnswerOnce clicks whatever blocks the player at that moment. Spin compares three
 * records of the same spin: the SpinLedger's outcome, the spin journal and the player's holdings.
 */
#include "machine_player.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

#include "CabinetSlot.h"
#include "S022.h"
#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SlotList.h"
#include "engine/machine/MachineMaths.h"
#include "engine/machine/Slot.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILevelUp.h"
#include "engine/ui/UIWin.h"
#include "game_driver.h"
#include "lobby/UILoading.h"
#include "plat/json.h"
#include "temp_dir.h"

namespace machine_play {
namespace {

constexpr std::string_view kLobbyScene = "Lobby_tidecrown";
// These paths must match the object names in the scenes. After a rename there, the start screens
// are never passed or ClickPath reports the path as not on screen.
constexpr std::string_view kGuest = "Canvas/Panel_Logo/guest_button";
constexpr std::string_view kTitleSkip = "Canvas/Panel_Title/btn_skip";
constexpr std::string_view kTitleStart = "Canvas/Panel_Title/btn_start";
constexpr std::string_view kFirstTile = "Canvas/Panel_Lobby/**/slot_0";
constexpr std::string_view kPagerNext = "Canvas/Panel_Loading/swap_ui/btn_next";
constexpr std::string_view kPagerPlay = "Canvas/Panel_Loading/swap_ui/btn_play";
// A spin is over once the machine has stood idle this many frames: late credits have landed.
constexpr int kIdleFrames = 3;

GUIManager* Gui() { return GUIManager::Existing(); }
MyInfo* Me() { return DataManager::Player(); }

std::string PathOf(const plat::Component* c) { return plat::testing::GameDriver::PathOf(&c->gameObject()); }

// A file that cannot be opened gives an empty string rather than an error, so the caller has to
// judge the content.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The catalogue copy holds the machine (appended when the shipped one has not got it) unlocked.
// Returns its position and unlock level.
std::optional<std::pair<int, int>> PlaceInCatalogue(const std::filesystem::path& file, int machine, std::string& why) {
  std::optional<plat::Json> list = plat::TryParseJson(ReadText(file), "Json/SlotList");
  if (!list || !list->is_array()) {
    why = fmt::format("'{}' is not a JSON array", file.string());
    return std::nullopt;
  }
  int position = -1;
  // The scan does not stop at the first match, so with duplicates the last one wins: SI values 5,
  // 900, 900 give position 2 for machine 900.
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].value("SI", -1) == machine) position = static_cast<int>(i);
  if (position < 0) {
    // An appended machine gets unlock level 1 and the last position: a list of 30 entries puts it
    // at index 30.
    list->push_back(plat::Json{{"SI", machine}, {"J", 0}, {"L", 0}, {"LL", 1}});
    position = static_cast<int>(list->size()) - 1;
  }
  plat::Json& entry = (*list)[static_cast<size_t>(position)];
  entry["L"] = 0;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the driver is created.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << list->dump();
  // A missing, zero or negative LL counts as level 1.
  return std::make_pair(position, std::max(1, entry.value("LL", 1)));
}

}  // namespace

// The resources folder is declared before the driver in the class, so it is made first and
// destroyed last; the game never outlives the files it runs on. A catalogue failure is kept in
// placeError_ for Start to report.
MachinePlayer::MachinePlayer(RegisterFn registerGame, PlayerOptions options)
    : options_(std::move(options)), resources_(std::make_unique<plat::testing::TempDir>("tidecrown-play")) {
  std::filesystem::copy(options_.resources, resources_->path(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  const std::filesystem::path dir = resources_->path();
  // The catalogue copy is in place before the first boot reads it.
  place_ = PlaceInCatalogue(dir / "Json" / "SlotList.json", options_.machine, placeError_);
  // Copied into locals so that the config function captures plain values and does not depend on
  // this object.
  const uint32_t seed = options_.seed;
  const bool developer = options_.developer;
  driver_ = std::make_unique<plat::testing::GameDriver>(
      registerGame,
      [dir, seed, developer] {
        plat::EngineConfig cfg = plat::testing::HeadlessDefaults();
        cfg.resourcesDir = dir;
        cfg.seed = seed;
        cfg.developer = developer;
        return cfg;
      },
      std::string(kLobbyScene));
}

// Defined here because the header only forward-declares GameDriver and TempDir, and unique_ptr
// needs the complete types to delete them.
MachinePlayer::~MachinePlayer() = default;

Slot* MachinePlayer::machine() const {
  GUIManager* gui = Gui();
  return gui ? gui->CurrentSlot() : nullptr;
}

// Fails in two ways: the object is not shown, or the click lands on something else, such as an
// overlay in front of it. `why` is written only on failure.
bool MachinePlayer::ClickPath(const std::string& path, std::string& why) {
  if (!driver_->shown(path)) {
    why = fmt::format("'{}' is not on screen", path);
    return false;
  }
  const plat::testing::ClickResult click = driver_->click(path);
  if (!click.invoked) why = fmt::format("the click on '{}' hit '{}' instead", path, click.hitPath);
  return click.invoked;
}

namespace {
// The first run offers guest play; a later one passes the title. Popups the start opens are closed.
bool ReachLobby(plat::testing::GameDriver& d, std::string& why) {
  // The condition does the clicking itself. It returns false after a click, so the effect is
  // judged at a later poll, and the lobby test comes first so that nothing is clicked once the
  // lobby is reached.
  const bool reached = d.waitUntil(
      [&] {
        GUIManager* gui = Gui();
        if (gui && gui->IsLobby()) return true;
        // A later run with the welcome chips unclaimed opens their popup over the title.
        if (gui && gui->IsPopup()) gui->DestroyPopup();
        if (d.shown(kGuest)) d.click(kGuest);
        if (d.shown(kTitleSkip) && d.interactable(kTitleSkip)) d.click(kTitleSkip);
        if (d.shown(kTitleStart) && d.interactable(kTitleStart)) d.click(kTitleStart);
        return false;
      },
      60.0f);
  if (!reached) {
    why = "the lobby was not reached from the start screens";
    return false;
  }
  // Closing one popup may let the next one open, hence the two frames between rounds; the bound of
  // 20 keeps a popup that returns each time from looping forever.
  for (int i = 0; i < 20 && Gui()->IsPopup(); ++i) {
    Gui()->DestroyPopup();
    d.frames(2);
  }
  return true;
}
}  // namespace

bool MachinePlayer::Start(std::string& why) {
  if (!place_) {
    why = placeError_;
    return false;
  }
  catalogueIndex_ = place_->first;
  if (!ReachLobby(*driver_, why)) return false;
  MyInfo* me = Me();
  if (!me) {
    why = "no player record";
    return false;
  }
  me->SetChips(options_.chips);
  // The level is only ever raised: level 3 with unlock level 12 becomes 12, while level 20 stays
  // 20.
  me->Level = std::max(me->Level, place_->second);
  // Saved at once, so that the chips and level are still there after Kill.
  me->LocalDataSave();
  return true;
}

bool MachinePlayer::PressPlay(std::string& why) {
  // This is a static that outlives the player object, so it is written on every entry, with 0 when
  // not asked for; otherwise an earlier player's setting would carry over.
  S022::setUpSimulatorSpins = options_.setUpSimulators ? s022::kSetUpSimulatorSpins : 0;
  if (!ClickPath(std::string(kFirstTile), why)) return false;
  UILoading* loading = Gui()->ui_loading.get();
  // The pager opens on the first tile's page, so the index equals the number of presses: index 3
  // takes three, index 0 none.
  for (int page = 0; page < catalogueIndex_; ++page) {
    if (!ClickPath(std::string(kPagerNext), why)) return false;
    // Each slide must finish before the next click, whether that is another page or play.
    if (!driver_->waitUntil([&] { return !loading->is_move; }, 5.0f)) {
      why = "the pager's slide did not end";
      return false;
    }
  }
  return ClickPath(std::string(kPagerPlay), why);
}

bool MachinePlayer::EnterDrawn(std::string& why) {
  if (!PressPlay(why)) return false;
  UILoading* loading = Gui()->ui_loading.get();
  if (!driver_->waitUntil([&] { return machine() && !loading->etc_obj->activeInHierarchy(); }, 30.0f)) {
    why = fmt::format("machine {} was not drawn", options_.machine);
    return false;
  }
  return true;
}

bool MachinePlayer::Enter(std::string& why) {
  if (!EnterDrawn(why)) return false;
  UILoading* loading = Gui()->ui_loading.get();
  // Answers are given while waiting, since a machine may open with something the player must
  // respond to before it can become idle.
  const bool ready = driver_->waitUntil(
      [&] {
        AnswerOnce();
        // A cabinet may seat the player while its intro spin still turns: entered once it stands.
        const CabinetSlot* cabinet = dynamic_cast<const CabinetSlot*>(machine());
        return Idle() && !(cabinet && cabinet->introSpin) && !loading->etc_obj->activeInHierarchy();
      },
      30.0f);
  if (!ready) {
    why = fmt::format("machine {} did not become ready to spin", options_.machine);
    return false;
  }
  // With betIndex below 0 this block is entered only when an entry exists, so reading its default
  // bet is valid. With neither, the machine keeps the bet it opened with.
  if (options_.betIndex >= 0 || MachineMathsRegistry::Find(options_.machine)) {
    const MachineMathsEntry* entry = MachineMathsRegistry::Find(options_.machine);
    const int bet = options_.betIndex >= 0 ? options_.betIndex : entry->defaultBet;
    machine()->ChangeBetting(bet);
    // The lines are stepped as a player steps them, until the machine plays the run's count.
    if (entry && entry->lineCount > 0) {
      // The direction is chosen afresh at each step, and lineCount bounds the presses. If the
      // steps jump over the wanted count, the loop swings around it until the bound and the check
      // below reports the mismatch.
      const int lines = options_.lines > 0 ? options_.lines : entry->defaultLines;
      const SlotInfo* info = DataManager::Instance()->slotInfo.get();
      for (int k = 0; k < entry->lineCount && info->RealPaylines != lines; ++k)
        machine()->ChangePayLines(info->RealPaylines < lines);
      if (info->RealPaylines != lines) {
        why =
            fmt::format("machine {} plays {} lines, not the {} asked for", options_.machine, info->RealPaylines, lines);
        return false;
      }
    }
  }
  return true;
}

bool MachinePlayer::Idle() const {
  // The rule that closes the spin journal: idle exactly when the spin is over.
  const Slot* slot = machine();
  return slot && slot->ReadyForNextSpin();
}

// Handles the frontmost matter only, in a fixed order: win overlay, level-up, popup, then the
// machine's own wait. Click failures are ignored because the waiting loops call this again on
// later polls.
void MachinePlayer::AnswerOnce() {
  GUIManager* gui = Gui();
  if (!gui) return;
  std::string ignored;
  for (const plat::Ref<UIWin>& ref : gui->arr_ui_win_popup) {
    UIWin* overlay = ref.get();
    if (!overlay || !overlay->gameObject().activeInHierarchy()) continue;
    // Collect, which declines the double-up offer; before the collect shows, skip the count.
    if (plat::GameObject* collect = overlay->btn_collect.get(); collect && collect->activeInHierarchy()) {
      ClickPath(PathOf(overlay) + "/btn_collect", ignored);
    } else if (plat::Button* skip = overlay->btn_skip.get(); skip && skip->interactable) {
      ClickPath(PathOf(skip), ignored);
    }
    // Returns even when neither button could be used yet, so nothing behind an active overlay is
    // clicked.
    return;
  }
  if (UILevelUp* levelUp = gui->ui_levelUp_popup.get(); levelUp && levelUp->gameObject().activeInHierarchy()) {
    ClickPath(PathOf(levelUp) + "/btn_collect", ignored);
    return;
  }
  if (CustomPopup* popup = gui->popup_obj.get()) {
    // An offer (the double-up after a win): declined.
    const std::string no = PathOf(popup) + "/btn_no";
    if (driver_->shown(no)) ClickPath(no, ignored);
    // A popup without a visible btn_no is left alone, and the machine behind it gets no answer
    // while it is open.
    return;
  }
  const MachineMathsEntry* entry = MachineMathsRegistry::Find(options_.machine);
  Slot* slot = machine();
  if (entry && entry->answer && slot) {
    const std::string path = entry->answer(*slot);
    // An empty path means the machine is not waiting for the player, so a pending reseed stays
    // pending.
    if (path.empty()) return;
    // The exchange empties the pending seed, so it applies to one answer; it must come before the
    // click, which may draw from the result stream.
    if (reseedBeforeAnswer_) driver_->engine().ReseedResultStream(*std::exchange(reseedBeforeAnswer_, std::nullopt));
    ClickPath(path, ignored);
  }
}

// True means only that the button took the click. Whether a spin was booked is for the caller to
// check in the ledger, as Spin does.
bool MachinePlayer::PressSpin(std::string& why) {
  Slot* slot = machine();
  if (!slot || !slot->uiButton) {
    why = "no machine with a spin button is open";
    return false;
  }
  plat::Button* spin = slot->uiButton->arrSpinButton[UIButton::kSpin].get();
  if (!spin) {
    why = "the machine has no spin button";
    return false;
  }
  return ClickPath(PathOf(spin), why);
}

bool MachinePlayer::WaitUntilIdle(std::string& why, SpinReport& report) {
  const SpinLedger& ledger = DataManager::Instance()->spinLedger;
  // Read after the press, so the count already includes this spin, whose own index is therefore
  // expected - 1.
  const int64_t expected = ledger.SpinCount();
  // Converted at 60 frames a second: the default 900 seconds allow 54,000 frames.
  const int limit = static_cast<int>(options_.maxSecondsPerSpin * 60.0f);
  const bool journaled = Me()->OpenSpin().has_value();
  int idleFor = 0;
  // A reference, so the report holds the frame count however the loop ends.
  int& frames = report.frames;
  for (frames = 0; frames < limit; ++frames) {
    driver_->frames(1);
    // Checked before AnswerOnce, so the credit is recorded as it stood when the journal closed.
    // While it is open, the answer count is refreshed each frame and the last value seen remains.
    if (journaled && report.journalClosedAt < 0) {
      if (const std::optional<SpinJournal>& open = Me()->OpenSpin()) {
        report.journalAnswers = open->answers.size();
      } else {
        report.journalClosedAt = frames;
        report.creditedWhenClosed = ledger.Spin(expected - 1)->won;
      }
    }
    AnswerOnce();
    // Any busy frame starts the count again: idle, idle, busy, idle, idle, idle counts 1, 2, 0, 1,
    // 2, 3 and ends there. A further booked spin also holds it at 0.
    idleFor = Idle() && ledger.SpinCount() == expected ? idleFor + 1 : 0;
    if (idleFor >= kIdleFrames) return true;
  }
  why = fmt::format("machine {} did not return to idle within {} frames", options_.machine, limit);
  return false;
}

std::optional<SpinReport> MachinePlayer::Spin(std::string& why) {
  MyInfo* me = Me();
  SpinLedger& ledger = DataManager::Instance()->spinLedger;
  SpinReport report;
  report.chipsBefore = me->Holdings();
  // The count before the press is the index of the new spin: with 4 spins booked, this one is
  // number 4 and the count must become 5.
  const int64_t number = ledger.SpinCount();
  if (!PressSpin(why)) return std::nullopt;
  if (ledger.SpinCount() != number + 1) {
    why = fmt::format("the press of spin {} booked no spin", number);
    return std::nullopt;
  }
  if (!WaitUntilIdle(why, report)) return std::nullopt;
  // Copied only once the machine is idle, so credits booked late in the spin are included.
  report.outcome = *ledger.Spin(number);
  if (const bool journaled = report.journalClosedAt >= 0 || Me()->OpenSpin(); journaled) {
    if (report.journalClosedAt < 0) {
      why = fmt::format("spin {}: its journal is still open with the machine idle", number);
      return std::nullopt;
    }
    // For example, a journal that closed with 300 credited fails a spin that won 500 in the end.
    if (report.creditedWhenClosed != report.outcome.won) {
      why = fmt::format(
          "spin {}: its journal closed {} frames after the press with {} of its {} credited; a quit "
          "from there on loses the rest",
          number, report.journalClosedAt, report.creditedWhenClosed, report.outcome.won);
      return std::nullopt;
    }
  }
  report.chipsAfter = Me()->Holdings();
  const SpinOutcome& o = report.outcome;
  // For example, 1,000 before, a stake of 50, 120 won and no level-up bonus must leave 1,070. The
  // bonus is a separate term because it is not part of the win.
  const uint64_t expected = report.chipsBefore - o.stake + o.won + o.levelUpBonus;
  if (report.chipsAfter != expected) {
    why = fmt::format("spin {}: chips {} after it, expected {} (before {}, stake {}, won {}, level-up bonus {})",
                      number, report.chipsAfter, expected, report.chipsBefore, o.stake, o.won, o.levelUpBonus);
    return std::nullopt;
  }
  return report;
}

bool MachinePlayer::Leave(std::string& why) {
  driver_->pressBack();
  // Both conditions are needed: the lobby must be up and the game must have left the machine.
  if (!driver_->waitUntil([&] { return Gui()->IsLobby() && !Gui()->IsInGame(); }, 30.0f)) {
    why = fmt::format("the back key did not take machine {} back to the lobby", options_.machine);
    return false;
  }
  return true;
}

// The catalogue index is kept, so Enter can follow without another Start; chips and level come
// from the saves. A failure to reach the lobby is not reported here and shows up at the next
// click.
void MachinePlayer::Restart() {
  driver_->restart();
  std::string ignored;
  ReachLobby(*driver_, ignored);
}

void MachinePlayer::Kill() {
  driver_->kill();
  std::string ignored;
  ReachLobby(*driver_, ignored);
}

}  // namespace machine_play
