#pragma once
// The template builder every stacked-reel machine calls with its values: in the landscape base
// view the base reel machine with its line effects, the jackpot number, the win panel, the HUD
// numbers and buttons and the pick bonus panel; in the portrait free-game view three free machines
// stacked under one big reel over their reels 2 to 4, their backgrounds, the pay-line parents and
// the free-game total; and the pay-table page. The machine's classes come in as `StackedParts`,
// its layout values as `StackedLayout`; the machine adds its own objects to what this returns.
#include <string>
#include <vector>

#include "StackedBonusGame.h"
#include "StackedReelMachine.h"
#include "StackedReelMachineBig.h"
#include "StackedSlot.h"
#include "StackedViews.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/math.h"
#include "plat/template.h"

namespace stacked {

// The family's layout; a member names itself from its number (MemberLayout) and sets only what
// differs.
struct StackedLayout {
  std::string path;      // the machine template ("Prefab/012")
  std::string name;      // the root's name ("S012")
  std::string art;       // sprite keys start with it ("012")
  std::string reelPath;  // "Prefab/012_Reel", "Prefab/012_Symbol", "Prefab/012_BigSymbol"
  std::string symbolPath;
  std::string bigSymbolPath;
  plat::Vec2 screen{1920, 1080};
  plat::Vec2 portrait{1080, 1920};
  int rows = 3;
  int reels = 5;
  int freeMachines = 3;
  plat::Vec2 symbolSize{220, 170};
  plat::Vec2 spacing{8, 8};
  float reelsY = 30;
  // The free machines' cells and the gap between two machines.
  plat::Vec2 freeSymbolSize{190, 140};
  plat::Vec2 freeSpacing{6, 6};
  float freeGap = 40;
  float freeY = -60;
  int stripLength = 12;
  int bigStripLength = 8;
  float maxSpeed = 50;
  float minSpeed = 20;
  float speed = 5;
  int spinUp = 20;
  int bounce = 20;
  int reelSets = 1;
  int payLines = 50;
  std::vector<std::string> infoLabels;    // eight, in wiring order
  std::vector<std::string> symbolLabels;  // one per client symbol
  int pickButtons = 5;
  // The pay table's rule pages (pages 2 and 3; page 1 lists the pays).
  std::vector<std::string> payTableNotes;
  // The line above the pays on page 1 (empty: the lines, and pays in line bets from the left).
  std::string payTableUnit;
  // Information button 1 opens the pay table, so the view has no PAYS button of its own.
  bool payTableOnInfoButton = false;
  // Animator controllers of the symbol cells and line effects (empty: the family's, with their
  // flags; a machine registers its own under these names).
  std::string symbolController;
  std::string lineEffectController;
  // A member's own clip player on each symbol cell, in place of the family's animator (nullptr: the
  // family's).
  void (*symbolClips)(plat::Builder&, plat::GameObject* cell) = nullptr;
  // The effect animator's creature: a picture of this size (sprite "<art>/creature") that its
  // line-effect states show, larger for more symbols (zero: none).
  plat::Vec2 creatureSize{};
};

// The member's classes, each added by a function the member gives (AddAs<S012, StackedSlot>).
struct StackedParts {
  StackedSlot* (*slot)(plat::Builder&, plat::GameObject*) = nullptr;
  StackedReelMachine* (*reelMachine)(plat::Builder&, plat::GameObject*) = nullptr;
  StackedReelMachineBig* (*bigReel)(plat::Builder&, plat::GameObject*) = nullptr;
  StackedReelLineEffect* (*lineEffect)(plat::Builder&, plat::GameObject*) = nullptr;
  StackedUIInformation* (*information)(plat::Builder&, plat::GameObject*) = nullptr;
  StackedBonusGame* (*bonus)(plat::Builder&, plat::GameObject*) = nullptr;
  StackedAnimator* (*animator)(plat::Builder&, plat::GameObject*) = nullptr;
  // The paged pay table's component (nullptr: the family's).
  StackedPayTable* (*payTable)(plat::Builder&, plat::GameObject*) = nullptr;
  // A machine's own pick-bonus object under the root, wired to the base reel machine (nullptr: the
  // family's panel with `bonus`; neither: no pick bonus).
  void (*bonusPanel)(plat::Builder&, plat::GameObject* root, const StackedLayout&, StackedReelMachine* base) = nullptr;
};

template <class T, class Base>
Base* AddAs(plat::Builder& b, plat::GameObject* go) {
  return b.add<T>(go);
}

// The family's layout named after the member's catalogue number (12): its templates, root and art key.
StackedLayout MemberLayout(int number);

plat::GameObject* BuildStackedMachine(plat::Builder& b, const StackedLayout& layout, const StackedParts& parts);
plat::GameObject* BuildStackedReel(plat::Builder& b, StackedReel* (*add)(plat::Builder&, plat::GameObject*));
// The symbol template: one picture per client symbol at `size` (sprites "<art>/<picture>_<k>"),
// each with the symbol animator.
plat::GameObject* BuildStackedSymbol(plat::Builder& b, const StackedLayout& layout, plat::Vec2 size,
                                     const std::string& picture, Symbol* (*add)(plat::Builder&, plat::GameObject*));
void RegisterStackedAnims(plat::AnimLibrary& lib, const StackedLayout& layout);

// A member's templates: the family's clips, its reel, its symbol, the big reel's symbol (three
// free reels by three rows) and its machine, at the layout's paths.
template <const StackedLayout& (*Layout)(), class ReelT, class SymbolT>
void RegisterStackedTemplates(plat::Registries& r, plat::BuildFn machine) {
  RegisterStackedAnims(r.anims, Layout());
  r.templates.add(Layout().reelPath, [](plat::Builder& b) { return BuildStackedReel(b, &AddAs<ReelT, StackedReel>); });
  r.templates.add(Layout().symbolPath, [](plat::Builder& b) {
    return BuildStackedSymbol(b, Layout(), Layout().symbolSize, "symbol", &AddAs<SymbolT, Symbol>);
  });
  r.templates.add(Layout().bigSymbolPath, [](plat::Builder& b) {
    const StackedLayout& l = Layout();
    const plat::Vec2 size{3 * l.freeSymbolSize.x + 2 * l.freeSpacing.x, 3 * l.freeSymbolSize.y + 2 * l.freeSpacing.y};
    return BuildStackedSymbol(b, l, size, "big_symbol", &AddAs<SymbolT, Symbol>);
  });
  r.templates.add(Layout().path, machine);
}

}  // namespace stacked
