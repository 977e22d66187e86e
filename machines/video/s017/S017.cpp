#include "S017.h"

#include <string>

#include "VideoTemplate.h"
#include "engine/machine/DeveloperLoop.h"
#include "plat/template.h"

namespace s017 {
namespace {

// S021's template with S017's name, pictures (its picture symbols the harbour's moon, lantern and
// ship's wheel), information bar, spin button clip and box classes.
video::VideoLayout Layout() {
  video::VideoLayout l = s021::Layout();
  video::NameAs(l, kNumber);
  l.symbolLabels = {"9", "10", "J", "Q", "K", "A", "MOON", "LANTERN", "WHEEL", "CROWN", "WILD", "SCATTER"};
  l.infoLabels = video::VideoLayout{}.infoLabels;  // the family's bar, where S021 has its own
  l.spinAutoClip = true;
  l.boxClasses = 3;
  return l;
}

// S021's reel machine values, with S017's plain base spins counted.
video::MachineSettings Settings() {
  video::MachineSettings s = s021::Settings();
  s.machineNumber = kSlotIndex;
  s.statistics.spins = true;
  return s;
}

const video::VideoLayout& TheLayout() {
  static const video::VideoLayout layout = Layout();
  return layout;
}

plat::GameObject* BuildMachine(plat::Builder& b) {
  const video::VideoParts parts =
      video::PartsOf<S017, S017ReelMachine, S017UIInformation, S017UIWin, S017PayTable, S017FreeWildlMachine,
                     S017Animator, S017ReelLineEffect, S017BonusGame, S017BonusButton>();
  plat::GameObject* root = video::BuildVideoMachine(b, TheLayout(), parts);
  if (auto* wilds = root->GetComponentInChildren<S017FreeWildlMachine>(true))
    wilds->reelMachine = root->GetComponentInChildren<S017ReelMachine>(true);
  return root;
}

}  // namespace
}  // namespace s017

// ---- controller ----

int S017::testSpin() const { return CountHitDraws(kTestSpinDraws, 10'000, kTestSpinHits); }

S017::S017() {
  bets = s017::kBets;
  autoWithClip = true;
  lobbyLoading = true;
}

// ---- reel machine ----

S017ReelMachine::S017ReelMachine() { settings = s017::Settings(); }

void RegisterS017(plat::Registries& registries) {
  video::RegisterMemberTemplates<S017Reel, S017Symbol, S017WildSymbol, &s017::TheLayout>(registries);
  registries.templates.add(s017::TheLayout().path, &s017::BuildMachine);
  s021::RegisterMaths(s017::kNumber, s017::TheLayout().name, s017::kBets);
}
