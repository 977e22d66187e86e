/*
 * Sets up machine S012 as a variant of the stacked-reel family: it fills in the family's layout,
 * puts its own component classes into the shared builder and supplies its bets, lines, jackpot and
 * bonus stages. RegisterS012 is the entry point and hands the builder, the jackpot and the maths
 * entry to the family. The layout and the maths settings are built once, on first use, and shared
 * from then on. While the machine runs, the one behaviour added here is the panel's text with the
 * free games left.
 */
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

constexpr plat::Vec2 kLeftPlate{460, 64};

stacked::StackedLayout Layout() {
  stacked::StackedLayout l = stacked::MemberLayout(kNumber);
  // The family's reels, speeds and three free machines, on larger free cells set lower.
  l.freeSymbolSize = {200, 150};
  l.freeY = -80;
  l.payLines = kLines;
  l.infoLabels = {"PROFILE", "OPTIONS", "LOBBY", "?", "INBOX", "SHOP", "BET UP", "BET DOWN"};
  // The order is that of the symbols: the eight normal ones first, then free, bonus and jackpot as
  // 21, 22 and 23 in the constructor's specialSymbols.
  l.symbolLabels = {"CHERRY", "LEMON", "ORANGE", "PLUM", "GRAPES", "BELL", "BAR", "SEVEN", "FREE", "BONUS", "JACKPOT"};
  l.payTableNotes = {"3 FREE SYMBOLS ON REELS 1 TO 3:\n7 FREE GAMES ON THREE MACHINES\nUNDER ONE BIG REEL",
                     "3 BONUS SYMBOLS ON REELS 1, 3 AND 5: THE PICK BONUS\n\n5 JACKPOT SYMBOLS: THE JACKPOT"};
  return l;
}

// RegisterStackedTemplates takes this function's address as a template argument, so it has to stay
// a function without parameters.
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
  // A null root, a missing panel or a missing plate skips the text, and the root goes back to the
  // caller as it is.
  plat::Image* plate = panel ? panel->free_game_count.get() : nullptr;
  if (plate) {
    plate->sprite = b.sprite(std::string(TheLayout().art) + "/free_left", kLeftPlate, plat::Color{0.2f, 0.6f, 0.3f, 1});
    plat::Transform& t = plate->gameObject().transform();
    t.sizeDelta = kLeftPlate;
    t.localPosition.y = 90;  // clear of the total's panel below it
    // The text box is 420 by 56 inside the 460 by 64 plate. Its words are a start value without a
    // number; Update writes the count.
    panel->free_games_left = plat::ui::quietText(b, &plate->gameObject(), "free_games_left",
                                                 {0, 0, kLeftPlate.x - 40, kLeftPlate.y - 8}, "FREE GAMES LEFT", 38);
  }
  return root;
}

// Takes the constants the machine's own constructors use, so that the maths entry and the played
// machine work from the same values.
const stacked::MathsSettings& Maths() {
  static const stacked::MathsSettings settings = [] {
    stacked::MathsSettings m;
    m.machine = kNumber;
    m.payTable = kNumber;
    m.name = TheLayout().name;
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

// The family's draw as it is: eight normal symbols, the features on their family reels and chances.
stacked::DrawSettings Draw() { return {}; }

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

// Rewrites the text only when the count has changed. shownLeft_ starts at -1, which a count held
// at 0 or more cannot equal, so the first run with data writes even a 0.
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
  machineNumber = s012::kNumber;
  draw = s012::Draw();
  freeGames = s012::kFreeGames;
}

void RegisterS012(plat::Registries& registries) {
  stacked::RegisterStackedTemplates<&s012::TheLayout, S012Reel, S012Symbol>(registries, &s012::BuildMachine);
  stacked::RegisterTileJackpot(s012::kNumber, s012::kJackpot, s012::kBets);
  // A machine of another type, or one without a reel machine, answers with an empty string.
  stacked::RegisterStackedMaths(s012::Maths(), [](Slot& machine) -> std::string {
    const StackedSlot* slot = dynamic_cast<const StackedSlot*>(&machine);
    const StackedReelMachine* reels = slot ? slot->reelMachine.get() : nullptr;
    return reels ? reels->AnswerPath() : std::string();
  });
}
