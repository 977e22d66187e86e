/*
 * Supplies the values that turn the shared cabinet code into machine 6: the weighted outcome
 * table, the labels and pay list, and the bets. RegisterS006 hands the family the layout and the
 * table function, and the machine's constructor fills its own table from that same function, so
 * both work from one set of weights.
 */
#include "S006.h"

#include "CabinetMaths.h"
#include "engine/machine/DeveloperLoop.h"
#include "plat/template.h"

namespace s006 {

cabinet::OutcomeTable Table() {
  using cabinet::Fill;
  using M = S006ReelMachine;
  // The rows take draws from 0 up in this order, each as many as its weight: 0 is the wild line, 1
  // to 3 the x500 row, 4 to 43 the x25 row, and 1904 and above lose. The weights' sum must stay
  // equal to kTestSpinHits.
  return cabinet::MakeTable(10000,
                            {
                                {M::symbol0, 1000, Fill::WildLine, 0},
                                {M::symbol1, 500, Fill::ThreeOf, 4},
                                {M::symbol2, 25, Fill::ThreeOf, 3},
                                {M::symbol3, 15, Fill::ThreeOf, 2},
                                {M::symbol4, 6, Fill::ThreeOf, 1},
                                {M::symbol5, 6, Fill::ThreeOf, 0},
                                {M::symbol6, 3, Fill::Mixed, 0},
                                {M::symbol7, 3, Fill::Anchors, 2},
                                {M::symbol8, 2, Fill::Anchors, 1},
                            },
                            6, {cabinet::kWild, 4});
}

cabinet::CabinetLayout Layout(int number, const char* title) {
  cabinet::CabinetLayout l = cabinet::MemberLayout(number, title);
  l.symbolLabels = {"CHERRY", "BAR", "2BAR", "3BAR", "SEVEN", "WILD"};
  // Typed apart from Table(), so a multiplier changed there must be changed here as well.
  l.payList = {"WILD WILD WILD  PAYS 1000", "7 7 7  PAYS 500",
               "3BAR 3BAR 3BAR  PAYS 25",   "2BAR 2BAR 2BAR  PAYS 15",
               "BAR BAR BAR  PAYS 6",       "CHERRY CHERRY CHERRY  PAYS 6",
               "ANY THREE BARS  PAYS 3",    "TWO CHERRIES  PAYS 3",
               "ONE CHERRY  PAYS 2",        "WILD STANDS FOR ALL IN THREE ALIKE"};
  return l;
}

}  // namespace s006

S006::S006() { config.bets = s006::kBets; }

int S006::testSpin() { return CountHitDraws(kTestSpinDraws, 10'000, kTestSpinHits); }

S006ReelMachine::S006ReelMachine() {
  machineNumber = s006::kNumber;
  table = s006::Table();
}

namespace {

using Kinds = cabinet::Kinds<S006, S006ReelMachine, S006UIInformation, S006ReelLineEffect, S006Reel, S006Symbol>;
const cabinet::CabinetLayout& TheLayout() {
  static const cabinet::CabinetLayout layout = s006::Layout(s006::kNumber, "SEAHORSE SPRINT");
  return layout;
}

}  // namespace

void RegisterS006(plat::Registries& registries) {
  cabinet::RegisterCabinet<Kinds, &TheLayout>(registries);
  cabinet::RegisterCabinetMaths(s006::kNumber, TheLayout().name, s006::kBets, &s006::Table);
}
