// "Prefab/002": the family's stacked machine with S002's values, and its maths entry.
#include <fmt/format.h>

#include <string>

#include "core/DataManager.h"
#include "engine/paytable/PayTable.h"
#include "engine/ui/ClipPlayer.h"
#include "engine/probability/ProbabilityManager.h"
#include "engine/machine/Slot.h"
#include "S001Views.h"
#include "S002.h"
#include "StackedTemplate.h"
#include "plat/anim.h"
#include "plat/log.h"
#include "plat/render.h"
#include "plat/template.h"
#include "plat/video.h"
#include "plat/ui_builder.h"

namespace s002 {
namespace {

constexpr const char* kMachineController = "002Machine";
constexpr const char* kCounterController = "002FreeCount";
// Counter pictures for 0 to this many games: a turn shows the count before the spin, up to five + 1.
constexpr int kCounterPictures = kMaxFreeGames + 1;

stacked::StackedLayout Layout() {
  stacked::StackedLayout l = stacked::MemberLayout(kNumber);
  // The family's reels, cells, speeds and free machines.
  l.payLines = kLines;
  l.creatureSize = {320, 360};
  l.symbolClips = &AddS001SymbolClips;
  l.infoLabels = {"PROFILE", "PAYS", "LOBBY", "?", "INBOX", "SHOP", "BET UP", "BET DOWN"};
  l.payTableOnInfoButton = true;
  l.symbolLabels = {"PEARL",   "SHELL", "CORAL", "SEAHORSE", "FISH",   "STARFISH",
                    "TRIDENT", "CROWN", "WILD",  "FREE",     "JACKPOT"};
  // Base windows never pay a line: the pays are the free machines'.
  l.payTableUnit = "30 LINES. IN FREE GAMES, ALIKE FROM THE LEFT PAYS IN LINE BETS";
  l.payTableNotes = {
      "3 OR MORE FREE AND JACKPOT SYMBOLS WITH A FREE SYMBOL:\nAS MANY FREE GAMES, UP TO 5,\nON THREE MACHINES",
      "5 OR MORE JACKPOT SYMBOLS: THE JACKPOT"};
  return l;
}

const stacked::StackedLayout& TheLayout() {
  static const stacked::StackedLayout layout = Layout();
  return layout;
}

// The free-game counter below the free machines: the count's picture, and the digit that turns
// over it, driven by the counter's animator through the event relay.
void BuildCounter(plat::Builder& b, S002* slot) {
  auto* panel = dynamic_cast<S002UIInformation*>(slot->uiInformation.get());
  plat::GameObject* countObj =
      b.child(slot->free_game_obj.get(), "FreeCount", {0, -850, 0}, S002UIInformation::kCountSize);
  countObj->transform().localScale = {0.6f, 0.6f, 1};
  for (int k = 0; k <= kCounterPictures; ++k)
    panel->arr_free_count_img.push_back(
        b.sprite(fmt::format("002/count_{}", k), k == 0 ? S002UIInformation::kLastSize : S002UIInformation::kCountSize,
                 plat::Color{0.1f, 0.4f, 0.55f, 1}, k == 0 ? "LAST SPIN" : std::to_string(k)));
  if (plat::Image* image = panel->free_game_count.get()) {
    image->transform().SetParent(&countObj->transform(), false);
    image->transform().localPosition = {0, 0, 0};
    image->transform().sizeDelta = S002UIInformation::kCountSize;
    image->sprite = panel->arr_free_count_img[static_cast<size_t>(kMaxFreeGames)];
  }
  for (const char* name : {"current", "next"}) {
    plat::GameObject* digit = b.child(countObj, name, {});
    auto* renderer = b.add<plat::SpriteRenderer>(digit);
    renderer->color.a = 0;
    (name[0] == 'c' ? panel->crrent_free_count : panel->next_free_count) = renderer;
  }
  panel->count_ani = plat::ui::animator(b, countObj, kCounterController);
  b.add<S001AnimationEvent>(countObj)->uiinformation = panel;
}

plat::GameObject* BuildMachine(plat::Builder& b) {
  stacked::StackedParts parts;
  parts.slot = &stacked::AddAs<S002, StackedSlot>;
  parts.reelMachine = &stacked::AddAs<S002ReelMachine, StackedReelMachine>;
  parts.bigReel = &stacked::AddAs<S002ReelMachineBig, StackedReelMachineBig>;
  parts.lineEffect = &stacked::AddAs<S002ReelLineEffect, StackedReelLineEffect>;
  parts.information = &stacked::AddAs<S002UIInformation, StackedUIInformation>;
  parts.animator = &stacked::AddAs<StackedAnimator, StackedAnimator>;
  plat::GameObject* root = stacked::BuildStackedMachine(b, TheLayout(), parts);
  auto* slot = root->GetComponent<S002>();
  plat::GameObject* normal = slot->normal_game_obj.get();
  // The base machine's idle shimmer and its win flash, over the reels.
  auto* base = dynamic_cast<S002ReelMachine*>(slot->reelMachine.get());
  plat::GameObject* baseObj = &base->gameObject();
  const plat::Vec2 grid = baseObj->transform().sizeDelta;
  plat::Image* glow = plat::ui::quietImage(b, baseObj, "idle_glow", {0, 0, grid.x, grid.y},
                                           b.sprite("002/machine_glow", grid, plat::Color{0.8f, 1, 1, 0.3f}));
  glow->color.a = 0;
  base->ani = plat::ui::animator(b, baseObj, kMachineController);
  // The blind over the bottom bar while the machine opens, saying why its buttons are away.
  plat::GameObject* bottom = b.child(normal, "bottom", {0, -480, 0}, {1920, 100});
  plat::Image* blind = plat::ui::quietImage(b, bottom, "blind", {0, 0, 1920, 100},
                                            b.sprite("002/blind", {1920, 100}, plat::Color{0.02f, 0.06f, 0.1f, 0.85f}));
  plat::ui::quietText(b, &blind->gameObject(), "caption", {0, 0, 1200, 60}, "GET READY TO SPIN", 40);
  BuildCounter(b, slot);
  // The free games' ending video, which nothing plays: its object stays hidden.
  plat::GameObject* video = b.child(slot->free_game_obj.get(), "free_ending_video", {}, {1080, 1920}, false);
  slot->free_ending_videoPlayer = b.add<plat::VideoPlayer>(video);
  AddClipPlayer(b, normal, "002View", {kStartClip, kFadeClip});
  // The machine's generator lives and dies with it: each entry starts a new cycle.
  b.add<ProbabilityManager>(root);
  return root;
}

void RegisterClips(plat::AnimLibrary& lib) {
  // The base machine: a slow shimmer while it idles before the first spin, a flash at a win.
  lib.clip("002Machine/still", 0.1f).alpha("idle_glow", {{0, 0}});
  lib.clip("002Machine/idle", 2.0f).loop().alpha("idle_glow", {{0, 0}, {1, 0.45f}, {2, 0}});
  lib.clip("002Machine/win", 0.6f).alpha("idle_glow", {{0, 0.8f}, {0.6f, 0}});
  lib.controller(kMachineController)
      .boolean("IsSpin")
      .trigger("IsWin")
      .state("still", "002Machine/still")
      .state("idle", "002Machine/idle")
      .state("win", "002Machine/win")
      .from("still", "idle", plat::If("IsSpin"))
      .from("idle", "still", plat::IfNot("IsSpin"))
      .any("win", plat::If("IsWin"))
      .exit("win", "still", 1.0f)
      .defaultState("still");
  // The counter: the current digit folds away and the next unfolds; the first turn also brings the
  // free-game total back into view.
  lib.clip("002FreeCount/idle", 0.1f).alpha("current", {{0, 0}}).alpha("next", {{0, 0}});
  for (const char* turn : {"first", "show"}) {
    plat::ClipBuilder clip = lib.clip(fmt::format("002FreeCount/{}", turn), 1.0f);
    clip.event(0, "SetAniCount")
        .alpha("current", {{0, 1}, {0.5f, 0}})
        .scaleY("current", {{0, 1}, {0.5f, 0}})
        .alpha("next", {{0, 0}, {0.5f, 0}, {1, 1}})
        .scaleY("next", {{0, 0}, {0.5f, 0}, {1, 1}})
        .event(1.0f, "SetFreeCount");
    if (turn[0] == 'f') clip.event(0, "ShowFreeInfo");
  }
  lib.controller(kCounterController)
      .trigger("IsShow")
      .trigger("IsFirst")
      .state("idle", "002FreeCount/idle")
      .state("first", "002FreeCount/first")
      .state("show", "002FreeCount/show")
      .any("first", plat::If("IsFirst"))
      .any("show", plat::If("IsShow"))
      .exit("first", "idle", 1.0f)
      .exit("show", "idle", 1.0f)
      .defaultState("idle");
  // The base view: its opening, and its fade as the free games begin.
  lib.clip(fmt::format("002View/{}", kStartClip), 0.6f).scale("", {{0, 0.97f}, {0.6f, 1}});
  lib.clip(fmt::format("002View/{}", kFadeClip), 2.0f).alpha("bg", {{0, 1}, {2, 0.4f}});
}

void RegisterMaths() {
  MachineMathsEntry entry;
  entry.machine = kNumber;
  entry.name = kName;
  entry.betCount = static_cast<int>(DataManager::kTestBets.size());
  entry.defaultBet = 0;
  entry.prepare = [] {
    // The symbols as the controller registers them: the generator draws from this list.
    Slot::AddNormalSymbol(8);
    for (int s : {PayTable::WILD_SYMBOL, stacked::kFreeSymbol, stacked::kJackpotSymbol}) Slot::AddSpecialSymbol(s);
    const stacked::DrawSettings draw = LineSettings();
    const std::string fault =
        PayTable::LoadCheckedPayTable(kPayTable, draw.rows, draw.reels, kLines, stacked::PayRules(draw));
    if (!fault.empty()) {
      plat::Log::Error(fmt::format("{} maths:: {}", kName, fault));
      return false;
    }
    if (PayTable::payLines == nullptr) return false;
    S002Maths::Prototype().Detached(nullptr, nullptr, nullptr);
    if (const std::string& tables = S002Maths::Prototype().tableFault; !tables.empty()) {
      plat::Log::Error(fmt::format("{} maths:: {}", kName, tables));
      return false;
    }
    return true;
  };
  entry.create = [] {
    // A state made without the report's prepare (a spin settled at start) loads the tables here.
    if (S002Maths::Prototype().free_probability_Infos.empty())
      S002Maths::Prototype().Detached(nullptr, nullptr, nullptr);
    return std::make_unique<S002Maths>();
  };
  // The game's generator's cycle at the press, before the press's draw moves it on.
  entry.carried = [](Slot&) {
    const ProbabilityManager* generator = ProbabilityManager::Existing();
    return generator ? S002Maths::CycleText(*generator) : std::string();
  };
  MachineMathsRegistry::Register(std::move(entry));
}

}  // namespace
}  // namespace s002

void RegisterS002(plat::Registries& registries) {
  s002::RegisterClips(registries.anims);
  RegisterS001SymbolClips(registries.anims, s002::TheLayout().symbolLabels.size());
  stacked::RegisterStackedTemplates<&s002::TheLayout, S002Reel, S002Symbol>(registries, &s002::BuildMachine);
  s002::RegisterMaths();
  // The slot record's jackpot, which the machine plays, on its tile.
  stacked::RegisterTileJackpot(s002::kNumber, {.life = stacked::JackpotLife::SlotRecord}, {});
}
