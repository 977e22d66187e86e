#pragma once
// Machine 009: a cabinet of four normal symbols and three gems (41, 42, 43). Its result comes from
// a 48-row table over 100,000 in which each gem on the line multiplies the pay of the symbols it
// joins. It opens with an intro spin that lands three 43 and then waits for Join. Everything else
// is the cabinet family's.
#include <array>
#include <cstdint>
#include <vector>

#include "CabinetDraw.h"
#include "CabinetReelMachine.h"
#include "CabinetSlot.h"
#include "CabinetTemplate.h"
#include "CabinetViews.h"
#include "S009Number.h"

namespace plat {
struct Registries;
}

namespace s009 {
inline constexpr int kGem1 = 41;
inline constexpr int kGem2 = 42;
inline constexpr int kGem3 = 43;
inline const std::vector<uint64_t> kBets{
    1'000,   3'000,   5'000,   10'000,  15'000,  20'000,    25'000,    35'000,    50'000,    75'000,     100'000,
    125'000, 150'000, 250'000, 500'000, 750'000, 1'000'000, 2'500'000, 5'000'000, 7'500'000, 10'000'000, 15'000'000};

// One row of the table: its three line entries in the order the fill places them.
struct Row {
  int weight;
  int multiplier;
  std::array<int, 3> line;
};
// The row whose first two entries are drawn 0 or 1 (the third is 2).
inline constexpr int kDrawnRow = 47;
extern const std::array<Row, 48> kRows;

// The outcome table over 100,000 with S009's fill; the teaser set {41, 42, 43, 3}.
cabinet::OutcomeTable Table();
// S009's fill: three alike on every reel; the other rows through a fresh reel order (row 47
// drawing its first two entries); its own losing fill.
void Fill(const cabinet::OutcomeTable& table, const cabinet::OutcomeRow* row, cabinet::Outcome& outcome,
          plat::RandomSource& source);
// The template values of "Prefab/009".
cabinet::CabinetLayout Layout();
}  // namespace s009

class S009 : public CabinetSlot {
 public:
  static constexpr int kTestSpinDraws = 1'000'000;

  S009();
  // Developer routine, reached by no control: `draws` draws of the outcome table from the game's
  // shared random source (never the result stream), counted per row. It keeps, shows and logs
  // nothing.
  static std::vector<int> testSpin(int draws = kTestSpinDraws);
};

class S009ReelMachine : public CabinetReelMachine {
 public:
  S009ReelMachine();
};

class S009Reel : public CabinetReel {
 public:
  S009Reel() { stopSound = false; }
};
class S009ReelLineEffect : public CabinetReelLineEffect {};
class S009Symbol : public CabinetSymbol {};
class S009UIInformation : public CabinetUIInformation {};

// Registers "Prefab/009" with its reel and symbol templates, its clips and its maths entry.
void RegisterS009(plat::Registries& registries);
