/*
 * Sets the S016 machine up on the shared video slot classes. RegisterS016 registers the templates,
 * whose builders combine one layout with S016's own part types, and the constructors fill in the
 * rules the base classes read. In play, SpinStrips prepares the strips, and DrawBase or DrawFree
 * puts the outcome in record. Enter and Update then translate between the family's steps and this
 * machine's states. bonusWon carries a won box bonus from the draw to slotInfo.
 */
#include "S016.h"

#include <string>

#include "core/SlotInfo.h"
#include "core/tween/Tween.h"
#include "core/tween/Tweener.h"
#include "VideoTemplate.h"
#include "plat/log.h"
#include "plat/random.h"
#include "plat/template.h"

namespace s016 {
namespace {

// Each path is used both in the layout and in RegisterS016, so the name looked up and the name
// registered cannot drift apart.
constexpr const char* kReelPath = "Prefab/016_Reel";
constexpr const char* kSymbolPath = "Prefab/016_Symbol";
constexpr const char* kWildPath = "Prefab/016_Wild";

// The template's values.
video::VideoLayout Layout() {
  video::VideoLayout l;
  l.name = "S016";
  l.art = "016";
  l.reelPath = kReelPath;
  l.symbolPath = kSymbolPath;
  l.wildPath = kWildPath;
  l.rows = 3;
  l.reels = 5;
  l.symbolSize = {220, 180};
  l.spacing = {8, 8};
  l.reelsY = 40;
  l.stripLength = 30;
  l.maxSpeed = 50;
  l.minSpeed = 20;
  l.speed = 5;
  l.bounce = 20;
  l.reelSets = 1;
  l.payLines = kLines;
  l.infoLabels = {"", "INFO", "LOBBY", "CHEAT", "INBOX", "SHOP", "BET UP", "BET DOWN"};
  l.userInfoBadge = true;
  // Ten normal symbols and three special ones, in the same numbers as normalSymbols and
  // specialSymbols in the S016 constructor.
  l.symbolLabels = {"TEN",  "JACK", "QUEEN", "KING", "ACE",  "SHIELD", "HELMET", "SWORD",
                    "HORN", "CROWN", "WILD", "FREE", "BONUS"};
  l.payTableNotes = {
      "Three or more FREE symbols start TEN FREE GAMES, in which each of reels 2, 3 and 4 may turn wholly "
      "WILD. A BONUS symbol on each of reels 1, 3 and 5 starts the BOX BONUS: open boxes for prizes until an "
      "empty one.",
      "WILD stands for every symbol but FREE and BONUS. 25 lines pay from the left reel; SWORD, HORN and "
      "CROWN pay from two. The reels reshuffle before every spin."};
  // Taken from the prize table, so there is one box for each prize.
  l.boxes = static_cast<int>(kBoxPrizes.size());
  l.counterPictures = 10;
  l.lineEffectReels = {2, 3, 4};
  l.spinAutoClip = true;
  l.slide = 1100;
  return l;
}

// Built on the first call and kept for the whole run, so the builders and the animations share one
// layout and the reference stays valid.
const video::VideoLayout& TheLayout() {
  static const video::VideoLayout layout = Layout();
  return layout;
}

plat::GameObject* BuildMachine(plat::Builder& b) {
  video::VideoParts parts;
  parts.slot = &video::AddAs<S016, VideoSlot>;
  parts.reelMachine = &video::AddAs<S016ReelMachine, VideoReelMachine>;
  parts.information = &video::AddAs<S016UIInformation, VideoUIInformation>;
  parts.win = &video::AddAs<S016UIWin, VideoUIWin>;
  parts.payTable = &video::AddAs<S016PayTable, VideoPayTable>;
  parts.wildMachine = &video::AddAs<S016WildMachine, VideoWildMachine>;
  parts.counter = &video::AddAs<S016Animator, VideoFreeCounter>;
  parts.lineEffect = &video::AddAs<S016ReelLineEffect, VideoReelLineEffect>;
  // The bonus screen and its boxes use the family's classes directly; the parts above have S016
  // types.
  parts.bonus = &video::AddAs<VideoBonusGame, VideoBonusGame>;
  parts.box = &video::AddAs<VideoBonusButton, VideoBonusButton>;
  return video::BuildVideoMachine(b, TheLayout(), parts);
}

plat::GameObject* BuildReel(plat::Builder& b) { return video::BuildVideoReel(b, &video::AddAs<S016Reel, VideoReel>); }
plat::GameObject* BuildSymbol(plat::Builder& b) {
  return video::BuildVideoSymbol(b, TheLayout(), &video::AddAs<S016Symbol, VideoSymbol>);
}
plat::GameObject* BuildWild(plat::Builder& b) {
  return video::BuildVideoWild(b, TheLayout(), &video::AddAs<S016WildSymbol, VideoWildSymbol>);
}

}  // namespace
}  // namespace s016

// ---- controller ----

S016::S016() {
  normalSymbols = 10;
  specialSymbols = {20, 21, 22};
  bets = s016::kBets;
  infoButtons = {InfoButton::UserInfo, InfoButton::Info,  InfoButton::Lobby, InfoButton::Cheat,
                 InfoButton::Inbox,    InfoButton::Shop,  InfoButton::BetUp, InfoButton::BetDown};
  readiness = Readiness::Delay;
  readyDelay = 3.0f;
  startMusic = "bgm_normalgame";
  autoWithClip = true;
  lobbyLoading = true;
  Rule(Handler::SpinPress).sound = "se_button";
  Rule(Handler::OutOfChips).sound.clear();
  Rule(Handler::BetUp).sound = "se_button";
  Rule(Handler::BetDown).sound = "se_button";
  Rule(Handler::MaxBet).sound = "se_button";
  // These three rules are replaced whole, sound and guard together, while the lines above change
  // only the sound and keep the rest of the rule.
  Rule(Handler::Info) = {"", Guard::NotHeld};
  Rule(Handler::Lobby) = {"", Guard::NotHeld};
  Rule(Handler::Shop) = {"", Guard::NotHeld};
}

// ---- reel machine ----

S016ReelMachine::S016ReelMachine() {
  machineNumber = s016::kMachine;
  draw = s016::Draw();
  stripTable = true;
  freeStripTable = true;
  strips = s016::Strips();
  // Reels 1, 3 and 5, the same ones on which the box bonus needs its symbol.
  fillerScatterReels = {true, false, true, false, true};
  fillerSymbol = s016::kBonusSymbol;
  lineColour = plat::Color::white();
  lineMargin = 80;
  lineZ = 40;
  lineHeight = 4;
  teasers.clear();
  triggerOpensChoice = false;
  freeStartWait = 2;
  freeSpinDelay = 3;
  freeSmallWinWait = 0;
  freeGames = s016::kFreeGames;
  freeEndBeforePanel = true;
  bonusSymbol = s016::kBonusSymbol;
  bonusSource = std::string(kBoxBonus);
  statistics = {.spins = false, .triggers = true, .wins = true, .bigWins = true, .bonuses = true};
}

void S016ReelMachine::Init(Slot* owner, int index, int payLines) {
  VideoReelMachine::Init(owner, index, payLines);
  // A fault found by the base Init is kept as it is, and neither the shuffle nor the prizes
  // follow.
  if (!stripFault.empty()) return;
  // The base read must be able to end; the free strips shuffle once, here.
  if (const std::string skip = s016::SkipRuleFault(jsonReelStrips); !skip.empty()) {
    // Stored as well as logged, with the resource name in front so that the message tells which
    // strips are at fault.
    stripFault = s016::BaseStripResource() + ": " + skip;
    plat::Log::Error(stripFault);
    return;
  }
  // SpinStrips shuffles only the base strips, so the free strips keep this order until the next
  // Init.
  video::ShuffleStrips(plat::ResultRandom::Source(), strips, jsonFreeReelStrips);
  if (VideoBonusGame* bonus = bonusGame.get()) bonus->arr_dividend = s016::kBoxPrizes;
}

std::vector<int> S016ReelMachine::StripSymbols(bool free) const {
  std::vector<int> symbols = s016::StripSymbols();
  // The two trigger symbols do not belong on the free strips, so neither free games nor the box
  // bonus can be triggered from them.
  if (free) std::erase_if(symbols, [](int s) { return s == s016::kFreeSymbol || s == s016::kBonusSymbol; });
  return symbols;
}

void S016ReelMachine::OnSpinResponseSuccess() {
  // Cleared before the draw because DrawFree does not touch it, and a bonus won earlier would
  // otherwise still be set.
  bonusWon = false;
  StickyWildDraw();
}

void S016ReelMachine::SpinStrips() {
  // Without a slotInfo the spin counts as a base spin. In free games the wilds of the previous
  // spin are hidden before the reels get new symbols.
  if (slotInfo && slotInfo->IsRemainFreeGames) {
    if (VideoWildMachine* wilds = wild_machine.get()) wilds->HideWild();
    RandomReelSymbols(1);
  } else {
    video::ShuffleStrips(plat::ResultRandom::Source(), strips, jsonReelStrips);
  }
}

void S016ReelMachine::DrawBase(plat::RandomSource& results) {
  s016::BaseSpin(results, jsonReelStrips, slotInfo ? slotInfo->Bet : 0, *reelSetInfo, record, bonusWon);
  if (Slot* owner = slot.get(); owner && owner->is_bonus_cheat) {
    // The flag is spent by the first base draw, even when that spin won free games and is then
    // left as drawn.
    owner->is_bonus_cheat = false;
    if (!record.freeGamesWon) {
      // Row 1 is the middle row, and 0, 2 and 4 are reels 1, 3 and 5. The bonus symbols overwrite
      // a window that has already been evaluated, so its lines and win are cleared below; they
      // could otherwise pay for symbols no longer shown.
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
  // newWilds holds the reels that FreeSpin reports as wild, not single cells.
  record.newWilds = wildReels;
}

void S016ReelMachine::StepWinBonus() {
  // Update calls this every frame, and it returns here until the two seconds have passed.
  if (!WaitForSeconds(2)) return;
  // Left before the slide begins, so that Update does not start a second slide while the first is
  // moving. The bonus starts only in the slide's callback.
  ChangeState(States::None);
  // For now the box bonus plays on the family's screen above the reels.
  Slide(-slideDistance, [this] {
    if (slotInfo) slotInfo->IsRemainBonusGames = true;
    if (VideoBonusGame* bonus = bonusGame.get()) bonus->StartBonusGame();
  });
}

// Maps the family's steps to this machine's own states. A step without a state here falls to None,
// in which Update does nothing. A new state needs a case both here and in Update.
void S016ReelMachine::Enter(Step step) {
  switch (step) {
    case Step::Start:
      ChangeState(States::Start);
      break;
    case Step::Result:
      ChangeState(States::Result);
      break;
    case Step::LevelUP:
      ChangeState(States::LevelUP);
      break;
    case Step::Win:
      ChangeState(States::Win);
      break;
    case Step::FreeStart:
      ChangeState(States::FreeStart);
      break;
    case Step::FreeWin:
      ChangeState(States::FreeWin);
      break;
    case Step::WinBonus:
      ChangeState(States::WinBonus);
      break;
    case Step::WinBonusEnd:
      ChangeState(States::WinBonusEnd);
      break;
    default:
      ChangeState(States::None);
      break;
  }
}

void S016ReelMachine::Update() {
  // GetState is asked only once a state has been set; before that there is nothing to run.
  if (!HasState()) return;
  switch (GetState<States>()) {
    case States::None:
      break;
    case States::Start:
      StepStart();
      break;
    case States::Result:
      StepResult();
      break;
    case States::LevelUP:
      StepLevelUP();
      break;
    case States::Win:
      StepWin();
      break;
    case States::FreeStart:
      StepFreeStart();
      break;
    case States::FreeWin:
      StepFreeWin();
      break;
    case States::WinBonus:
      StepWinBonus();
      break;
    case States::WinBonusEnd:
      StepWinBonusEnd();
      break;
  }
}

void RegisterS016(plat::Registries& registries) {
  video::RegisterVideoAnims(registries.anims, s016::TheLayout());
  // The reel, symbol and wild are templates of their own because the layout names them by path
  // only.
  registries.templates.add(s016::kReelPath, &s016::BuildReel);
  registries.templates.add(s016::kSymbolPath, &s016::BuildSymbol);
  registries.templates.add(s016::kWildPath, &s016::BuildWild);
  registries.templates.add(std::string(s016::kPath), &s016::BuildMachine);
  s016::RegisterMaths();
}
