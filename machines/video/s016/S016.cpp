/*
 * Builds machine S016's screen and runs its spins, free games and box bonus on the family's state
 * machine. Registration hands over the templates, the door clips and the maths entry. Init then
 * checks the base strips and the box count before play. A spin closes the doors, starts the reels
 * after a delay, opens the doors once the reels have stopped, and only then enters the result
 * step. The draws leave their outcome in the record, reelSetInfo and bonusWon, and the door, win
 * and bonus steps work from that state.
 */
#include "S016.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/paylines/PayLinesPool.h"
#include "engine/paytable/PayTable.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "VideoTemplate.h"
#include "plat/device.h"
#include "plat/log.h"
#include "plat/ui_builder.h"
#include "plat/random.h"
#include "plat/template.h"

namespace s016 {
namespace {

// The template's values.
video::VideoLayout Layout() {
  video::VideoLayout l = video::MemberLayout(kNumber);
  // The family's five reels of three rows, at its sizes and speeds.
  l.payLines = kLines;
  // The order matters: BOX is the fourteenth label, so its index is 13, the same as
  // S016Symbol::kBoxPicture. A label added before it would break that match.
  l.symbolLabels = {"TEN",   "JACK", "QUEEN", "KING", "ACE",  "SHIELD", "HELMET",
                    "SWORD", "HORN", "CROWN", "WILD", "FREE", "BONUS",  "BOX"};
  l.payTableNotes = {
      "Three or more FREE symbols start TEN FREE GAMES, in which each of reels 2, 3 and 4 may turn wholly "
      "WILD. A BONUS symbol on each of reels 1, 3 and 5 starts the BOX BONUS: open boxes for prizes until an "
      "empty one.",
      "WILD stands for every symbol but FREE and BONUS. 25 lines pay from the left reel; SWORD, HORN and "
      "CROWN pay from two. The reels reshuffle before every spin."};
  l.boxes = static_cast<int>(kBoxPrizes.size());
  l.counterPictures = 10;
  l.counterClips = {"freespin_count_appear_lion", "freespin_off_lion", "freespin_count_change"};
  l.lineEffectReels = {2, 3, 4};
  l.spinAutoClip = true;
  l.bonusInPlace = true;
  return l;
}

// Built on the first call and shared from then on. A caller that needs other values takes a copy,
// as BuildMachine does for its box count.
const video::VideoLayout& TheLayout() {
  static const video::VideoLayout layout = Layout();
  return layout;
}

// The highest door number, not the number of doors: BuildMachine counts from 0 up to and including
// it, so 1 gives door 0 and door 1.
constexpr int kFreeDoors = 1;
// The box bonus's screen, over the reels: drawn smaller, so that it stands clear of the title at the
// top left and of the meters, SPIN and the information buttons along the bottom.
constexpr float kBoxScreenScale = 0.8f;
constexpr float kBoxScreenY = 16;

// The doors' clips: the intro shows door 0 and opens it, a spin closes and opens it, the free
// games' doors appear at the trigger and leave after the total panel, and the box bonus takes
// door 0 away and brings it back.
void RegisterClips(plat::AnimLibrary& lib) {
  // Each pair is a time and a value: the door is active at 0 s and switched off at 1 s, while its
  // art fades out. A clip that ends this way leaves the door inactive, so PlayDoor has to activate
  // it again before the next clip.
  lib.clip("016/Door/Reel_door_Init", 1.0f).active("", {{0, 1}, {1.0f, 0}}).alpha("art", {{0, 1}, {1.0f, 0}});
  // The one door clip that never switches the door off: it stays shut over the reels until an
  // opening clip plays.
  lib.clip("016/Door/Reel_door_close", 0.4f).active("", {{0, 1}}).alpha("art", {{0, 0}, {0.4f, 1}});
  lib.clip("016/Door/Reel_door_open", 0.4f).active("", {{0, 1}, {0.4f, 0}}).alpha("art", {{0, 1}, {0.4f, 0}});
  // A flash rather than a lasting door: the art is full at 0.25 s and gone at 0.5 s, when the door
  // goes inactive again.
  lib.clip("016/Door/Reel_door_appear 1", 0.5f)
      .active("", {{0, 1}, {0.5f, 0}})
      .alpha("art", {{0, 0}, {0.25f, 1}, {0.5f, 0}});
  lib.clip("016/Door/Reel_door_off", 0.4f).active("", {{0, 1}, {0.4f, 0}}).alpha("art", {{0, 1}, {0.4f, 0}});
  lib.clip("016/Door/Reel_door_on", 0.4f).active("", {{0, 1}, {0.4f, 0}}).alpha("art", {{0, 0}, {0.2f, 1}, {0.4f, 0}});
  auto ctrl = lib.controller("016/Door");
  ctrl.empty("idle");
  // The state names are the very strings that PlayDoor and PlayDoors are given, so a renamed clip
  // must be renamed at its calls too.
  for (const char* name :
       {"Reel_door_Init", "Reel_door_close", "Reel_door_open", "Reel_door_appear 1", "Reel_door_off", "Reel_door_on"})
    ctrl.state(name, std::string("016/Door/") + name);
  // The empty default state moves nothing, so door 0, built active, stays shut until OnReady plays
  // its first clip.
  ctrl.defaultState("idle");
  // The overlay of a wild reel stands still at its full size, whatever flags the overlay sets.
  lib.clip("016/ReelWild/idle", 0.1f).scale("", {{0, 1}});
  lib.controller("016/ReelWild")
      .boolean("IsWin")
      .boolean("IsOff")
      .state("idle", "016/ReelWild/idle")
      .defaultState("idle");
}

// The reel machine's values: base and free strip tables, the box bonus on its own symbol (the
// filler's special one too), no teaser, the free games at once with the counter's end before the
// total panel and no wait for a free win's banner, and every base spin but a plain one counted.
video::MachineSettings Settings() {
  return {
      .machineNumber = kSlotIndex,
      .draw = Draw(),
      .filler = {.symbol = kBonusSymbol},
      .choice = {.opens = false},
      .freeGames = {.count = kFreeGames, .smallWinWait = 0, .endBeforePanel = true},
      .teasers = {.rows = {}},
      .bonus = {.symbol = kBonusSymbol},
      .stripTable = true,
      .freeStripTable = true,
      .strips = Strips(),
      .statistics = {.triggers = true, .wins = true, .bigWins = true, .bonuses = true},
  };
}

}  // namespace

plat::GameObject* BuildMachine(plat::Builder& b, int boxes) {
  video::VideoLayout layout = TheLayout();
  layout.boxes = boxes;
  const video::VideoParts parts = video::PartsOf<S016, S016ReelMachine, S016UIInformation, S016UIWin, S016PayTable,
                                                 S016WildMachine, S016Animator, S016ReelLineEffect>();
  plat::GameObject* root = video::BuildVideoMachine(b, layout, parts);
  if (plat::Transform* box = root->transform().Find("BonusGame")) {
    box->localScale = {kBoxScreenScale, kBoxScreenScale, 1};
    box->localPosition = {0, kBoxScreenY, 0};
  }
  // The doors over the reels, under the line effects and the screens drawn after them.
  const video::VideoLayout& l = layout;
  // The doors cover the whole grid, gaps between symbols included, and are 40 units larger in each
  // direction.
  const plat::Vec2 size{static_cast<float>(l.reels) * (l.symbolSize.x + l.spacing.x) + 40,
                        static_cast<float>(l.rows) * (l.symbolSize.y + l.spacing.y) + 40};
  auto* machine = root->GetComponentInChildren<S016ReelMachine>(true);
  plat::Transform* effects = root->transform().Find("LineEffect");
  // Door 0 stands closed over the reels until the intro opens it.
  for (int k = 0; k <= kFreeDoors; ++k) {
    plat::GameObject* door = b.child(root, fmt::format("Door_{}", k), {0, l.reelsY, 0}, size, k == 0);
    // The index of the line effects is read again for each door, because putting a door in front
    // of them in the order moves them one place on.
    if (effects) door->transform().SetSiblingIndex(effects->GetSiblingIndex());
    plat::ui::quietImage(b, door, "art", {0, 0, size.x, size.y},
                         b.sprite(fmt::format("016/door_{}", k), size, plat::Color{0.45f, 0.3f, 0.15f, 1}));
    plat::Animator* ani = plat::ui::animator(b, door, "016/Door");
    // A door's place in this list is the number PlayDoor takes, so the doors must be added in the
    // order of k.
    if (machine) machine->doors.emplace_back(ani);
  }
  return root;
}

namespace {

plat::GameObject* BuildGameMachine(plat::Builder& b) { return BuildMachine(b, static_cast<int>(kBoxPrizes.size())); }

// The overlay of a whole reel: as tall as the reel's three rows.
plat::GameObject* BuildWild(plat::Builder& b) {
  const video::VideoLayout& l = TheLayout();
  const plat::Vec2 size{l.symbolSize.x, static_cast<float>(l.rows) * (l.symbolSize.y + l.spacing.y)};
  plat::GameObject* root = b.root("Wild", size);
  plat::ui::quietImage(b, root, "picture", {0, 0, size.x, size.y},
                       b.sprite(fmt::format("{}/wild_overlay", l.art), size, plat::Color{1, 0.8f, 0.1f, 1}, "WILD"));
  plat::ui::animator(b, root, "016/ReelWild");
  b.add<S016WildSymbol>(root);
  return root;
}

}  // namespace
}  // namespace s016

// ---- controller ----

S016::S016() {
  specialSymbols = {20, 21, 22};
  bets = s016::kBets;
  readiness = Readiness::Hook;
  autoWithClip = true;
  lobbyLoading = true;
  Rule(Handler::SpinPress).sound = "se_button";
  Rule(Handler::OutOfChips).sound.clear();
  Rule(Handler::BetUp).sound = "se_button";
  Rule(Handler::BetDown).sound = "se_button";
  Rule(Handler::MaxBet).sound = "se_button";
  // These three rules are replaced whole, with an empty sound and the NotHeld guard, while the
  // lines above change only the sound and keep the rest of each rule.
  Rule(Handler::Info) = {"", Guard::NotHeld};
  Rule(Handler::Lobby) = {"", Guard::NotHeld};
  Rule(Handler::Shop) = {"", Guard::NotHeld};
}

// Each pass stakes one base spin and then takes exactly one branch: free games, box bonus or line
// wins. Free spins add to the winnings but not to the stake. Without a reel machine of this type
// or slot info the tally comes back empty.
video::SimulatedSpins S016::testSpin(int passes, plat::RandomSource& random) const {
  video::SimulatedSpins tally;
  const auto* reels = dynamic_cast<const S016ReelMachine*>(reelMachine.get());
  const SlotInfo* info = slotInfo();
  if (!reels || !info) return tally;
  // A copy, because every pass shuffles it in place. The free strips are only read, so a reference
  // is enough.
  IntGrid base = reels->GetJsonReelStrips();
  const IntGrid& free = reels->GetJsonFreeReelStrips();
  const video::DrawSettings draw = s016::Draw();
  // Bet is the stake of one line. With the 25 lines of the pay table notes, a Bet of 2 stakes 50 a
  // spin.
  const uint64_t totalBet = info->Bet * s016::kLines;
  ReelSetInfo lines;
  video::SpinRecord spin;
  std::vector<int> wildReels;
  for (int pass = 0; pass < passes; ++pass) {
    ++tally.spins;
    tally.stake += totalBet;
    video::ShuffleStrips(random, s016::Strips(), base);
    s016::DrawBaseWindow(random, base, spin.window);
    // Free games are tested first, so a window that would trigger both counts as free games only.
    // A triggering window adds no line wins to the tally.
    if (CheckAllSpecialSymbol(spin.window, s016::kFreeSymbol) >= draw.triggerCount) {
      ++tally.freeGames;
      for (int k = 0; k < s016::kFreeGames; ++k) {
        s016::FreeSpin(random, free, info->Bet, lines, spin, wildReels);
        tally.won += spin.win;
      }
    } else if (CheckAllSpecialSymbol(spin.window, s016::kBonusSymbol) >= draw.triggerCount) {
      ++tally.bonuses;
      std::vector<double> prizes;
      // Prizes are multiples of the whole stake, not of the line bet: at a stake of 50 a multiple
      // of 3 becomes 150.
      for (double m : s016::kBoxPrizes) prizes.push_back(m * static_cast<double>(totalBet));
      tally.won += video::BoxTotal(SetRandomIndex(prizes, random));
    } else {
      lines.winLineList.clear();
      tally.won += info->Bet * static_cast<uint64_t>(video::LineDividend(draw, spin.window, lines));
    }
  }
  return tally;
}

// Counts over the whole grid without regard to reels, so two such symbols on one reel count as
// two.
int S016::CheckAllSpecialSymbol(const IntGrid& slots, int freeGamesSymbol) {
  const std::vector<int>& cells = slots.cells();
  return static_cast<int>(std::count(cells.begin(), cells.end(), freeGamesSymbol));
}

std::vector<double>& S016::SetRandomIndex(std::vector<double>& arr, plat::RandomSource& random) {
  video::SetRandomIndex(random, arr);
  return arr;
}

// Both delays count from this call. The first door clip starts at 1 s and lasts 1 s, so the door
// is open at 2 s, a second before play is allowed at 3 s. The reel machine and the slot info are
// looked up only when the delay fires.
void S016::OnReady() {
  auto later = [this](float seconds, plat::Action action) {
    auto delay = std::make_unique<TweenDelay>(seconds);
    delay->EndEvent(std::move(action));
    AddTween(&gameObject(), std::move(delay));
  };
  later(kDoorInitAt, [this] {
    if (auto* m = dynamic_cast<S016ReelMachine*>(reelMachine.get())) m->PlayDoor(0, "Reel_door_Init");
  });
  later(kReadyAt, [] {
    plat::Handheld::Vibrate();
    if (SlotInfo* s = slotInfo()) s->IsReadyPlay = true;
  });
}

// ---- symbol ----

void S016Symbol::SetSymbol(int index, int stopIndexValue) {
  // The box has to go while Index still tells that it is shown; after the family's call Index may
  // hold the new symbol.
  if (Index == kBoxPicture) ShowBox(false);
  VideoSymbol::SetSymbol(index, stopIndexValue);
}

void S016Symbol::SetBoxSymbol(int stopIndexValue) {
  stopIndex = stopIndexValue;
  if (Index == kBoxPicture) return;
  if (plat::GameObject* shown = ShownPicture()) shown->SetActive(false);
  Index = kBoxPicture;
  ShowBox(true);
}

void S016Symbol::ShowBox(bool on) {
  if (kBoxPicture < static_cast<int>(arrGoSymbols.size()))
    if (plat::GameObject* box = arrGoSymbols[kBoxPicture].get()) box->SetActive(on);
}

// ---- reel machine ----

S016ReelMachine::S016ReelMachine() { settings = s016::Settings(); }

void S016ReelMachine::Init(Slot* owner, int index, int payLines) {
  VideoReelMachine::Init(owner, index, payLines);
  // A fault found by the family's Init ends the setup here, so the steps below work only on strips
  // that passed.
  if (!stripFault.empty()) return;
  // The base read must be able to end; the free strips shuffle once, here.
  if (const std::string skip = s016::SkipRuleFault(jsonReelStrips); !skip.empty()) {
    stripFault = s016::BaseStripResource() + ": " + skip;
    plat::Log::Error(stripFault);
    return;
  }
  // Unlike the base strips, which SpinStrips shuffles before each base spin, these keep this one
  // order for the free games.
  video::ShuffleStrips(plat::ResultRandom::Source(), settings.strips, jsonFreeReelStrips);
  // The prize list is handed over only when there is a box for every prize; any other count sets
  // setupFault and leaves the bonus as it was.
  if (VideoBonusGame* bonus = bonusGame.get()) {
    // One box a prize: the k-th pick shows the k-th of the 15.
    if (bonus->arr_select_btn.size() != s016::kBoxPrizes.size()) {
      setupFault = fmt::format("{}: BonusGame holds {} boxes (\"box_<k>\"), the prize list needs {}",
                               s016::TheLayout().path, bonus->arr_select_btn.size(), s016::kBoxPrizes.size());
      plat::Log::Error(fmt::format("S016ReelMachine.Init():: {}; the machine takes no spin", setupFault));
      return;
    }
    bonus->arr_dividend = s016::kBoxPrizes;
    bonus->introWait = s016::kBoxIntroWait;
    bonus->endWait = s016::kBoxEndWait;
    bonus->doneClip = "bonus_game_off";
    bonus->tapSound.clear();
  }
}

std::vector<int> S016ReelMachine::StripSymbols(bool free) const {
  std::vector<int> symbols = s016::StripSymbols();
  // Free strips carry neither trigger symbol, so both are dropped from the list of symbols for
  // them.
  if (free) std::erase_if(symbols, [](int s) { return s == s016::kFreeSymbol || s == s016::kBonusSymbol; });
  return symbols;
}

void S016ReelMachine::SpinStrips() {
  if (slotInfo && slotInfo->IsRemainFreeGames) {
    if (VideoWildMachine* wilds = wild_machine.get()) wilds->HideWild();
    RandomReelSymbols(1);
  } else {
    // The shuffle takes part in deciding the result, so it draws from the result source, as the
    // one in Init does.
    video::ShuffleStrips(plat::ResultRandom::Source(), settings.strips, jsonReelStrips);
  }
}

void S016ReelMachine::DrawBase(plat::RandomSource& results) {
  s016::BaseSpin(results, jsonReelStrips, slotInfo ? slotInfo->Bet : 0, *reelSetInfo, record, bonusWon);
  if (Slot* owner = slot.get(); owner && owner->is_bonus_cheat) {
    // The request is used up by this spin even if free games were won, in which case the drawn
    // window stands.
    owner->is_bonus_cheat = false;
    if (!record.freeGamesWon) {
      // Puts the bonus symbol in the middle row of reels 1, 3 and 5, counted here as 0, 2 and 4.
      // The line wins belonged to the window before this change, so they are cleared with the win.
      for (int reel : {0, 2, 4}) record.window(1, reel) = s016::kBonusSymbol;
      reelSetInfo->winLineList.clear();
      record.divided = 0;
      record.win = 0;
      bonusWon = true;
    }
  }
  // Known before the statistics count the spin.
  if (slotInfo) slotInfo->IsWinBonusGames = bonusWon;
}

void S016ReelMachine::DrawFree(plat::RandomSource& results) {
  std::vector<int> wildReels;
  s016::FreeSpin(results, jsonFreeReelStrips, slotInfo ? slotInfo->Bet : 0, *reelSetInfo, record, wildReels);
  record.newWilds = wildReels;
}

void S016ReelMachine::PlayDoor(size_t k, const std::string& clip) const {
  if (k >= doors.size()) return;
  if (plat::Animator* a = doors[k].get()) {
    // The opening clips end with the door inactive, so it must be active before the next clip is
    // played.
    a->gameObject().SetActive(true);
    a->Play(clip);
  }
}

void S016ReelMachine::PlayDoors(size_t first, const std::string& clip) const {
  for (size_t k = first; k < doors.size(); ++k) PlayDoor(k, clip);
}

void S016ReelMachine::StartReels() {
  const bool free = slotInfo && slotInfo->IsRemainFreeGames;
  if (free) {
    if (VideoWildMachine* wilds = wild_machine.get()) wilds->HideWild();
    PlayDoors(0, "Reel_door_close");
  } else {
    PlayDoor(0, "Reel_door_close");
  }
  // Holds the machine in no step until the delay ends. Closing takes 0.4 s and the reels start at
  // 0.5 s, so they begin to move behind shut doors.
  Enter(Step::None);
  Later(kReelsAfterDoors, [this] { Enter(Step::Start); });
}

void S016ReelMachine::OnAllReelsStopped() {
  if (reelSetInfo) reelSetInfo->IsDoneSpin = true;
  ChangeState(States::DoorOpen);
}

bool S016ReelMachine::UnderOverlay(int reel) const {
  // The wild list counts from the second reel, the first that can have an overlay: reel 1 (from 0)
  // is entry 0 and reel 3 is entry 2. Reel 0 looks for -1.
  return slotInfo && slotInfo->IsRemainFreeGames &&
         std::find(wild_index_list.begin(), wild_index_list.end(), reel - 1) != wild_index_list.end();
}

void S016ReelMachine::ShowWinSymbol(const WinLine& winLine, Symbol::States state) {
  const IntGrid* shapes = PayTable::payLines;
  if (!shapes || winLine.Line < 0 || winLine.Line >= shapes->rows()) {
    VideoReelMachine::ShowWinSymbol(winLine, state);
    return;
  }
  // Lights the first SameCount cells of the line from the left. With SameCount 3 and the second
  // reel under the overlay, only the cells on reels 0 and 2 change state.
  for (int i = 0; i < reelCols && i < winLine.SameCount && i < shapes->cols(); ++i)
    if (!UnderOverlay(i))
      if (Symbol* cell = VisibleCell(i, (*shapes)(winLine.Line, i))) cell->ChangeState(state);
}

void S016ReelMachine::ShowAllWinLineAndSymbol() {
  if (!reelSetInfo) return;
  for (const WinLine& line : reelSetInfo->winLineList) {
    if (PayLinesPool* pool = payLinesPool.get()) pool->Show(line.Line);
    ShowWinSymbol(line, Symbol::States::Win);
  }
  // Runs after all winning cells are marked, since it turns off whatever is not a winner. Done
  // earlier, it would dim cells of lines still to come.
  for (int i = 0; i < reelCols; ++i) {
    if (UnderOverlay(i)) continue;
    for (int r = 0; r < reelRows; ++r)
      if (Symbol* cell = VisibleCell(i, r); cell && !cell->IsWinSymbol()) cell->ChangeState(Symbol::States::Off);
  }
}

void S016ReelMachine::StepDoorOpen() {
  // Leaving the state first keeps this step from running again while the delay to the result is
  // pending.
  ChangeState(States::None);
  const bool free = slotInfo && slotInfo->IsRemainFreeGames;
  if (free) {
    PlayDoors(0, "Reel_door_open");
    // The overlays are put up as the doors begin to open, so they come into view with the reels.
    // The result follows at 0.45 s, just after the 0.4 s opening.
    if (VideoWildMachine* wilds = wild_machine.get()) wilds->ShowWild(wild_index_list);
  } else {
    PlayDoor(0, "Reel_door_open");
  }
  Later(kResultAfterDoors, [this] { Enter(Step::Result); });
}

void S016ReelMachine::StepFreeStart() {
  // The step returns until its wait is over. The waits add up: 2 s here, 3 s in the next step and
  // 1.5 s after the door flash make 6.5 s before the first free spin.
  if (!WaitForSeconds(kFreeStartWait)) return;
  if (SoundManager::HasInstance()) {
    SoundManager::Instance()->StopBGM();
    SoundManager::Instance()->PlayBGM(settings.sounds.freeMusic, true);
  }
  if (VideoFreeCounter* counter = animator.get()) counter->FreeStart();
  ChangeState(States::FreeDoorAction);
}

void S016ReelMachine::StepFreeDoorAction() {
  if (!WaitForSeconds(kFreeDoorsAfter)) return;
  ChangeState(States::None);
  PlayDoors(1, "Reel_door_appear 1");
  Later(kFirstFreeSpinAfter, [this] {
    // The counter changes before the spin is pressed, so it already shows the new count when the
    // reels start.
    if (VideoFreeCounter* counter = animator.get()) counter->ChangeFreeCountSprite();
    PressSpin();
  });
}

void S016ReelMachine::StepWinBonus() {
  if (!WaitForSeconds(2)) return;
  ChangeState(States::None);
  // The box bonus plays over the reels, door 0 gone from them.
  PlayDoor(0, "Reel_door_off");
  if (VideoBonusGame* bonus = bonusGame.get()) bonus->StartBonusGame();
}

// ---- reel ----

std::string S016Reel::LandingSound() const {
  const VideoReelMachine* m = Machine();
  if (!m) return {};
  // After a forced stop only the last reel sounds, so that the landings do not pile up.
  if (m->isForcedStopReels) return m->IsLastReel(index) ? "se_reelstop" : std::string();
  // Looks at the drawn result, not at the moving cells. The index counts from 0, so the third reel
  // plays "se_free2".
  if (PayTable::CheckReelSpecialSymbol(m->serverReelStrips, s016::kFreeSymbol, index))
    return fmt::format("se_free{}", index);
  return "se_reelstop";
}

void RegisterS016(plat::Registries& registries) { RegisterS016(registries, &s016::BuildGameMachine); }

void RegisterS016(plat::Registries& registries, plat::BuildFn machine) {
  video::RegisterMemberTemplates<S016Reel, S016Symbol, void, &s016::TheLayout>(registries);
  registries.templates.add(s016::TheLayout().wildPath, &s016::BuildWild);
  s016::RegisterClips(registries.anims);
  // Only the main template's builder varies between callers; the reel, symbol, wild and clip
  // registrations stay the same.
  registries.templates.add(s016::TheLayout().path, machine);
  s016::RegisterMaths();
}
