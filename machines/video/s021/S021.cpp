/*
 * Turns the video family's shared machine into one particular game by supplying values and types.
 * Layout and Draw hold the values, BuildMachine builds the object tree from the layout, and
 * RegisterS021 hands the templates, the builder and the maths entry to their registries. The
 * constructors fill in the controller's bets and buttons and the reel machine's settings.
 */
#include "S021.h"

#include <string>

#include "engine/machine/MachineMaths.h"
#include "VideoTemplate.h"
#include "plat/template.h"

namespace s021 {

// The template's values.
video::VideoLayout Layout() {
  video::VideoLayout l = video::MemberLayout(kNumber);
  // The family's five reels of three rows, at its sizes and speeds.
  l.payLines = kLines;
  // In the order of infoButtons in the S021 constructor, so the two lists change together; the
  // blank entry falls to UserInfo.
  l.infoLabels = {"", "INFO", "LOBBY", "SHOP", "MAX BET", "BET UP", "BET DOWN", "CHEAT"};
  l.symbolLabels = {"9", "10", "J", "Q", "K", "A", "HELMET", "SHIELD", "HARP", "CROWN", "WILD", "SCATTER"};
  // The notes repeat kLines and the reels set in Draw as plain text, so a change there needs one
  // here.
  l.payTableNotes = {
      "WILD stands for every symbol but SCATTER. In free games it lands on reels 2 to 5 and stays "
      "where it landed until the free games end.",
      "Three SCATTERS, on reels 1, 3 and 5, open the choice: TEN FREE GAMES with sticky wilds, or PICK A "
      "BOX, where boxes are opened until an empty one. 25 lines pay from the left reel."};
  l.counterClips = {"freespin_count_appear_zeus", "freespin_off_zeus", "freespin_count_change"};
  return l;
}

namespace {

const video::VideoLayout& TheLayout() {
  static const video::VideoLayout layout = Layout();
  return layout;
}

plat::GameObject* BuildMachine(plat::Builder& b) {
  const video::VideoParts parts =
      video::PartsOf<S021, S021ReelMachine, S021UIInformation, S021UIWin, S021PayTable, S021WildlMachine, S021Animator,
                     S021ReelLineEffect, S021BonusGame, S021BonusButton>();
  plat::GameObject* root = video::BuildVideoMachine(b, TheLayout(), parts);
  if (auto* win = root->GetComponentInChildren<S021UIWin>(true))
    win->reelMachine = root->GetComponentInChildren<S021ReelMachine>(true);
  return root;
}

}  // namespace

video::DrawSettings Draw() {
  // Entries run from the left reel: true at 0, 2 and 4 lets scatters fall on reels 1, 3 and 5.
  return {.scatterReels = {true, false, true, false, true},
          .wildReels = {false, true, true, true, true},
          .etcSymbols = {7, 8, 9}};
}

video::MachineSettings Settings() { return {.machineNumber = kSlotIndex, .draw = Draw()}; }

}  // namespace s021

// ---- controller ----

S021::S021() {
  bets = s021::kBets;
  infoButtons = {InfoButton::UserInfo, InfoButton::Info,  InfoButton::Lobby,   InfoButton::Shop,
                 InfoButton::MaxBet,   InfoButton::BetUp, InfoButton::BetDown, InfoButton::Cheat};
}

void S021::testSpin() {
  for (int pass = 0; pass < kTestSpinPasses; ++pass) {
  }
}

// ---- reel machine ----

S021ReelMachine::S021ReelMachine() { settings = s021::Settings(); }

void RegisterS021(plat::Registries& registries) {
  video::RegisterMemberTemplates<S021Reel, S021Symbol, S021WildSymbol, &s021::TheLayout>(registries);
  registries.templates.add(s021::TheLayout().path, &s021::BuildMachine);
  // RegisterMaths reads the largest bet through max_element, so the list must not be empty.
  s021::RegisterMaths(s021::kNumber, s021::TheLayout().name, s021::kBets);
}
