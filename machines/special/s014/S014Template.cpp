/*
 * Builds machine 014's object trees and its symbol animator, and registers them. The shared
 * thirty_line builders do the construction, and the layout row made here supplies the number,
 * colours and labels for the symbol, the machine and the maths entry. Picture and animator are
 * linked by the controller name: BuildSymbol attaches it, RegisterAnimator defines it, and
 * S014Symbol::ChangeState sets the flags its transitions test.
 */
#include "S000Maths.h"
#include "S000Template.h"
#include "S014.h"
#include "plat/anim.h"
#include "plat/ui_builder.h"

namespace {

constexpr const char* kController = "S014Symbol";

ThirtyLineLayout MakeLayout() {
  ThirtyLineLayout row;
  row.number = s014::kNumber;
  row.frame = {0.22f, 0.08f, 0.20f};
  row.symbolColours[0] = {0.95f, 0.45f, 0.30f};
  row.symbolColours[1] = {0.35f, 0.80f, 0.55f};
  row.symbolLabels[0] = "PEARL";
  row.symbolLabels[1] = "SHELL";
  return row;
}

const ThirtyLineLayout kS014Layout = MakeLayout();

plat::GameObject* BuildSymbol(plat::Builder& b) {
  return thirty_line::BuildSymbol<S014Symbol>(
      b, kS014Layout, [&b](plat::GameObject* picture, int) { plat::ui::animator(b, picture, kController); });
}

plat::GameObject* BuildS014(plat::Builder& b) {
  plat::GameObject* root = thirty_line::BuildMachine<S014, S014ReelMachine, S014UIInformation>(b, kS014Layout);
  // The first spin button reports pointer down and up as well as its click.
  if (S014* machine = root->GetComponent<S014>(); machine && machine->uiButton)
    if (plat::Button* spin = machine->uiButton->arrSpinButton[UIButton::kSpin].get())
      b.add<plat::EventTrigger>(&spin->gameObject());
  return root;
}

void RegisterAnimator(plat::AnimLibrary& lib) {
  const std::string owner = kController;
  // Base writes scale 1 and alpha 1 although nothing moves, which brings a picture back to full
  // opacity after Off has faded it to 0.35.
  lib.clip(owner + "/Base", 0.1f).scale("", {{0, 1}, {0.1f, 1}}).alpha("", {{0, 1}, {0.1f, 1}});
  lib.clip(owner + "/Win", 0.6f)
      .loop()
      .scale("", {{0, 1}, {0.3f, 1.12f}, {0.6f, 1}}, plat::AnimCurve::Interp::Smooth)
      .alpha("", {{0, 1}, {0.6f, 1}});
  lib.clip(owner + "/Off", 0.2f).scale("", {{0, 1}, {0.2f, 1}}).alpha("", {{0, 1}, {0.2f, 0.35f}});
  // The two flags choose the state: IsOff alone leads to Off, IsWin alone to Win and neither to
  // Base. The edges out of Off need IsOff cleared, so a dimmed picture cannot win while that flag
  // is still set.
  lib.controller(owner)
      .boolean("IsWin")
      .boolean("IsOff")
      .state("Base", owner + "/Base")
      .state("Win", owner + "/Win")
      .state("Off", owner + "/Off")
      .from("Base", "Win", plat::If("IsWin"))
      .from("Base", "Off", plat::If("IsOff"))
      .from("Win", "Off", plat::If("IsOff"))
      .from("Win", "Base", plat::IfNot("IsWin"), plat::IfNot("IsOff"))
      .from("Off", "Win", plat::If("IsWin"), plat::IfNot("IsOff"))
      .from("Off", "Base", plat::IfNot("IsOff"), plat::IfNot("IsWin"))
      .defaultState("Base");
}

}  // namespace

void RegisterS014(plat::Registries& registries) {
  RegisterAnimator(registries.anims);
  registries.templates.add(thirty_line::ReelPath(s014::kNumber), &thirty_line::BuildReel<S014Reel>);
  registries.templates.add(thirty_line::SymbolPath(s014::kNumber), &BuildSymbol);
  registries.templates.add(thirty_line::MachinePath(s014::kNumber), &BuildS014);
  RegisterThirtyLineMaths(s014::kNumber, std::string(s014::kName) + " thirty lines", kS014Layout);
}
