/*
 * Plays machine 005's games on the cabinet's reels. Spin draws the reel control,
 * OnSpinResponseSuccess the stop plan, SnapStop each reel's position, and CheckReelLineEffect
 * counts the standing reels until the last one moves the machine to Result; ResultStep then
 * settles the window and StepOwn ends the wait after a replay. These draws on the result source
 * must keep the order PlayGame uses, or a replayed journal would settle to another result. game_
 * carries over between games, while control_, positions_ and the flags taken at the lever belong
 * to the game in play.
 */
#include "S005ReelMachine.h"

#include <algorithm>
#include <span>

#include <fmt/format.h>

#include "S005.h"
#include "S005Maths.h"
#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "engine/paytable/PayTable.h"
#include "engine/machine/Slot.h"
#include "plat/log.h"
#include "plat/random.h"

plat::Ref<S005> S005ReelMachine::slots;

namespace {

// `a` belongs to the lower-numbered reel and `b` to the higher, whatever order they stopped in:
// {2, 5} in kPairs01 is a 2 on reel 0 and a 5 on reel 1, and the reverse does not match.
struct Pair {
  int a, b;
};
// Pairs of the two stopped reels (in reel order) that can still complete a reach pattern.
constexpr Pair kPairs01[] = {{4, 4}, {4, 5}, {2, 4}, {2, 5}, {5, 4}};
constexpr Pair kPairs02[] = {{4, 5}, {4, 4}, {2, 2}, {5, 4}, {5, 5}};
constexpr Pair kPairs12[] = {{4, 5}, {5, 4}, {4, 4}, {4, 2}, {5, 2}, {5, 5}};

}  // namespace

// ---- set-up ----

S005ReelMachine::S005ReelMachine()
    : SpecialReelMachine({.allLines = kAllLinesSeconds, .oneLine = {kOneLineSeconds, true}}) {}

// A fault in the pay table or the strips returns before any reel is built, with the reason kept in
// payTableFault and the machine refused.
void S005ReelMachine::Init(Slot* owner, int index, int payLines) {
  BindRecords(owner, index, payLines);
  if (myInfo) myInfo->SlotIndex = s005::kNumber;
  // The medal rules pay, not the line table; the table is read all the same, so it must be sound.
  payTableFault = PayTable::LoadCheckedPayTable(s005::kNumber, reelRows, reelCols, payLines, PayTableRules::FormOnly());
  if (DataManager* data = DataManager::Existing(); data && !data->spinInfoList.empty())
    spinInfo = data->spinInfoList.front().get();
  SetStartPosition();
  reelSetInfo->Init(reelRows, reelCols, startPosition, symbolSize, spacing);
  if (slotInfo) slotInfo->RealPaylines = s005::kLines;
  if (!payTableFault.empty()) {
    Slot::RefuseToOpen(fmt::format("S005ReelMachine.Init():: {}; the machine stays closed", payTableFault));
    return;
  }
  // Must come before CreateReelAndSymbol, which fills the first cells from strips_.
  if (!SetReelStripsJson(0, 0)) {
    payTableFault = fmt::format("strip table '{}' refused", s005::kStripResource);
    Slot::RefuseToOpen(fmt::format("S005ReelMachine.Init():: {}; the machine stays closed", payTableFault));
    return;
  }
  CreateReelAndSymbol();
  // `slots` is shared by all objects of this class, so it is pointed at the new owner whenever
  // another cabinet opens.
  if (!slots || slots.get() != owner) slots = dynamic_cast<S005*>(owner);
  if (S005UIInformation* panel = uiInformation.get()) panel->SetWin(0);
  ChangeState(States::None);
}

bool S005ReelMachine::SetReelStripsJson(int /*downCount*/, int /*upCount*/, const std::string& assetName) {
  const std::string resource = assetName.empty() ? std::string(s005::kStripResource) : "Json/" + assetName;
  IntGrid table;
  if (!ReadStripTable("SetReelStripsJson", resource, -1, -1, table, "N", 1)) return false;
  // The table is indexed reel first, so its columns are the rows of the strip file; that is why
  // the message reports cols() as the rows found.
  if (table.rows() != s005::kReels || table.cols() != s005::kStripLength) {
    plat::Log::Error(fmt::format("S005ReelMachine.SetReelStripsJson():: {}: expected {} rows, found {}", resource,
                                 s005::kStripLength, table.cols()));
    return false;
  }
  // Filled aside and copied to the members only when each code has passed, so a refused table
  // leaves the strips already in use untouched.
  s005::Strips strips{};
  for (int row = 0; row < table.cols(); ++row)
    for (int reel = 0; reel < table.rows(); ++reel) {
      const int code = table(reel, row);
      if (!s005::IsSymbol(code)) {
        plat::Log::Error(
            fmt::format("S005ReelMachine.SetReelStripsJson():: {} row {}: field 'N{}': {} is no symbol "
                        "(0 to 6 or 22)",
                        resource, row, reel + 1, code));
        return false;
      }
      strips[static_cast<size_t>(reel)][static_cast<size_t>(row)] = code;
    }
  jsonReelStrips = table;
  strips_ = strips;
  return true;
}

void S005ReelMachine::CreateReelDataArray() {
  reelStripsLength = s005::kStripLength;
  reelStrips = jsonReelStrips;
  // Sized to the visible window here, because ResultStep writes the settled symbols into it cell
  // by cell.
  serverReelStrips = IntGrid(reelRows, reelCols);
  reelStopIndexes = {0, 1, 2};
}

void S005ReelMachine::CreateReelAndSymbol() {
  if (!reelClone || !symbolClone) {
    plat::Log::Error(fmt::format("S005ReelMachine.CreateReelAndSymbol():: '{}' has no {} template; no reels built",
                                 gameObject().name, reelClone ? "symbolClone" : "reelClone"));
    return;
  }
  const bool wasActive = gameObject().activeSelf();
  // The machine is inactive while its reels and cells are built, and afterwards gets back the
  // state it had.
  gameObject().SetActive(false);
  CreateReelDataArray();
  reels.clear();
  lastReelIndex = reelCols - 1;
  const int length = s005::kStripLength;
  for (int i = 0; i < reelCols; ++i) {
    Reel* reel = plat::Instantiate(reelClone, &transform());
    if (!reel) break;  // logged by Instantiate
    reel->Init(this, i, reelRows, i, &transform());
    // Draws until the start cell is even. This uses the general random source, not the result
    // source, so setting up the reels does not shift the draws of a game.
    int start = plat::Random::Range(0, length);
    while (start % 2 != 0) start = plat::Random::Range(0, length);
    reel->stopIndexCount = start;
    reels.emplace_back(reel);
    for (int r = 0; r < reelRows + 2; ++r) {
      Symbol* cell = plat::Instantiate(symbolClone, &reel->transform());
      if (!cell) break;
      const int at = reel->stopIndexCount;
      cell->Init(r, strips_[static_cast<size_t>(i)][static_cast<size_t>(at)], at, GetSymbolPosition(i, r),
                 &reel->transform());
      // Each cell takes the one under the cursor and moves it on: from a start of 4, five cells
      // show 4 to 8 and leave the cursor at 9, where the spin carries on.
      reel->stopIndexCount = (at + 1) % length;
      reel->AddSymbol(cell);
    }
    reel->SetStopSymbolIndex(0);
  }
  gameObject().SetActive(wasActive);
}

S005* S005ReelMachine::Controller() const { return slots.get(); }

void S005ReelMachine::Border(const char* clip) {
  for (const auto& ref : arr_border_effect_ani)
    if (plat::Animation* a = ref.get()) a->Play(clip);
}

// ---- a game ----

void S005ReelMachine::Spin() {
  // Starts a game at the lever. Everything the last game left in the per-game fields is reset
  // here, before the reels begin to turn.
  ResetSpinFlags();
  is_win_gogobonus = false;
  is_direct_bonus = false;
  is_chance_check = true;
  stop_reel_index_list.clear();
  Border("machine_reeltriggerlight_on");
  // paid_, inBonus_ and lampGame_ record the state before StartGame and SettleGame change it.
  // ResultStep needs them as they were at the lever, to credit the pay to the right source and to
  // know whether a stake was taken. playWon_ is cleared only from the plain state, so it adds up
  // over the whole chain of games that follows.
  paid_ = !game_.replayArmed;
  if (game_.Plain()) playWon_ = 0;
  inBonus_ = game_.bonusGames;
  lampGame_ = game_.lampLit;
  const int lines = slotInfo ? slotInfo->RealPaylines : 1;
  // StartGame counts the bonus game down, so the count read below no longer includes the game now
  // starting.
  control_ = s005::StartGame(game_, lines, plat::ResultRandom::Source());
  if (slotInfo) slotInfo->FreeGamesCount = game_.bonusGamesLeft;
  endSpins_ = 0;
  // A value of -1 means that the reel stops where it is pressed. Stops to be forced have to be set
  // after this point, as each new game clears them.
  forced_ = {-1, -1, -1};
  stopsPressed_ = 0;
  running_ = true;
  last_.reset();
  if (S005UIInformation* panel = uiInformation.get()) {
    // A new play starts WIN at 0; a replay, a lamp or a bonus game keeps what the play has won.
    panel->SetWin(playWon_);
    // The bonus plate counts the games left after this one; outside a bonus it goes.
    if (game_.bonusGames)
      panel->ShowBonusLeft(game_.bonusGamesLeft);
    else
      panel->HideBonus();
  }
  InitReelSymbol(true);
  ChangeState(States::Start);
}

void S005ReelMachine::OnSpinResponseSuccess() {
  isReadyToStopReels = true;
  // Has to be drawn after StartGame's draws and before the first snap, the place it has in
  // PlayGame.
  plan_ = s005::DrawStopPlan(plat::ResultRandom::Source());
}

// Only marks the reel as ready; the position is chosen later, when the reel leaves its loop and
// calls SnapStop. A reel that stands or is already marked is ignored, so stopsPressed_ rises at
// most once a reel in a game.
void S005ReelMachine::SetForcedStopReel(int reelIndex) {
  Reel* reel = GetReel(reelIndex);
  if (!reel || !reel->isSpinning || reel->isStopReady) return;
  reel->isStopReady = true;
  reel->spinDuration = 0;
  ++stopsPressed_;
}

// During a snap the calling reel has already cleared isSpinning and counts itself, so the first
// stop gives 1 and the third 3, the same numbering as k + 1 in PlayGame.
int S005ReelMachine::GetReelStopCount() const {
  int n = 0;
  for (const auto& ref : reels)
    if (const Reel* reel = ref.get(); reel && !reel->isSpinning) ++n;
  return n;
}

int S005ReelMachine::SnapStop(int reel, int unsteered) {
  // The player's stop, with the cell it fell on, is part of the spin: journaled and saved before
  // the snap's draw, so a settlement replays the stop the player made.
  if (myInfo && myInfo->OpenSpin() && reel >= 0 && reel < s005::kReels && unsteered >= 0 &&
      unsteered < s005::kStripLength) {
    // StopPress packs both numbers into one, reel * kStripLength + cell, and PlayGame takes them
    // apart again by division and remainder.
    myInfo->AnswerSpin(s005::StopPress(reel, unsteered));
    myInfo->LocalCoinDataSave();
  }
  // Applied after the journal entry, so the journal holds the cell the player hit while the snap
  // reads the forced one.
  if (reel >= 0 && reel < s005::kReels && forced_[static_cast<size_t>(reel)] >= 0)
    unsteered = forced_[static_cast<size_t>(reel)];
  const int at = s005::SnapPosition(control_, reel, GetReelStopCount(), unsteered, plat::ResultRandom::Source());
  // CheckReelLineEffect and ResultStep read the window from these positions, not from the symbols
  // on screen.
  if (reel >= 0 && reel < s005::kReels) positions_[static_cast<size_t>(reel)] = at;
  return at;
}

void S005ReelMachine::CheckReelLineEffect(int reelIndex) {
  // One result a game: the third reel to stand settles it, however close together they stood.
  if (!running_ ||
      std::find(stop_reel_index_list.begin(), stop_reel_index_list.end(), reelIndex) != stop_reel_index_list.end())
    return;
  // Kept in stopping order. The search above drops a second report of the same reel, which would
  // otherwise bring the result early.
  stop_reel_index_list.push_back(reelIndex);
  const int lines = slotInfo ? slotInfo->RealPaylines : 1;
  // The symbol a reel shows on a pay line. Ask only for reels in the stopped list: positions_ is
  // not cleared at the lever, so a turning reel still has the position of an earlier game.
  auto shown = [&](int line, int reel) {
    const int row = s005::kLineRows[line][reel];
    return strips_[static_cast<size_t>(reel)]
                  [static_cast<size_t>(s005::CellInRow(positions_[static_cast<size_t>(reel)], row))];
  };
  const size_t stopped = stop_reel_index_list.size();
  S005ChanceEffect* chance = chance_effect.get();
  // The chance display builds up only in games without a lit lamp or a bonus. Once a stop rules
  // the patterns out, is_chance_check stays false until the next lever.
  if (is_chance_check && !game_.lampLit && !game_.bonusGames) {
    if (stopped == 1) {
      bool any = false;
      for (int line = 0; line < lines && !any; ++line) {
        const int s = shown(line, reelIndex);
        // A 2 does not count on the middle reel, because no pair in kPairs01 or kPairs12 has a 2
        // on reel 1.
        any = reelIndex == 1 ? (s == 4 || s == 5) : (s == 4 || s == 5 || s == 2);
      }
      if (any && chance) chance->ShowEffect(1);
      if (!any) is_chance_check = false;
    } else if (stopped == 2) {
      const int a = std::min(stop_reel_index_list[0], stop_reel_index_list[1]);
      const int b = std::max(stop_reel_index_list[0], stop_reel_index_list[1]);
      // With the reels sorted, a == 1 can only be reels 1 and 2, b == 1 only reels 0 and 1, and
      // the rest is the outer pair. Stopping reel 2 and then reel 0 gives a = 0 and b = 2, hence
      // kPairs02.
      const std::span<const Pair> pairs = a == 1   ? std::span<const Pair>(kPairs12)
                                          : b == 1 ? std::span<const Pair>(kPairs01)
                                                   : std::span<const Pair>(kPairs02);
      bool any = false;
      for (int line = 0; line < lines && !any; ++line)
        for (const Pair& p : pairs)
          if (shown(line, a) == p.a && shown(line, b) == p.b) any = true;
      if (any && chance) chance->ShowEffect(2);
      if (!any) {
        if (chance) chance->HideEffect();
        is_chance_check = false;
      }
    }
  }
  // Separate from the chance check, so the sound also plays in lamp and bonus games. The break
  // keeps it to one play when several lines match.
  if (stopped == 2) {
    const int a = stop_reel_index_list[0];
    const int b = stop_reel_index_list[1];
    for (int line = 0; line < lines; ++line)
      if (shown(line, a) == s005::kBonusSymbol && shown(line, b) == s005::kBonusSymbol) {
        PlaySound("pachi_tention");
        break;
      }
  }
  if (stopped == static_cast<size_t>(reelCols)) ChangeState(States::Result);
}

// Without games to give or without slotInfo, only the effect is hidden and the sound played; the
// counters, the plate and the music are left alone.
void S005ReelMachine::StartBonus(int games) {
  if (S005ChanceEffect* chance = chance_effect.get()) chance->HideEffect();
  PlaySound("patchi_bbrb");
  if (games <= 0 || !slotInfo) return;
  slotInfo->FreeGamesCount = games;
  slotInfo->IsRemainFreeGames = true;
  // Cleared before ResultStep calls ShowWin, so the total begins with the win that started the
  // bonus.
  bonusTotal_ = 0;
  if (S005UINumber* numbers = uiNumber.get()) numbers->FreeGameStart();
  if (S005UIInformation* panel = uiInformation.get()) panel->ShowBonusLeft(games);
  if (SoundManager::HasInstance()) SoundManager::Instance()->PlayBGM("patchi_bbrbbgm", 1.0f, 1.0f, true, false);
}

void S005ReelMachine::ShowWin(uint64_t medals, bool bonusWin) {
  // The win field counts the win in chips, as booked, beside the medal counters' own count: on
  // from what the play has won, so that it ends at what the play's spin books.
  if (S005UIInformation* panel = uiInformation.get(); panel && slotInfo) {
    const uint64_t before = playWon_;
    // With 2,000 chips already won in this play, 15 medals at 1,000 chips count the field from
    // 2,000 up to 17,000.
    playWon_ += medals * slotInfo->Bet;
    panel->SpinWinFrom(before, playWon_, S005UINumber::kCountSeconds, std::string());
  }
  S005UINumber* numbers = uiNumber.get();
  if (bonusWin) {
    bonusTotal_ += medals;
    if (numbers) numbers->UpdateFreeWinPayout(medals);
  } else if (numbers) {
    numbers->UpdateWinPayout(medals);
  }
}

void S005ReelMachine::ResetBet() {
  if (S005* controller = Controller()) controller->ResetBetAfterResult();
}

// Settles the game and carries the result to the books, the buttons, the effects and the counters.
// The state goes to None first, so that a later change to Respin or Win stands, and running_ is
// cleared so that a late reel report is ignored.
void S005ReelMachine::ResultStep() {
  ChangeState(States::None);
  running_ = false;
  SlotInfo* info = slotInfo;
  MyInfo* me = myInfo;
  if (!info || !me || !reelSetInfo) return;
  const int lines = info->RealPaylines;
  s005::Window window{};
  for (int reel = 0; reel < s005::kReels; ++reel)
    s005::PlaceReel(window, strips_, reel, positions_[static_cast<size_t>(reel)]);
  for (int row = 0; row < reelRows; ++row)
    for (int reel = 0; reel < reelCols; ++reel)
      serverReelStrips(row, reel) = window[static_cast<size_t>(row)][static_cast<size_t>(reel)];
  // From here on game_ describes the next game, while paid_, inBonus_ and lampGame_ still describe
  // the one just played.
  const s005::GameResult r = s005::SettleGame(game_, paid_, window, lines, plat::ResultRandom::Source());
  last_ = r;
  reelSetInfo->winLineList = r.payout.lines;
  reelSetInfo->divided = static_cast<int>(r.payout.medals);
  info->WinTotalPayout = r.payout.medals;
  for (const WinLine& w : r.payout.lines)
    plat::Log::Info(fmt::format("PayLines.CheckPayout():: winLine={}, count={}", w.Line + 1, w.SameCount));
  SendResultTracking();
  // The pay goes into the tray: booked as chips won, held as medals.
  if (r.payout.medals > 0) me->CreditWinInMedals(s005::PaySource(inBonus_, lampGame_), r.payout.medals, info->Bet);
  if (DataManager* data = DataManager::Existing())
    for (const std::string_view feature : s005::Features(r)) data->spinLedger.Feature(feature);
  is_win_gogobonus = r.chance.won;
  is_direct_bonus = r.chance.direct;
  UIButton* buttons = uiButton.get();
  if (r.payout.replay) {
    if (buttons) buttons->ChangeState(UIButton::State::FreeBonusStop);
  } else {
    if (buttons) buttons->ChangeState(UIButton::State::Stop);
    info->IsInteractable = true;
  }
  // This game used up an armed replay, so the flag StepOwn raised for it goes down. If the result
  // is another replay, StepOwn raises it again after its wait.
  if (!paid_) {
    info->IsRemainBonusGames = false;
    if (buttons) buttons->ChangeState(UIButton::State::EnableSpin);
  }
  S005ChanceEffect* chance = chance_effect.get();
  // A game played under the lit lamp or in a bonus leaves the chance display as it is; only a game
  // outside both can announce the lamp or clear the effect.
  if (!lampGame_ && !inBonus_) {
    if (r.chance.won) {
      if (chance) {
        if (r.chance.direct)
          chance->DirectWinEffect();
        else
          chance->ShowEffect(3);
      }
      PlaySound("patchi_gogochance");
      Border("machine_reeltriggerlight_on");
    } else if (chance) {
      chance->HideEffect();
    }
  }
  info->IsStartSpin = true;
  S005* controller = Controller();
  const bool winLines = !r.payout.lines.empty();
  // A result counts into the bonus total from the game that starts a bonus to its last game.
  const bool bonusWin = inBonus_ || game_.bonusGames;
  // A replay can also have winning lines or start a bonus, so both are handled in this branch too.
  // It adds to BonusGameCount in place of SpinCount and does not reset the bet.
  if (r.payout.replay) {
    me->GetSpinData().BonusGameCount += 1;
    PlaySound("pachi_replay");
    info->IsWinBonusGames = false;
    if (r.payout.bonus) StartBonus(r.bonusStarted);
    if (winLines) {
      PlaySound("pachi_reelwin");
      tempBet = info->Bet;
      if (controller) controller->is_win_wait = true;
      Border("machine_reeltriggerlight_win");
      ShowAllWinLineAndSymbol();
      ShowWin(r.payout.medals, bonusWin);
    }
    ResetTimer();
    // is_win_wait set above stays up through this state, until StepOwn lowers it.
    ChangeState(States::Respin);
  } else {
    me->GetSpinData().SpinCount += 1;
    if (!winLines) {
      if (controller && controller->bet_effect) controller->bet_effect->ShowStatesEffect(S005BetEffect::States::Incert);
      ResetBet();
      if (!game_.lampLit) Border("machine_reeltriggerlight_off");
    } else {
      PlaySound("pachi_reelwin");
      tempBet = info->Bet;
      // The callback captures nothing and looks the cabinet up again when it runs, with a null
      // check, instead of keeping a pointer through the wait.
      Later(kWinWaitSeconds, [] {
        if (S005* c = slots.get()) {
          if (c->bet_effect) c->bet_effect->ShowStatesEffect(S005BetEffect::States::Incert);
          c->is_win_wait = false;
        }
      });
      ResetBet();
      if (controller) controller->is_win_wait = true;
      Border("machine_reeltriggerlight_win");
      ShowAllWinLineAndSymbol();
      // Before ShowWin, because StartBonus clears the bonus total that ShowWin then adds this win
      // to.
      if (r.payout.bonus) StartBonus(r.bonusStarted);
      // Counts wins outside a bonus only; the game that starts one is left out as well, since
      // bonusWin is already true for it.
      if (!bonusWin) me->GetSpinData().WinCount += 1;
      ShowWin(r.payout.medals, bonusWin);
      ResetTimer();
      ChangeState(States::Win);
    }
  }
  info->FreeGamesCount = game_.bonusGamesLeft;
  // Comes after ShowWin, so the total shown includes the medals of the last bonus game.
  if (r.bonusEnded)
    if (S005UIInformation* panel = uiInformation.get()) panel->ShowBonusTotal(bonusTotal_);
  if (!game_.bonusGames) {
    // Lowered by each result that leaves no bonus running, whereas the music is stopped only by
    // the one that ended it.
    info->IsRemainFreeGames = false;
    if (r.bonusEnded && SoundManager::HasInstance()) SoundManager::Instance()->StopBGM();
  }
  // Each result is saved with the tray it leaves.
  me->LocalCoinDataSave();
}

// Does nothing outside Respin, and there returns early on each step until the wait ResultStep
// began has passed. Leaving the state then makes the rest run once: the cabinet is released and
// the button enabled for the replay.
void S005ReelMachine::StepOwn(States state) {
  if (state != States::Respin || !WaitForSeconds(kRespinSeconds)) return;
  if (S005* c = Controller()) {
    c->is_win_wait = false;
    if (c->bet_effect) c->bet_effect->ShowStatesEffect(S005BetEffect::States::Replay);
  }
  ChangeState(States::None);
  if (slotInfo) slotInfo->IsRemainBonusGames = true;
  if (UIButton* buttons = uiButton.get()) buttons->ChangeState(UIButton::State::EnableSpin);
}

int S005ReelMachine::CheckPayOut() {
  // The loop reads row 1, so the grid needs at least two rows. The return value is 0 in every
  // case, as the medals are booked in ResultStep.
  if (!slotInfo || serverReelStrips.rows() < 2) return 0;
  for (int reel = 0; reel < serverReelStrips.cols(); ++reel)
    if (serverReelStrips(1, reel) == s005::kReplay) slotInfo->IsWinBonusGames = true;
  return 0;
}
