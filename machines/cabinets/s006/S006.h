#pragma once
// Machine 006, the reference cabinet: five normal symbols and the wild on one line of three
// reels, its result drawn from an outcome table over 10,000. Everything but its values is the
// cabinet family's.
#include <cstdint>
#include <vector>

#include "CabinetDraw.h"
#include "CabinetReelMachine.h"
#include "CabinetSlot.h"
#include "CabinetTemplate.h"
#include "CabinetViews.h"
#include "S006Number.h"

namespace plat {
struct Registries;
}

namespace s006 {
inline const std::vector<uint64_t> kBets{
    1'000,   3'000,   5'000,   10'000,  15'000,  20'000,    25'000,    35'000,    50'000,    75'000,     100'000,
    125'000, 150'000, 250'000, 500'000, 750'000, 1'000'000, 2'500'000, 5'000'000, 7'500'000, 10'000'000, 15'000'000};
// The outcome table (also machine 020's): weights, multipliers and fills, the teaser set {20, 4}.
cabinet::OutcomeTable Table();
// The template values of a cabinet with S006's symbols, named after machine `number`.
cabinet::CabinetLayout Layout(int number, const char* title);
}  // namespace s006

class S006 : public CabinetSlot {
 public:
  static constexpr int kTestSpinDraws = 1'000'000;
  static constexpr int kTestSpinHits = 1904;

  S006();
  // Developer loop, reached by no control: the hits of a million draws over 10,000 against the
  // table's hit total. It keeps nothing (see CountHitDraws).
  int testSpin();
};

class S006ReelMachine : public CabinetReelMachine {
 public:
  static constexpr int symbol0 = 1;
  static constexpr int symbol1 = 3;
  static constexpr int symbol2 = 40;
  static constexpr int symbol3 = 60;
  static constexpr int symbol4 = 100;
  static constexpr int symbol5 = 100;
  static constexpr int symbol6 = 450;
  static constexpr int symbol7 = 450;
  static constexpr int symbol8 = 700;
  S006ReelMachine();
};

class S006Reel : public CabinetReel {};
class S006ReelLineEffect : public CabinetReelLineEffect {};
class S006Symbol : public CabinetSymbol {};
class S006UIInformation : public CabinetUIInformation {};

// Registers "Prefab/006" with its reel and symbol templates, its clips and its maths entry.
void RegisterS006(plat::Registries& registries);
