#include "S012.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "StackedMaths.h"
#include "StackedTemplate.h"
#include "core/DataManager.h"
#include "core/SlotInfo.h"
#include "plat/template.h"
#include "plat/ui_builder.h"

namespace s012 {
namespace {

constexpr const char* kReelPath = "Prefab/012_Reel";
constexpr const char* kSymbolPath = "Prefab/012_Symbol";
constexpr const char* kBigSymbolPath = "Prefab/012_BigSymbol";
constexpr plat::Vec2 kLeftPlate{460, 64};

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
  l.freeSymbolSize = {200, 150};
  l.freeSpacing = {6, 6};
  l.freeGap = 40;
  l.freeY = -80;
  l.stripLength = 12;
  l.bigStripLength = 8;
  l.reelSets = 1;
  l.payLines = kLines;
  l.infoLabels = {"PROFILE", "OPTIONS", "LOBBY", "?", "INBOX", "SHOP", "BET UP", "BET DOWN"};
  l.symbolLabels = {"CHERRY", "LEMON", "ORANGE", "PLUM", "GRAPES", "BELL", "BAR", "SEVEN", "FREE", "BONUS", "JACKPOT"};
  l.pickButtons = 5;
  l.payTableNotes = {"3 FREE SYMBOLS ON REELS 1 TO 3:\n7 FREE GAMES ON THREE MACHINES\nUNDER ONE BIG REEL",
                     "3 BONUS SYMBOLS ON REELS 1, 3 AND 5: THE PICK BONUS\n\n5 JACKPOT SYMBOLS: THE JACKPOT"};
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
  plat::GameObject* root = stacked::BuildStackedMachine(b, TheLayout(), parts);
  // The free-game plate holds the games left, large enough to read on a phone held either way.
  S012UIInformation* panel = root ? root->GetComponentInChildren<S012UIInformation>(true) : nullptr;
  plat::Image* plate = panel ? panel->free_game_count.get() : nullptr;
  if (plate) {
    plate->sprite = b.sprite(std::string(TheLayout().art) + "/free_left", kLeftPlate, plat::Color{0.2f, 0.6f, 0.3f, 1});
    plat::Transform& t = plate->gameObject().transform();
    t.sizeDelta = kLeftPlate;
    t.localPosition.y = 90;  // clear of the total's panel below it
    panel->free_games_left = plat::ui::quietText(b, &plate->gameObject(), "free_games_left",
                                                 {0, 0, kLeftPlate.x - 40, kLeftPlate.y - 8}, "FREE GAMES LEFT", 38);
  }
  return root;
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

void S012UIInformation::Update() {
  const DataManager* data = DataManager::Instance();
  const SlotInfo* info = data ? data->slotInfo.get() : nullptr;
  plat::Text* text = free_games_left.get();
  if (!info || !text) return;
  const int left = std::max(0, info->FreeGamesCount);
  if (left == shownLeft_) return;
  shownLeft_ = left;
  text->text = fmt::format("FREE GAMES LEFT  {}", left);
}

S012ReelMachine::S012ReelMachine() {
  machineNumber = s012::kMachine;
  draw = s012::Draw();
  freeGames = s012::kFreeGames;
}

void RegisterS012(plat::Registries& registries) {
  stacked::RegisterStackedTemplates<&s012::TheLayout, S012Reel, S012Symbol>(registries, std::string(s012::kPath),
                                                                            &s012::BuildMachine);
  stacked::RegisterTileJackpot(s012::kMachine, s012::kJackpot, s012::kBets);
  stacked::RegisterStackedMaths(s012::Maths(), [](Slot& machine) -> std::string {
    const StackedSlot* slot = dynamic_cast<const StackedSlot*>(&machine);
    const StackedReelMachine* reels = slot ? slot->reelMachine.get() : nullptr;
    return reels ? reels->AnswerPath() : std::string();
  });
}
