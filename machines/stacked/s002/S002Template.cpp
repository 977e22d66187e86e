// "Prefab/002": the family's stacked machine with S002's values, and its maths entry.
#include <string>

#include "core/DataManager.h"
#include "engine/PayTable.h"
#include "engine/ProbabilityManager.h"
#include "engine/Slot.h"
#include "S002.h"
#include "StackedTemplate.h"
#include "plat/log.h"
#include "plat/template.h"

namespace s002 {
namespace {

stacked::StackedLayout Layout() {
  stacked::StackedLayout l;
  l.name = "S002";
  l.art = "002";
  l.reelPath = "Prefab/002_Reel";
  l.symbolPath = "Prefab/002_Symbol";
  l.bigSymbolPath = "Prefab/002_BigSymbol";
  l.symbolSize = {220, 170};
  l.spacing = {8, 8};
  l.reelsY = 30;
  l.freeSymbolSize = {190, 140};
  l.freeSpacing = {6, 6};
  l.freeGap = 40;
  l.freeY = -60;
  l.payLines = kLines;
  l.infoLabels = {"PROFILE", "PAYS", "LOBBY", "?", "INBOX", "SHOP", "BET UP", "BET DOWN"};
  l.symbolLabels = {"PEARL", "SHELL", "CORAL", "SEAHORSE", "TURTLE", "DOLPHIN",
                    "TRIDENT", "CROWN", "WILD", "FREE", "JACKPOT"};
  l.payTableNotes = {"3 OR MORE FREE AND JACKPOT SYMBOLS WITH A FREE SYMBOL:\nAS MANY FREE GAMES, UP TO 5,\nON THREE MACHINES",
                     "5 OR MORE JACKPOT SYMBOLS: THE JACKPOT"};
  return l;
}

const stacked::StackedLayout& TheLayout() {
  static const stacked::StackedLayout layout = Layout();
  return layout;
}

plat::GameObject* BuildMachine(plat::Builder& b) {
  stacked::StackedParts parts;
  parts.slot = &stacked::AddAs<S002, StackedSlot>;
  parts.reelMachine = &stacked::AddAs<S002ReelMachine, StackedReelMachine>;
  parts.bigReel = &stacked::AddAs<S002ReelMachineBig, StackedReelMachineBig>;
  parts.lineEffect = &stacked::AddAs<S002ReelLineEffect, StackedReelLineEffect>;
  parts.information = &stacked::AddAs<S002UIInformation, StackedUIInformation>;
  parts.animator = &stacked::AddAs<S002Animator, StackedAnimator>;
  parts.payTable = &stacked::AddAs<S002PayTable, StackedPayTable>;
  plat::GameObject* root = stacked::BuildStackedMachine(b, TheLayout(), parts);
  // The machine's generator lives and dies with it: each entry starts a new cycle.
  b.add<ProbabilityManager>(root);
  return root;
}

void RegisterMaths() {
  MachineMathsEntry entry;
  entry.machine = kMachine;
  entry.name = "S002";
  entry.betCount = static_cast<int>(DataManager::kTestBets.size());
  entry.defaultBet = 0;
  entry.prepare = [] {
    // The symbols as the controller registers them: the generator draws from this list.
    Slot::AddNormalSymbol(8);
    for (int s : {PayTable::WILD_SYMBOL, stacked::kFreeSymbol, stacked::kJackpotSymbol}) Slot::AddSpecialSymbol(s);
    stacked::DrawSettings draw;
    draw.etcSymbols.clear();
    const std::string fault = PayTable::LoadCheckedPayTable(kPayTable, draw.rows, draw.reels, kLines, stacked::PayRules(draw));
    if (!fault.empty()) {
      plat::Log::Error("S002 maths:: " + fault);
      return false;
    }
    if (PayTable::payLines == nullptr) return false;
    S002Maths::Prototype().Detached(nullptr, nullptr, nullptr);
    return true;
  };
  entry.create = [] {
    // A state made without the report's prepare (a spin settled at start) loads the tables here.
    if (S002Maths::Prototype().free_probability_Infos.empty()) S002Maths::Prototype().Detached(nullptr, nullptr, nullptr);
    return std::make_unique<S002Maths>();
  };
  MachineMathsRegistry::Register(std::move(entry));
}

}  // namespace
}  // namespace s002

void RegisterS002(plat::Registries& registries) {
  stacked::RegisterStackedTemplates<&s002::TheLayout, S002Reel, S002Symbol>(registries, std::string(s002::kPath),
                                                                            &s002::BuildMachine);
  s002::RegisterMaths();
}
