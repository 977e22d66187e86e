/*
 * Takes a video machine from the draw of a spin to the point where the next one may start.
 * StickyWildDraw settles window, pay and credit before it lets the reels stop; they land on
 * StopGrid, and OnAllReelsStopped enters Step::Result. StepResult then reads the flags in SlotInfo
 * to choose between line win, free games, choice, bonus and level-up. Steps are polled, so one
 * that waits returns until its time is up and then calls Enter to leave. Pauses and slides are
 * tweens with callbacks, and LateUpdate keeps the bar and CREDIT in step with the running counts.
 */
#include "VideoReelMachine.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/tween/PropertyTweens.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/paytable/PayTable.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UINumber.h"
#include "BoxBonus.h"
#include "VideoSlot.h"
#include "VideoViews.h"
#include "plat/log.h"
#include "plat/random.h"
#include "plat/render.h"
#include "plat/script.h"
#include "plat/transform.h"

namespace {

SoundManager* Sound() { return SoundManager::HasInstance() ? SoundManager::Instance() : nullptr; }
void Play(std::string_view name, bool loop = false) {
  if (SoundManager* s = Sound()) s->Play(name, loop);
}
void Music(std::string_view name) {
  if (SoundManager* s = Sound()) {
    s->StopBGM();
    s->PlayBGM(name, true);
  }
}
GUIManager* Gui() { return GUIManager::Existing(); }
void SetActive(const plat::Ref<plat::GameObject>& go, bool on) {
  if (plat::GameObject* g = go.get()) g->SetActive(on);
}
SpinLedger* Ledger() { return DataManager::HasInstance() ? &DataManager::Instance()->spinLedger : nullptr; }

}  // namespace

// Gives nullptr when the slot is not a VideoSlot, so callers test the result before they press
// anything through it.
VideoSlot* VideoReelMachine::Controller() const { return dynamic_cast<VideoSlot*>(slot.get()); }
UIButton* VideoReelMachine::Buttons() const {
  const Slot* s = slot.get();
  return s ? s->uiButton.get() : nullptr;
}
UINumber* VideoReelMachine::Numbers() const {
  const Slot* s = slot.get();
  return s ? s->uiNumber.get() : nullptr;
}

// ---- set-up ----

void VideoReelMachine::Init(Slot* owner, int index, int payLines) {
  DataManager* data = DataManager::Instance();
  myInfo = data ? data->myInfo.get() : nullptr;
  slotInfo = data ? data->slotInfo.get() : nullptr;
  if (myInfo) myInfo->SlotIndex = settings.machineNumber;
  ReelMachine::Init(owner, index, payLines);
  spinInfo = data ? data->GetFirstSpinInfo() : nullptr;
  if (slotInfo) slotInfo->RealPaylines = payLines;
  etc_symbol_list = settings.draw.etcSymbols;
  // A machine that records its own statistics takes them from the ledger while it is open.
  if (DataManager* d = DataManager::Instance(); d && settings.statistics.any()) d->spinLedger.countsStatistics = false;
  // The base strips must be read before the free ones: a good base read clears stripFault, and in
  // the other order it would wipe out a fault found in the free table.
  if (settings.stripTable) SetReelStripsJson(0, 0);
  if (settings.freeStripTable) SetFreeReelStripsJson();
  SetUpLines();
  if (settings.lines.dotted)
    CreateDotPayLinesPool(settings.lines.margin, settings.lines.dotDistance, dotSprite, settings.lines.dotZ);
  else
    CreateOneColorPayLinesPool(settings.lines.colour, settings.lines.margin, settings.lines.z, settings.lines.height);
  if (PayLinesPool* pool = payLinesPool.get()) {
    pool->transform().SetParent(&transform(), true);
    // Drawn in the machine's place among the screens (over the reels, under the popups) rather
    // than after every screen.
    for (plat::Renderer* r : pool->gameObject().GetComponentsInChildren<plat::Renderer>(true)) r->sortingOrder = 0;
    if (settings.lines.dotted) pool->SetDotOrderInLayer(settings.lines.dotOrder);
  }
  tempServerReelStript = IntGrid(reelRows, reelCols);
  free_win_ReelStript = IntGrid(reelRows, reelCols);
  wild_index_list.clear();
  for (size_t i = 0; i < arr_bonus_select_btn.size(); ++i)
    if (plat::Button* b = arr_bonus_select_btn[i].get()) {
      // The listener captures its own copy of the number, because the loop variable is gone by the
      // time a button is pressed. The buttons stay locked until StepBonusSelect has opened the
      // choice.
      const int choice = static_cast<int>(i);
      b->interactable = false;
      b->onClick.AddListener([this, choice] { OnClickSelectBonusGame(choice); });
    }
  Intro();
  Enter(Step::None);
}

std::optional<PayTableRules> VideoReelMachine::PayRules() const { return video::PayRules(settings.draw); }

// The two grids are indexed the other way round: the window by row then reel, the filler by reel
// then position. With three rows, row 0 takes filler position 3 and row 2 takes position 1.
void VideoReelMachine::CreateReelAndSymbol() {
  ReelMachine::CreateReelAndSymbol();
  // The window starts as the first filler rows, so a spin's first frames show what stood there.
  for (int i = 0; i < reelCols; ++i)
    for (int r = 0; r < reelRows; ++r)
      if (reelStrips.Contains(i, reelRows - r)) serverReelStrips(r, i) = reelStrips(i, reelRows - r);
}

// Refills the passing symbols from plat::Random rather than the result stream, so the look of a
// spin uses up no result draws. Mode 0 takes the chance for creation, any other mode the chance
// for a spin.
void VideoReelMachine::RandomReelSymbols(int mode) {
  const int p = mode == 0 ? settings.filler.scatterCreate : settings.filler.scatterSpin;
  for (int i = 0; i < reelStrips.rows(); ++i) {
    // One position per reel is picked at most, so the filler of a reel holds no more than one
    // special symbol. The value -1 matches no position and means none.
    const int special = plat::Random::Range(0, 100) < p ? plat::Random::Range(0, reelStripsLength) : -1;
    const bool scatterReel = i < static_cast<int>(settings.filler.scatterReels.size()) &&
                             settings.filler.scatterReels[static_cast<size_t>(i)];
    for (int k = 0; k < reelStrips.cols(); ++k)
      reelStrips(i, k) = (scatterReel && k == special)
                             ? (settings.filler.symbol < 0 ? settings.draw.scatter : settings.filler.symbol)
                             : plat::Random::Range(0, settings.draw.normalCount);
  }
}

bool VideoReelMachine::SetReelStripsJson(int, int, const std::string& assetName) {
  return ReadStripTable("ReelStript_Info", assetName, false, jsonReelStrips);
}

bool VideoReelMachine::SetFreeReelStripsJson(const std::string& assetName) {
  return ReadStripTable("FreeReelStript_Info", assetName, true, jsonFreeReelStrips);
}

// Lists the symbols that ReadStripTable passes to the loader for a strip table. With normalCount
// 10 and the default numbers the base list is 0 to 9, 20 and 21; the free list leaves out the
// scatter, 21.
std::vector<int> VideoReelMachine::StripSymbols(bool free) const {
  std::vector<int> symbols;
  for (int s = 0; s < settings.draw.normalCount; ++s) symbols.push_back(s);
  symbols.push_back(settings.draw.wild);
  if (!free) symbols.push_back(settings.draw.scatter);
  return symbols;
}

bool VideoReelMachine::ReadStripTable(std::string_view table, const std::string& assetName, bool free, IntGrid& into) {
  const std::string resource = fmt::format("Json/Slot_Reel_Stript_Info/{}_{}", table,
                                           assetName.empty() ? std::to_string(settings.machineNumber) : assetName);
  // Changed on a copy, so that dropping the skipped reels for the free table leaves the settings
  // as they are for the base table.
  video::StripSettings tableSettings = settings.strips;
  if (free) tableSettings.skipReels.clear();
  std::string fault;
  std::optional<IntGrid> read = video::LoadRunStrips(resource, reelCols, tableSettings, StripSymbols(free), fault);
  if (!read) {
    // The fault is kept as well as logged, because Intro reads it later and withholds IsReadyPlay
    // while it is set. The target grid is left untouched on this path.
    stripFault = fault;
    plat::Log::Error(fmt::format("{}.{}():: {}; the machine takes no spin", plat::TypeNameOf(*this),
                                 free ? "SetFreeReelStripsJson" : "SetReelStripsJson", stripFault));
    return false;
  }
  // The base table is read first at set-up: its success starts a clean record.
  if (!free) stripFault.clear();
  into = std::move(*read);
  return true;
}

void VideoReelMachine::CountBaseSpin(const video::BaseSpinFacts& facts) const {
  if (!settings.statistics.any() || !myInfo) return;
  video::CountBaseSpin(myInfo->GetSpinData(), settings.statistics, facts);
}

void VideoReelMachine::Intro() {
  std::vector<Symbol*> cells;
  // Cells 1 to reelRows are the visible ones. Going row by row across the reels sets the order in
  // which they drop in.
  for (int r = 1; r <= reelRows; ++r)
    for (const auto& ref : reels)
      if (Reel* reel = ref.get())
        if (Symbol* cell = reel->GetSymbol(r)) cells.push_back(cell);
  for (Symbol* cell : cells) {
    // All cells are lifted at once, before the wait, so that each later move by -introRise brings
    // its cell back to where it started.
    plat::Vec3 p = cell->transform().localPosition;
    p.y += settings.introRise;
    cell->transform().localPosition = p;
  }
  const float count = static_cast<float>(cells.size());
  Later(0.7f, [this, cells] {
    for (size_t n = 0; n < cells.size(); ++n) {
      Symbol* cell = cells[n];
      auto wait = std::make_unique<TweenDelay>(0.15f * static_cast<float>(n));
      wait->Next(std::make_unique<TweenMoveTo>(0, -settings.introRise, 0, 0.3f, &Tween::linear));
      AddTween(&cell->gameObject(), std::move(wait));
    }
  });
  // Timed to end after the last drop. With 15 cells the last one starts at 0.7 + 14 x 0.15 = 2.8
  // seconds and lands at 3.1, and play opens at 3.45. Any set-up fault leaves the machine closed
  // to spins.
  Later(0.7f + count * 0.15f + 0.5f, [this] {
    if (slotInfo && payTableFault.empty() && stripFault.empty() && setupFault.empty()) slotInfo->IsReadyPlay = true;
  });
}

// ---- spin ----

void VideoReelMachine::Spin() {
  ResetSpinFlags();
  isPlayRainbowSound = false;
  // The rules are built again from the settings at each spin, and the table is reset only after
  // they are in place.
  teaserTable.rules.clear();
  for (const video::Teaser& row : settings.teasers.rows) teaserTable.rules.push_back(TeaserRule(row));
  teaserTable.Reset();
  PaylineReset();
  InitReelSymbol(true);
  SpinStrips();
  StartReels();
}

// In free games the reels land on the window without the older wilds, which the overlay shows,
// while pay and the next draw still use serverReelStrips.
const IntGrid& VideoReelMachine::StopGrid() const {
  return slotInfo && slotInfo->IsRemainFreeGames ? tempServerReelStript : serverReelStrips;
}

// Reels 1 and 3 are silent whatever they hold, and no reel plays the scatter sound in free games.
// The others sound only when their result column holds a scatter.
bool VideoReelMachine::ScatterSoundOn(int reelIndex) const {
  if (slotInfo && slotInfo->IsRemainFreeGames) return false;
  if (reelIndex == 1 || reelIndex == 3) return false;
  return PayTable::CheckReelSpecialSymbol(serverReelStrips, settings.draw.scatter, reelIndex);
}

// The result is kept in two places, and this writes both so that readers of spinInfo see the same
// window as the reels.
void VideoReelMachine::ApplyWindow(const IntGrid& window) {
  serverReelStrips = window;
  if (spinInfo) spinInfo->symbolList = window.cells();
}

// ---- the draw shared by the sticky-wild members ----

void VideoReelMachine::StickyWildDraw() {
  // Settles the whole spin before the reels stop: the window, the dividend, the credit to the
  // player and the flags StepResult reads later. Base and free spins take separate branches and
  // share the big-win test at the end.
  SlotInfo* info = slotInfo;
  MyInfo* me = myInfo;
  Slot* owner = slot.get();
  if (!info || !me || !reelSetInfo) return;
  reelSetInfo->divided = 0;
  plat::RandomSource& results = plat::ResultRandom::Source();
  if (!info->IsRemainFreeGames) {
    record.window = serverReelStrips;
    DrawBase(results);
    // Read before the branches below clear the flags, since CountBaseSpin must leave a forced spin
    // out of the statistics.
    const bool cheat = owner && (owner->is_win_cheat || owner->is_free_cheat);
    // A forced win goes before forced free games. With both flags set, the second stays set and
    // acts on the next base spin.
    if (owner && owner->is_win_cheat) {
      owner->is_win_cheat = false;
      // The offset from BigWin picks the entry of arr_big_win, and the clamp keeps a choice
      // outside the range on entry 0 or 2.
      const int tier = static_cast<int>(owner->win_cheat) - static_cast<int>(WinType::BigWin);
      ForceWin(arr_big_win[static_cast<size_t>(std::clamp(tier, 0, 2))]);
    } else if (owner && owner->is_free_cheat) {
      owner->is_free_cheat = false;
      ForceFree();
    }
    // Applied after any forced result, so that the reels land on the window that is paid.
    ApplyWindow(record.window);
    if (record.freeGamesWon) {
      info->IsWinFreeGames = true;
      // Kept because the free spins overwrite serverReelStrips; RollBackSymbol puts this window
      // back when they are over.
      free_win_ReelStript = record.window;
      reelSetInfo->winLineList.clear();
      record.divided = 0;
    }
    reelSetInfo->divided = record.divided;
    // Taken from the dividend and not from record.win, since ForceWin changes the dividend and
    // leaves record.win as drawn.
    info->WinTotalPayout = WinOf(record.divided);
    me->CreditWin(SpinLedger::kBase, info->WinTotalPayout);
    // Whole multiples of the total bet: a win of 1,250 on 100 gives 12. A total bet of zero gives
    // 0 rather than a division by zero.
    const uint64_t perBet = info->TotalBet == 0 ? 0 : info->WinTotalPayout / info->TotalBet;
    CountBaseSpin({record.freeGamesWon, cheat, info->WinTotalPayout, GetWinType(static_cast<int64_t>(perBet)),
                   info->IsWinBonusGames});
  } else {
    wild_index_list.clear();
    // Starts from the last applied window, which still holds its wilds; this is what makes them
    // stick from one free spin to the next.
    record.window = serverReelStrips;
    DrawFree(results);
    wild_index_list = record.newWilds;
    ApplyWindow(record.window);
    reelSetInfo->divided = record.divided;
    info->WinTotalPayout = WinOf(record.divided);
    // Adds each free spin to the running total, which the code that starts the free games sets to
    // zero first.
    info->FreeGamesTotalPayout += info->WinTotalPayout;
    me->CreditWin(kFreeGames, info->WinTotalPayout);
    // The symbols under the older wilds come from plat::Random, so covering them takes nothing
    // from the result stream.
    tempServerReelStript = video::StopWindow(plat::Random::Source(), settings.draw, record.window, record.newWilds);
  }
  const uint64_t perBet = info->TotalBet == 0 ? 0 : info->WinTotalPayout / info->TotalBet;
  const WinType type = GetWinType(static_cast<int64_t>(perBet));
  // Relies on the order of the WinType values: anything after BonusWin opens the overlay, provided
  // the machine uses one.
  info->IsGreaterThanWin = settings.bigWinOverlay && static_cast<int>(type) > static_cast<int>(WinType::BonusWin);
  if (SpinLedger* ledger = Ledger(); ledger && info->IsGreaterThanWin) ledger->BigWin(type, info->WinTotalPayout);
  if (!info->IsAutoPlay)
    if (UIButton* buttons = Buttons()) buttons->ChangeState(UIButton::State::Spin);
  // Set last, so that the reels are not released before the window, the pay and the flags are all
  // in place.
  isReadyToStopReels = true;
}

void VideoReelMachine::DrawBase(plat::RandomSource& results) {
  video::BaseSpin(results, settings.draw, slotInfo ? slotInfo->Bet : 0, *reelSetInfo, record);
}

void VideoReelMachine::DrawFree(plat::RandomSource& results) {
  video::FreeSpin(results, settings.draw, slotInfo ? slotInfo->Bet : 0, *reelSetInfo, record);
}

// Fills the window with symbol 0 and runs the evaluation for its winning lines, then replaces the
// dividend. With 20 lines and a threshold of 10 it becomes 20 x 11 = 220, or 11 times a stake of
// 20 line bets.
void VideoReelMachine::ForceWin(int threshold) {
  record.window = IntGrid(reelRows, reelCols, 0);
  video::LineDividend(settings.draw, record.window, *reelSetInfo);
  record.freeGamesWon = false;
  record.divided = (slotInfo ? slotInfo->PayLines : 0) * (threshold + 1);
}

void VideoReelMachine::ForceFree() { video::ForceFreeGames(settings.draw, *reelSetInfo, record); }

// The dividend must not be negative, as the cast would turn it into a huge amount. Without
// slotInfo the bet counts as 0 and so does the win.
uint64_t VideoReelMachine::WinOf(int divided) const {
  return (slotInfo ? slotInfo->Bet : 0) * static_cast<uint64_t>(divided);
}

// ---- teaser ----

teaser::Rule VideoReelMachine::TeaserRule(const video::Teaser& row) const {
  // A negative symbol in the row stands for the machine's scatter, and the symbols in alsoSymbols
  // are counted together with it.
  teaser::Count count{{row.symbol < 0 ? settings.draw.scatter : row.symbol}, row.counted, {}, 2};
  count.symbols.insert(count.symbols.end(), settings.teasers.alsoSymbols.begin(), settings.teasers.alsoSymbols.end());
  return teaser::Rule{{std::move(count)}, {}, row.waits, teaser::Effect{row.effect, "se_rwe", row.looped}};
}

const IntGrid& VideoReelMachine::TeaserCells() const {
  // Static because the function returns a reference. The empty grid is handed out when the
  // required symbol is nowhere in the window, so the teaser finds nothing to count.
  static const IntGrid kNone;
  if (settings.teasers.windowSymbol < 0) return serverReelStrips;
  const std::vector<int>& cells = serverReelStrips.cells();
  return std::find(cells.begin(), cells.end(), settings.teasers.windowSymbol) == cells.end() ? kNone : serverReelStrips;
}

bool VideoReelMachine::CheckReelSpinDelay(int reelIndex) {
  // A forced stop and free games skip the teaser, here and in CheckReelLineEffect, so that no reel
  // waits for an effect that will not show.
  if (!reelSetInfo || isForcedStopReels || (slotInfo && slotInfo->IsRemainFreeGames)) return false;
  return teaserTable.Waits(reelIndex, lastReelIndex, TeaserCells());
}

void VideoReelMachine::CheckReelLineEffect(int reelIndex) {
  if (!reelSetInfo || isForcedStopReels || (slotInfo && slotInfo->IsRemainFreeGames)) return;
  VideoReelLineEffect* effect = reelLineEffect.get();
  teaserTable.Landed(reelIndex, lastReelIndex, TeaserCells(), [&](const teaser::Effect& e, bool show) {
    // Set before the effect is tested, so the flag follows the teaser even on a machine that has
    // no effect object.
    isPlayRainbowSound = show;
    if (!effect) return;
    if (show)
      effect->Show(e.clip);
    else
      effect->Hide(e.clip);
  });
}

void VideoReelMachine::SetForcedStopReels() {
  if (VideoReelLineEffect* effect = reelLineEffect.get()) effect->AllHide();
  // This is the sound name TeaserRule gives its effects. A looped one would otherwise play on
  // after the forced stop.
  if (SoundManager* s = Sound()) s->Stop("se_rwe");
}

void VideoReelMachine::OnAllReelsStopped() {
  if (reelSetInfo) reelSetInfo->IsDoneSpin = true;
  Enter(Step::Result);
}

// ---- per-frame steps ----

void VideoReelMachine::StepStart() {
  StartSpin();
  // Leaves the step after one pass; the step is polled, and staying in it would start the spin
  // again.
  Enter(Step::None);
}

bool VideoReelMachine::LevelUpWaiting() const { return myInfo && !myInfo->LevelUpBonusList.empty(); }

// Decides what follows the landed spin, in a fixed order: free games, then the bonus, then a line
// win, then a spin that pays nothing. With slotInfo present every path leaves Step::Result, so the
// sounds and popups start once.
void VideoReelMachine::StepResult() {
  SlotInfo* info = slotInfo;
  if (!info) return;
  UIButton* buttons = Buttons();
  if (buttons) {
    if (info->IsWinJackpot || info->IsWinFreeGames || info->IsWinBonusGames || info->IsRemainFreeGames) {
      buttons->ChangeState(UIButton::State::FreeBonusStop, info->IsAutoPlay);
    } else if (!info->IsAutoPlay && !info->IsWinBonusGames) {
      buttons->ChangeState(UIButton::State::Stop);
      info->IsInteractable = true;
    }
  }
  info->IsStartSpin = true;
  if (info->IsWinFreeGames) {
    // Cleared as soon as it is read; from here IsRemainFreeGames, or the choice, carries the
    // feature on.
    info->IsWinFreeGames = false;
    if (!settings.sounds.trigger.empty()) Play(settings.sounds.trigger);
    if (!settings.choice.opens) {
      // The free games start here, with no choice.
      info->IsRemainFreeGames = true;
      // Counter and total are set before the first free spin is pressed. With a choice,
      // StepFreeStart does this instead, once free games have been dealt.
      info->FreeGamesCount = settings.freeGames.count;
      info->FreeGamesTotalPayout = 0;
      if (SpinLedger* ledger = Ledger()) ledger->Feature(kFreeGames);
      OnFreeGamesWon();
      ShowWinSymbol(settings.draw.scatter);
      ResetTimer();
      Enter(Step::FreeStart);
      return;
    }
    // The free-games state is not set here, because the deal in OnClickSelectBonusGame may still
    // lead to the box bonus.
    ShowWinSymbol(settings.draw.scatter);
    SetActive(scatter_effect_obj, true);
    ResetTimer();
    Enter(Step::BonusSelect);
    return;
  }
  if (info->IsWinBonusGames) {
    info->IsWinBonusGames = false;
    if (!settings.sounds.trigger.empty()) Play(settings.sounds.trigger);
    info->IsRemainBonusGames = true;
    info->FreeGamesTotalPayout = 0;
    if (SpinLedger* ledger = Ledger()) ledger->Feature(settings.bonus.source);
    ShowWinSymbol(settings.bonus.symbol);
    ResetTimer();
    Enter(Step::WinBonus);
    return;
  }
  const bool free = info->IsRemainFreeGames;
  if (reelSetInfo && reelSetInfo->divided > 0) {
    tempBet = info->Bet;
    ShowAllWinLineAndSymbol();
    VideoUIInformation* bar = uiInformation.get();
    if (free) {
      // No step runs while a popup or a delay is pending; the callback moves the machine on.
      Enter(Step::None);
      if (VideoWildMachine* wilds = wild_machine.get()) wilds->ShowWild(wild_index_list);
      if (bar) bar->SpinWin(info->WinTotalPayout, true, 1.0f, std::string());
      if (info->IsGreaterThanWin) {
        ShowBigWin([this] {
          if (VideoSlot* c = Controller()) c->OnGreaterWinFreeGames();
        });
      } else {
        // Held as a function so that it can run now or after smallWinWait. The timer is reset
        // inside it, so the two seconds of StepFreeWin count from the banner and not from the
        // landing.
        auto banner = [this] {
          if (!settings.sounds.lineWin.empty()) Play(settings.sounds.lineWin);
          CountCreditWithWinBar();
          win_wait_time = 2;
          ResetTimer();
          if (GUIManager* gui = Gui(); gui && slotInfo) gui->ShowNormalWinPopup(slotInfo->WinTotalPayout, 30);
          Enter(Step::FreeWin);
        };
        if (settings.freeGames.smallWinWait > 0)
          Later(settings.freeGames.smallWinWait, std::move(banner));
        else
          banner();
      }
    } else if (!info->IsGreaterThanWin) {
      if (!settings.sounds.lineWin.empty()) Play(settings.sounds.lineWin);
      if (bar) bar->SpinWin(info->WinTotalPayout, true, 1.0f, std::string());
      CountCreditWithWinBar();
      if (GUIManager* gui = Gui()) gui->ShowNormalWinPopup(info->WinTotalPayout, 30);
      ResetTimer();
      Enter(Step::Win);
    } else {
      Enter(Step::None);
      // The chips as the overlay opens, the win already in them: a double-up played from the
      // overlay moves them before it hands back.
      const uint64_t chipsAtOverlay = myInfo ? myInfo->Chip : 0;
      ShowBigWin([this, chipsAtOverlay] {
        BigWinHandedBack(chipsAtOverlay);
        if (VideoSlot* c = Controller()) c->OnWinPopupButton();
      });
    }
    return;
  }
  Enter(Step::None);
  if (free) {
    // A free spin without a win pauses half a second in place of the two seconds a win gets.
    win_wait_time = 0.5f;
    ResetTimer();
    if (VideoWildMachine* wilds = wild_machine.get()) wilds->ShowWild(wild_index_list);
    Enter(Step::FreeWin);
  } else if (LevelUpWaiting()) {
    // A waiting level-up goes before autoplay; LevelUp picks the autoplay up again afterwards.
    Enter(Step::LevelUP);
  } else if (info->IsAutoPlay) {
    Later(0.5f, [this] { AutoContinuation(); });
  }
}

void VideoReelMachine::BigWinHandedBack(uint64_t chipsAtOverlay) {
  VideoUIInformation* bar = uiInformation.get();
  const uint64_t win = slotInfo ? slotInfo->WinTotalPayout : 0;
  // Without player data the chips count as unchanged, so the win is shown as collected.
  const uint64_t chips = myInfo ? myInfo->Chip : chipsAtOverlay;
  if (chips == chipsAtOverlay) {
    // Collected: the lines stand beside the win they paid.
    if (bar) bar->SetWin(win);
    return;
  }
  // The double-up staked the win and paid what it paid: the lines and cells of the win it
  // replaced go, and the bar shows what the spin paid in the end.
  PaylineReset();
  for (int i = 0; i < reelCols; ++i)
    for (int r = 0; r < reelRows; ++r)
      if (Symbol* cell = VisibleCell(i, r)) cell->ChangeState(Symbol::States::Base);
  // With 10,000 chips at the overlay and a win of 1,000, a double-up ending at 11,000 shows 2,000
  // and one ending at 9,000 shows 0. Adding the win before comparing keeps the unsigned
  // subtraction from wrapping.
  if (bar) bar->SetWin(chips + win > chipsAtOverlay ? chips + win - chipsAtOverlay : 0);
}

void VideoReelMachine::ShowBigWin(plat::Action callback) {
  const SlotInfo* info = slotInfo;
  GUIManager* gui = Gui();
  if (!info || !gui) {
    // With no popup to close, the callback runs at once; otherwise the machine would stay in
    // Step::None with nothing to continue it.
    if (callback) callback();
    return;
  }
  const uint64_t perBet = info->TotalBet == 0 ? 0 : info->WinTotalPayout / info->TotalBet;
  const WinType type = GetWinType(static_cast<int64_t>(perBet));
  gui->ShowWinPopup(type, info->WinTotalPayout, GetBigWinSoundFor(type), std::move(callback), false);
}

void VideoReelMachine::StepLevelUP() {
  // The step is left before the popup opens, so that the next poll does not open a second one.
  Enter(Step::None);
  if (GUIManager* gui = Gui())
    gui->ShowLevelUpPopup([this] { LevelUp(); });
  else
    LevelUp();
}

void VideoReelMachine::StepWin() {
  if (!WaitForSeconds(2)) return;
  // Done only after the two seconds have passed, on the single pass that leaves the step.
  if (reelSetInfo) reelSetInfo->WinLineCount = 0;
  if (LevelUpWaiting()) {
    Enter(Step::LevelUP);
    return;
  }
  Enter(Step::None);
  // In manual play nothing is scheduled, and the machine rests until the player presses.
  if (slotInfo && slotInfo->IsAutoPlay) Later(0.5f, [this] { AutoContinuation(); });
}

void VideoReelMachine::StepBonusSelect() {
  if (!WaitForSeconds(2)) return;
  Enter(Step::None);
  // Both faces back at their places with their plain look: the last choice's bright and faded
  // faces must not carry over into this one.
  for (size_t i = 0; i < arr_bonus_select_btn.size() && i < 2; ++i)
    if (plat::Button* b = arr_bonus_select_btn[i].get()) {
      b->transform().localPosition = {i == 0 ? -settings.choice.x : settings.choice.x, settings.choice.y.y,
                                      settings.choice.y.z};
      if (plat::Animator* a = b->gameObject().GetComponent<plat::Animator>()) a->Play("idle");
    }
  if (plat::Text* t = choice_title.get()) t->text = std::string(kChoiceAsk);
  SetActive(normalgame_particle, false);
  SetActive(scatter_effect_obj, false);
  // Moves the machine by -slideDistance; StepFreeStart and BoxBonusEnded move it back by the same
  // distance. The buttons unlock only when the slide is over, which is also when AnswerPath begins
  // to name one.
  Slide(-settings.slideDistance, [this] {
    Music("bgm_scatterintro");
    for (const auto& ref : arr_bonus_select_btn)
      if (plat::Button* b = ref.get()) b->interactable = true;
    if (plat::Animator* a = choice_animator.get()) a->Play("choice_window_start");
  });
}

void VideoReelMachine::OnClickSelectBonusGame(int index) {
  // One locked or absent button rejects the tap. As the first accepted tap locks both, a second
  // one cannot draw another deal.
  for (const auto& ref : arr_bonus_select_btn)
    if (const plat::Button* b = ref.get(); !b || !b->interactable) return;
  Play("se_button");
  Later(1.0f, [] { Play("se_scatterchoose"); });
  for (const auto& ref : arr_bonus_select_btn)
    if (plat::Button* b = ref.get()) b->interactable = false;
  // The deal is journaled as the player's answer, with the stream where it leaves it, so that a
  // spin cut off from here on is settled on the side the player was dealt.
  const int deal = plat::ResultRandom::Range(0, 10);
  if (myInfo) {
    myInfo->AnswerSpin(deal);
    myInfo->LocalDataSave();
  }
  // Values 0 to 4 deal the box bonus and 5 to 9 the free games, an even chance. The tapped index
  // has no part in it and decides only where the faces go.
  const bool box = deal < 5;
  const float tapped = index == 0 ? -settings.choice.x : settings.choice.x;
  // The face of the outcome moves under the tapped place, the other face to the other place.
  const size_t shown = box ? 0 : 1;
  // Face 0 belongs to the box bonus and face 1 to the free games, so 1 - shown is the face that
  // was not dealt.
  const size_t other = 1 - shown;
  if (arr_bonus_select_btn.size() >= 2) {
    if (plat::Button* b = arr_bonus_select_btn[shown].get()) {
      b->transform().localPosition = {tapped, settings.choice.y.y, settings.choice.y.z};
      if (plat::Animator* a = b->gameObject().GetComponent<plat::Animator>()) a->Play("choice_button_click");
    }
    if (plat::Button* b = arr_bonus_select_btn[other].get()) {
      b->transform().localPosition = {-tapped, settings.choice.y.y, settings.choice.y.z};
      if (plat::Animator* a = b->gameObject().GetComponent<plat::Animator>()) a->Play("choice_button_unclick");
    }
  }
  // The face under the finger was dealt, not chosen: the title says so.
  if (plat::Text* t = choice_title.get()) t->text = std::string(kChoiceDealt) + settings.choice.faceNames[shown];
  // Only now is it known which feature began, so the ledger entry that StepResult makes for
  // machines without a choice is made here.
  if (SpinLedger* ledger = Ledger()) ledger->Feature(box ? kBoxBonus : kFreeGames);
  ResetTimer();
  Enter(box ? Step::BonusStart : Step::FreeStart);
}

void VideoReelMachine::StepFreeStart() {
  if (!settings.choice.opens) {
    // Free games won at the trigger: the counter, then the first free spin, on the reels.
    if (!WaitForSeconds(settings.freeGames.startWait)) return;
    Enter(Step::None);
    if (VideoFreeCounter* counter = animator.get()) counter->FreeStart();
    Later(settings.freeGames.spinDelay, [this] {
      if (!settings.sounds.freeMusic.empty()) Music(settings.sounds.freeMusic);
      if (VideoFreeCounter* counter = animator.get()) counter->ChangeFreeCountSprite();
      PressSpin();
    });
    return;
  }
  if (!WaitForSeconds(5)) return;
  if (slotInfo) {
    // Must be set before PressSpin, since StickyWildDraw reads this flag to decide between a base
    // draw and a free one.
    slotInfo->IsRemainFreeGames = true;
    slotInfo->FreeGamesCount = settings.freeGames.count;
    slotInfo->FreeGamesTotalPayout = 0;
  }
  Enter(Step::None);
  SetActive(normalgame_effect, false);
  Slide(settings.slideDistance, [this] {
    if (plat::Animator* a = choice_animator.get()) a->Play("choice_window_off");
    if (VideoFreeCounter* counter = animator.get()) counter->FreeStart();
    SetActive(normalgame_particle, true);
    Music("bgm_freegame");
    Later(3.0f, [this] {
      if (VideoFreeCounter* counter = animator.get()) counter->ChangeFreeCountSprite();
      PressSpin();
    });
  });
}

void VideoReelMachine::StepFreeWin() {
  if (!WaitForSeconds(win_wait_time)) return;
  Enter(Step::None);
  // The last spin's win has had its time on screen by now. With a count of 1 another spin still
  // follows, and at 0 the total comes up.
  if (slotInfo && slotInfo->FreeGamesCount < 1) {
    FreeGamesEnd();
    return;
  }
  if (VideoFreeCounter* counter = animator.get()) counter->ChangeFreeCountSprite();
  Later(0.5f, [this] { PressSpin(); });
}

void VideoReelMachine::StepBonusStart() {
  if (!WaitForSeconds(5)) return;
  Enter(Step::None);
  if (plat::Animator* a = choice_animator.get()) a->Play("choice_window_off");
  // Marks the bonus as running before it starts; StepWinBonusEnd takes the mark off again.
  if (slotInfo) slotInfo->IsRemainBonusGames = true;
  if (VideoBonusGame* bonus = bonusGame.get()) bonus->StartBonusGame();
}

void VideoReelMachine::StepWinBonusEnd() {
  if (!WaitForSeconds(1)) return;
  Enter(Step::None);
  SlotInfo* info = slotInfo;
  if (!info) return;
  // The bonus is over for this visit: the press sound and the double-up offer come back, and the
  // cells its trigger lit and dimmed look as they do before a spin.
  info->IsRemainBonusGames = false;
  ChangeAllSymbolState(Symbol::States::Base);
  if (VideoUIInformation* bar = uiInformation.get()) bar->SetWin(Slot::SpinWon());
  info->IsInteractable = true;
  UIButton* buttons = Buttons();
  if (LevelUpWaiting()) {
    // The button is freed even though a popup comes next; autoplay is not scheduled here, because
    // LevelUp does that once the popup closes.
    if (buttons) buttons->ChangeState(info->IsAutoPlay ? UIButton::State::EnableAuto : UIButton::State::EnableSpin);
    Enter(Step::LevelUP);
  } else if (info->IsAutoPlay) {
    if (buttons) buttons->ChangeState(UIButton::State::EnableAuto);
    Later(0.5f, [this] { ContinuationB(); });
  } else if (buttons) {
    buttons->ChangeState(UIButton::State::EnableSpin);
  }
}

// ---- free games end ----

void VideoReelMachine::FreeGamesEnd() {
  // The last free spin's "1 LEFT" does not stay up over the total.
  if (VideoFreeCounter* counter = animator.get()) counter->ShowNoneLeft();
  // With endBeforePanel the counter goes before the total is shown; without it
  // OnFreeGamesTotalClosed removes it afterwards. One of the two runs for a given setting.
  if (settings.freeGames.endBeforePanel)
    if (VideoFreeCounter* counter = animator.get()) counter->FreeEnd();
  if (slotInfo) slotInfo->IsRemainFreeGames = false;
  if (SoundManager* s = Sound()) s->StopBGM();
  // The last free spin's win lines do not run through the total panel.
  PaylineReset();
  // The total is the whole spin's: the win that started the free games and every free game's;
  // the bar's win beside the panel counts up to it with the panel rather than standing at the
  // last free spin's win; CREDIT, still counting that win when it was a big win collected just
  // before, counts the rest of it no faster than the panel.
  const uint64_t total = Slot::SpinWon();
  ShowTotalPanel(WinType::Win, total, false, [this] { OnFreeGamesTotalClosed(); });
  const UINumber* numbers = Numbers();
  // Must follow ShowTotalPanel: FollowTotalPanel takes a panel that is not counting as finished
  // and would jump straight to the total.
  CountWithTotalPanel(total, numbers ? numbers->ShownCredits() : 0);
}

void VideoReelMachine::OnFreeGamesTotalClosed() {
  if (!settings.freeGames.endBeforePanel)
    if (VideoFreeCounter* counter = animator.get()) counter->FreeEnd();
  // The trigger window goes back into the cells before the wild overlay is hidden, so the overlay
  // does not uncover the last free spin's symbols.
  RollBackSymbol();
  if (VideoWildMachine* wilds = wild_machine.get()) wilds->HideWild();
  PaylineReset();
  if (settings.freeGames.endBeforePanel) {
    OnFreeGamesPanelClosed();
    // On these machines the bar is emptied and play handed back half a second after the panel
    // closes; the others keep the spin's total on the bar and go on at once.
    Later(0.5f, [this] {
      if (VideoUIInformation* bar = uiInformation.get()) bar->SetWin(0);
      FreeGamesHandBack();
    });
    return;
  }
  if (VideoUIInformation* bar = uiInformation.get()) bar->SetWin(Slot::SpinWon());
  FreeGamesHandBack();
}

void VideoReelMachine::FreeGamesHandBack() {
  NormalMusic();
  SetActive(normalgame_effect, true);
  SlotInfo* info = slotInfo;
  if (!info) return;
  info->IsInteractable = true;
  UIButton* buttons = Buttons();
  if (LevelUpWaiting()) {
    Enter(Step::None);
    // Opened directly and not through Step::LevelUP; LevelUp then restores the button and any
    // autoplay, as after a normal spin.
    if (GUIManager* gui = Gui()) gui->ShowLevelUpPopup([this] { LevelUp(); });
  } else if (info->IsAutoPlay) {
    if (buttons) buttons->ChangeState(UIButton::State::EnableAuto);
    Later(0.5f, [this] { ContinuationB(); });
  } else if (buttons) {
    buttons->ChangeState(UIButton::State::EnableSpin);
  }
}

void VideoReelMachine::RollBackSymbol() {
  // The result grid goes back as well as the cells, so later readers of serverReelStrips find the
  // trigger window and not the sticky wilds.
  serverReelStrips = free_win_ReelStript;
  for (int i = 0; i < reelCols; ++i)
    for (int r = 0; r < reelRows; ++r)
      if (Symbol* cell = VisibleCell(i, r)) {
        cell->SetSymbol(free_win_ReelStript(r, i), cell->stopIndex);
        cell->ChangeState(Symbol::States::Base);
      }
}

void VideoReelMachine::ShowTotalPanel(WinType type, uint64_t total, bool slid, plat::Action then) {
  VideoUIWin* panel = free_ui_win.get();
  if (!panel) {
    // A machine without a total panel goes straight on, so the end of the free games does not
    // depend on one.
    if (then) then();
    return;
  }
  // A slid panel sits slideDistance the other way from the shift StepBonusSelect gives the
  // machine.
  panel->transform().localPosition = {0, slid ? settings.slideDistance : 0, 0};
  panel->ShowWin(type, total, settings.sounds.total, std::move(then), 30);
}

void VideoReelMachine::CountCreditWithWinBar() {
  UINumber* numbers = Numbers();
  if (!numbers) return;
  // Read before UpdateWinCredits starts the count, as this is the amount the bar's win is added
  // to.
  winBarCreditFrom_ = numbers->ShownCredits();
  numbers->UpdateWinCredits("se_credit");
  FollowWinBar();
}

void VideoReelMachine::FollowWinBar() {
  if (!winBarCreditFrom_) return;
  UINumber* numbers = Numbers();
  const VideoUIInformation* bar = uiInformation.get();
  if (!numbers || numbers->isShowZeroCredits) {
    winBarCreditFrom_.reset();
    return;
  }
  const uint64_t own = numbers->ShownCredits();
  if (!bar || !bar->isSpinWin) {
    winBarCreditFrom_.reset();
    // The bar has finished, so the limit is dropped and CREDIT shows its own count again.
    numbers->SetCredits(own, numbers->chipLenght);
    return;
  }
  // CREDIT may not run ahead of the bar. From 5,000, with 300 on the bar and its own count at
  // 5,450, it shows 5,300.
  numbers->SetCredits(std::min(own, *winBarCreditFrom_ + bar->ShownWin()), numbers->chipLenght);
}

void VideoReelMachine::CountWithTotalPanel(uint64_t total, uint64_t creditFrom) {
  // Ends the win-bar limit first; otherwise both followers would write CREDIT in the same
  // LateUpdate.
  winBarCreditFrom_.reset();
  totalPanelCount_ = TotalPanelCount{.creditFrom = creditFrom, .total = total};
  // CREDIT's own count stops where it stands; the panel's clock takes it on from there.
  if (UINumber* numbers = Numbers()) numbers->UpdateWinCreditsSkip();
  // SKIP shows the total at once: so do the bar and CREDIT, after the panel's own handler.
  if (VideoUIWin* panel = free_ui_win.get(); panel && !totalPanelSkipWired_)
    if (plat::Button* skip = panel->btn_skip.get()) {
      skip->onClick.AddListener([this] { FollowTotalPanel(); });
      // The panel is used again for later totals, and the flag keeps a further listener from being
      // added each time.
      totalPanelSkipWired_ = true;
    }
  FollowTotalPanel();
}

void VideoReelMachine::LateUpdate() {
  FollowWinBar();
  FollowTotalPanel();
}

void VideoReelMachine::FollowTotalPanel() {
  if (!totalPanelCount_) return;
  const VideoUIWin* panel = free_ui_win.get();
  const bool counting = panel && panel->Counting();
  // Once the panel is gone or has finished, the full total counts as shown, so a skip ends on the
  // same figure as a full count.
  const uint64_t shown = counting ? panel->CountedWin() : totalPanelCount_->total;
  if (VideoUIInformation* bar = uiInformation.get()) bar->SetWin(shown);
  UINumber* numbers = Numbers();
  if (!counting) {
    // Dropped on the first pass after the count ends, so later frames leave the bar and CREDIT
    // alone.
    totalPanelCount_.reset();
    if (numbers) numbers->UpdateDisplayCredits();
    return;
  }
  const uint64_t chips = myInfo ? myInfo->Chip : 0;
  // From 8,000 with 1,200 counted CREDIT shows 9,200. The chips the player really has are the
  // upper limit, so it cannot show more than was credited.
  if (numbers) numbers->SetCredits(std::min(chips, totalPanelCount_->creditFrom + shown), numbers->chipLenght);
}

void VideoReelMachine::CreditFeature(std::string_view source, uint64_t amount) {
  if (!myInfo) return;
  myInfo->CreditWin(source, amount);
  // Saved straight after the credit, so the stored chips include the feature's win before the
  // machine moves on.
  myInfo->LocalCoinDataSave();
}

// Unlike BoxBonusCreditedInPlace this credits nothing; it only returns to the reels and lets
// CREDIT count up.
void VideoReelMachine::BoxBonusEnded() {
  Later(1.0f, [this] {
    Slide(settings.slideDistance, [this] {
      NormalMusic();
      SetActive(normalgame_particle, true);
      if (UINumber* numbers = Numbers()) numbers->UpdateWinCredits(std::string());
      // Switched off after the slide has ended, so the boxes stay in view while the machine moves
      // back.
      if (VideoBonusGame* bonus = bonusGame.get()) bonus->gameObject().SetActive(false);
      ResetTimer();
      Enter(Step::WinBonusEnd);
    });
  });
}

// Ends a box bonus that has no slide to undo. The total is credited before CREDIT is told to
// count, so the count has the new chips to reach.
void VideoReelMachine::BoxBonusCreditedInPlace(uint64_t total) {
  NormalMusic();
  CreditFeature(kBoxBonus, total);
  if (UINumber* numbers = Numbers()) numbers->UpdateWinCredits(std::string());
  ResetTimer();
  Enter(Step::WinBonusEnd);
}

// ---- level-up and continuations ----

void VideoReelMachine::LevelUp() {
  if (UIButton* buttons = Buttons()) buttons->CheckLevelUp(nullptr, std::string());
  if (UINumber* numbers = Numbers()) numbers->UpdateWinCredits(std::string());
  SlotInfo* info = slotInfo;
  if (!info) return;
  // Play is opened again here before either kind of play resumes.
  info->IsReadyPlay = true;
  UIButton* buttons = Buttons();
  if (!info->IsAutoPlay) {
    if (buttons) buttons->ChangeState(UIButton::State::EnableSpin);
    return;
  }
  Enter(Step::None);
  if (buttons) buttons->ChangeState(UIButton::State::EnableAuto);
  Later(0.5f, [this] { AutoContinuation(); });
}

// Presses the next spin for autoplay. With 90 chips against a total bet of 100 it presses the auto
// button instead and goes no further; a free spin skips this test.
void VideoReelMachine::AutoContinuation() {
  SlotInfo* info = slotInfo;
  VideoSlot* c = Controller();
  if (!info || !myInfo || !c) return;
  if (!info->IsRemainFreeGames && info->IsAutoPlay && myInfo->Chip < info->TotalBet) {
    c->OnClickAutoButton();
    Enter(Step::None);
    return;
  }
  c->OnClickSpinButton();
}

// The same test and press as AutoContinuation, but it leaves the current step alone when the chips
// run short.
void VideoReelMachine::ContinuationB() {
  SlotInfo* info = slotInfo;
  VideoSlot* c = Controller();
  if (!info || !myInfo || !c) return;
  if (!info->IsRemainFreeGames && info->IsAutoPlay && myInfo->Chip < info->TotalBet) {
    c->OnClickAutoButton();
    return;
  }
  c->OnClickSpinButton();
}

void VideoReelMachine::NormalMusic() {
  // A machine without start music keeps whatever is playing.
  if (const VideoSlot* c = Controller(); c && !c->startMusic.empty()) Music(c->startMusic);
}

void VideoReelMachine::PressSpin() {
  // Free spins go through the same button handler as a player's press, so both start a spin in one
  // way.
  if (VideoSlot* c = Controller()) c->OnClickSpinButton();
}

// ---- helpers ----

void VideoReelMachine::Slide(float dy, plat::Action then) {
  Slot* owner = slot.get();
  if (!owner) {
    if (then) then();
    return;
  }
  auto move = std::make_unique<TweenMoveTo>(0, dy, 0, 1.0f, &Tween::linear);
  // The callback runs when the one-second move has ended. With no slot to move it runs at once, so
  // the steps waiting on it still happen.
  move->EndEvent(std::move(then));
  AddTween(&owner->gameObject(), std::move(move));
}

void VideoReelMachine::Later(float seconds, plat::Action action) {
  auto delay = std::make_unique<TweenDelay>(seconds);
  delay->EndEvent(std::move(action));
  // The delay belongs to the machine's own object, while Slide puts its tween on the slot's
  // object.
  AddTween(&gameObject(), std::move(delay));
}

// Names the one button a waiting machine needs, tried in the order choice, total panel, boxes; an
// empty path means no press is awaited.
std::string VideoReelMachine::AnswerPath() const {
  auto pathOf = [](const plat::GameObject& go) { return plat::script::PathOf(go); };
  // Both buttons must be ready, the condition OnClickSelectBonusGame also sets. The first one is
  // enough as an answer, since the tapped side does not change the deal.
  bool choice = arr_bonus_select_btn.size() >= 2;
  for (const auto& ref : arr_bonus_select_btn)
    if (const plat::Button* b = ref.get(); !b || !b->interactable || !b->gameObject().activeInHierarchy())
      choice = false;
  if (choice) return pathOf(arr_bonus_select_btn[0]->gameObject());
  // A total panel that closes only by skip waits for it.
  if (const VideoUIWin* panel = free_ui_win.get(); panel && panel->closeOnlyBySkip && panel->Showing())
    if (const plat::Button* skip = panel->btn_skip.get();
        skip && skip->interactable && skip->gameObject().activeInHierarchy())
      return pathOf(skip->gameObject());
  // The first box that is unopened, enabled and visible is named, so repeated calls walk through
  // the boxes in list order.
  if (const VideoBonusGame* bonus = bonusGame.get(); bonus && bonus->gameObject().activeInHierarchy())
    for (const auto& ref : bonus->arr_select_btn)
      if (const VideoBonusButton* box = ref.get();
          box && !box->check_show && box->interactable() && box->gameObject().activeInHierarchy())
        return pathOf(box->gameObject());
  return {};
}
