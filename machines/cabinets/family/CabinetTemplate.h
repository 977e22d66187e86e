#pragma once
// The template builder every cabinet calls with its values: the controller on the root, and under
// it the cabinet (set to its page-1 height by the controller) with the reel window of 3 x 3 cells,
// the classic light and one light strip per reel, the win display, the meters, the six
// information buttons and the spin set in wiring order, the Join ticket and its slot, the
// "profile_UI" badge, a topper with the pay list above (page 0) and a base below (page 2).
// The machine's classes come in as `CabinetParts`, its values as `CabinetLayout`; a member
// registers both with one call, RegisterCabinet<Kinds<...>, &TheLayout>.
#include <string>
#include <vector>

#include "CabinetReelMachine.h"
#include "CabinetSlot.h"
#include "CabinetViews.h"
#include "plat/anim.h"
#include "plat/builder.h"
#include "plat/math.h"
#include "plat/template.h"

namespace plat {
struct Registries;
}

namespace cabinet {

// The family's layout; a member names itself from its number (MemberLayout) and sets only what
// differs.
struct CabinetLayout {
  int number = 6;    // the templates "Prefab/006", "Prefab/006_Reel" and "Prefab/006_Symbol"
  std::string name;  // the root's name ("S006")
  std::string art;   // sprite keys and clip owners start with it ("006")
  std::string title;
  plat::Vec2 symbolSize{180, 140};
  plat::Vec2 spacing{16, 10};
  int stripLength = 12;  // even, at least max(rows + 2, reels + rows)
  float maxSpeed = 50;
  float minSpeed = 20;
  float speed = 5;
  float reelsY = 40;  // the reel window's centre on the cabinet
  // The topper's centre: midway between where page 0 (y -1070) and INFO's move (y -740) show it.
  float topperY = 905;
  plat::Color body{0.45f, 0.08f, 0.12f, 1};
  // Pictures 0 .. 5: the normal symbols, then the wild (the blank has none).
  std::vector<std::string> symbolLabels;
  // The pay list on the topper, one line each.
  std::vector<std::string> payList;
};

struct CabinetParts {
  CabinetSlot* (*slot)(plat::Builder&, plat::GameObject*) = nullptr;
  CabinetReelMachine* (*reelMachine)(plat::Builder&, plat::GameObject*) = nullptr;
  CabinetUIInformation* (*information)(plat::Builder&, plat::GameObject*) = nullptr;
  CabinetReelLineEffect* (*lineEffect)(plat::Builder&, plat::GameObject*) = nullptr;
  CabinetReel* (*reel)(plat::Builder&, plat::GameObject*) = nullptr;
  CabinetSymbol* (*symbol)(plat::Builder&, plat::GameObject*) = nullptr;
};

template <class T, class Base>
Base* AddAs(plat::Builder& b, plat::GameObject* go) {
  return b.add<T>(go);
}

// The family's layout named after the member's catalogue number (6: "S006", art "006"), with its
// title.
CabinetLayout MemberLayout(int number, std::string title);

plat::GameObject* BuildCabinet(plat::Builder& b, const CabinetLayout& layout, const CabinetParts& parts);
plat::GameObject* BuildCabinetReel(plat::Builder& b, const CabinetParts& parts);
plat::GameObject* BuildCabinetSymbol(plat::Builder& b, const CabinetLayout& layout, const CabinetParts& parts);
void RegisterCabinetAnims(plat::AnimLibrary& lib, const CabinetLayout& layout);

// Registers the machine, reel and symbol templates and the clips. `build` makes the machine
// template (a function of the member that calls BuildCabinet with its layout and parts), and
// likewise `reel` and `symbol`.
void RegisterCabinetTemplates(plat::Registries& registries, const CabinetLayout& layout,
                              plat::GameObject* (*build)(plat::Builder&), plat::GameObject* (*reel)(plat::Builder&),
                              plat::GameObject* (*symbol)(plat::Builder&));

// A member's own classes of the family's parts, in CabinetParts order.
template <class SlotT, class ReelMachineT, class InformationT, class LineEffectT, class ReelT, class SymbolT>
struct Kinds {
  static constexpr CabinetParts kParts{
      &AddAs<SlotT, CabinetSlot>,
      &AddAs<ReelMachineT, CabinetReelMachine>,
      &AddAs<InformationT, CabinetUIInformation>,
      &AddAs<LineEffectT, CabinetReelLineEffect>,
      &AddAs<ReelT, CabinetReel>,
      &AddAs<SymbolT, CabinetSymbol>,
  };
};

// What a member adds to the family's machine template: nothing, for most.
inline void NothingToAdd(plat::Builder&, plat::GameObject*) {}

// RegisterCabinetTemplates for a member made of `MachineKinds` (a Kinds) with the layout
// `TheLayout` returns (the same object on every call): the machine template is the family's
// cabinet, to which `AddToMachine` adds what the member has beyond it.
template <class MachineKinds, const CabinetLayout& (*TheLayout)(),
          void (*AddToMachine)(plat::Builder&, plat::GameObject*) = &NothingToAdd>
void RegisterCabinet(plat::Registries& registries) {
  RegisterCabinetTemplates(
      registries, TheLayout(),
      [](plat::Builder& b) {
        plat::GameObject* root = BuildCabinet(b, TheLayout(), MachineKinds::kParts);
        AddToMachine(b, root);
        return root;
      },
      [](plat::Builder& b) { return BuildCabinetReel(b, MachineKinds::kParts); },
      [](plat::Builder& b) { return BuildCabinetSymbol(b, TheLayout(), MachineKinds::kParts); });
}

}  // namespace cabinet
