#include "S012.h"

#include <string>

#include "StackedMaths.h"
#include "StackedTemplate.h"
#include "plat/template.h"

namespace s012 {
namespace {

constexpr const char* kReelPath = "Prefab/012_Reel";
constexpr const char* kSymbolPath = "Prefab/012_Symbol";
constexpr const char* kBigSymbolPath = "Prefab/012_BigSymbol";

stacked::StackedLayout Layout() {
  stacked::StackedLayout l;
  l.name = "S012";
  l.art = "012";
  l.reelPath = kReelPath;
  l.symbolPath = kSymbolPath;
  l.bigSymbolPath = kBigSymbolPath;
  l.rows = 3;
  l.reels = 5;
  l.freeMachines = 3;
  l.symbolSize = {220, 170};
  l.spacing = {8, 8};
  l.reelsY = 30;
  l.freeSymbolSize = {190, 140};
  l.freeSpacing = {6, 6};
  l.freeGap = 40;
  l.freeY = -60;
  l.stripLength = 12;
  l.bigStripLength = 8;
  l.reelSets = 1;
  l.payLines = kLines;
  l.infoLabels = {"PROFILE", "OPTIONS", "LOBBY", "?", "INBOX", "SHOP", "BET UP", "BET DOWN"};
  l.symbolLabels = {"CHERRY", "LEMON", "ORANGE", "PLUM", "GRAPES", "BELL", "BAR", "SEVEN", "FREE", "BONUS", "JACKPOT"};
  l.pickButtons = 5;
  return l;
}

const stacked::StackedLayout& TheLayout() {
  static const stacked::StackedLayout layout = Layout();
  return layout;
}

plat::GameObject* BuildMachine(plat::Builder& b) {
  stacked::StackedParts parts;
  parts.slot = &stacked::AddAs<S012, StackedSlot>;
  parts.reelMachine = &stacked::AddAs<S012ReelMachine, StackedReelMachine>;
  parts.bigReel = &stacked::AddAs<S012ReelMachineBig, StackedReelMachineBig>;
  parts.lineEffect = &stacked::AddAs<S012ReelLineEffect, StackedReelLineEffect>;
  parts.information = &stacked::AddAs<S012UIInformation, StackedUIInformation>;
  parts.bonus = &stacked::AddAs<S012BonusGame, StackedBonusGame>;
  parts.animator = &stacked::AddAs<S012Animator, StackedAnimator>;
  return stacked::BuildStackedMachine(b, TheLayout(), parts);
}

plat::GameObject* BuildReel(plat::Builder& b) {
  return stacked::BuildStackedReel(b, &stacked::AddAs<S012Reel, StackedReel>);
}
plat::GameObject* BuildSymbol(plat::Builder& b) {
  return stacked::BuildStackedSymbol(b, TheLayout(), TheLayout().symbolSize, "symbol",
                                     &stacked::AddAs<S012Symbol, StackedSymbol>);
}
plat::GameObject* BuildFreeSymbol(plat::Builder& b) {
  const stacked::StackedLayout& l = TheLayout();
  // The big reel's cell covers three reels and three rows of a free machine.
  const plat::Vec2 size{3 * l.freeSymbolSize.x + 2 * l.freeSpacing.x, 3 * l.freeSymbolSize.y + 2 * l.freeSpacing.y};
  return stacked::BuildStackedSymbol(b, l, size, "big_symbol", &stacked::AddAs<S012Symbol, StackedSymbol>);
}

const stacked::MathsSettings& Maths() {
  static const stacked::MathsSettings settings = [] {
    stacked::MathsSettings m;
    m.machine = kMachine;
    m.payTable = kMachine;
    m.name = "S012";
    m.draw = Draw();
    m.bets = kBets;
    m.lines = kLines;
    m.freeGames = kFreeGames;
    m.freeMachines = 3;
    m.stages = kStages;
    m.jackpot = kJackpot;
    return m;
  }();
  return settings;
}

}  // namespace

stacked::DrawSettings Draw() {
  stacked::DrawSettings d;
  d.rows = 3;
  d.reels = 5;
  d.normalCount = 8;
  d.freeReels = {true, true, true, false, false};
  d.bonusReels = {true, false, true, false, true};
  d.jackpotReels = {true, true, true, true, true};
  d.freePercent = 10;
  d.bonusPercent = 10;
  d.jackpotPercent = 5;
  d.freeAbove = 2;
  d.bonusAbove = 2;
  d.jackpotAbove = 4;
  d.keepBelow = 2;
  d.etcSymbols = {5, 6, 7};
  d.etcSameCount = 2;
  return d;
}

}  // namespace s012

S012::S012() {
  normalSymbols = 8;
  specialSymbols = {21, 22, 23};
  bets = s012::kBets;
  mainMusic = "bgm_main";
  freeMusic = "bgm_free";
  musicVolume = 0.6f;
  jackpotLength = 21;
  jackpotSettings = s012::kJackpot;
  betLength = 5;
  totalBetLength = 12;
  creditsLength = 20;
}

S012ReelMachine::S012ReelMachine() {
  machineNumber = s012::kMachine;
  draw = s012::Draw();
  freeGames = s012::kFreeGames;
}

void RegisterS012(plat::Registries& registries) {
  stacked::RegisterStackedAnims(registries.anims, s012::TheLayout());
  registries.templates.add(s012::kReelPath, &s012::BuildReel);
  registries.templates.add(s012::kSymbolPath, &s012::BuildSymbol);
  registries.templates.add(s012::kBigSymbolPath, &s012::BuildFreeSymbol);
  registries.templates.add(std::string(s012::kPath), &s012::BuildMachine);
  stacked::RegisterStackedMaths(s012::Maths(), [](Slot& machine) -> std::string {
    const StackedSlot* slot = dynamic_cast<const StackedSlot*>(&machine);
    const StackedReelMachine* reels = slot ? slot->reelMachine.get() : nullptr;
    return reels ? reels->AnswerPath() : std::string();
  });
}
