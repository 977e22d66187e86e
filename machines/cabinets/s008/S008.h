#pragma once
// Machine 008: a cabinet of five normal symbols, the wild (20) and the top symbol 23. Its result
// comes from a 30-row table over 10,000 in which a wild doubles the pay of the combination it
// completes and 23 fills the whole grid for the top prize. It opens with an intro spin that lands
// three wilds and then seats the player by itself. Everything else is the cabinet family's.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CabinetDraw.h"
#include "CabinetReelMachine.h"
#include "CabinetSlot.h"
#include "CabinetTemplate.h"
#include "CabinetViews.h"
#include "S008Number.h"

namespace plat {
struct Registries;
}

namespace s008 {
inline constexpr int kTop = 23;
inline const std::vector<uint64_t> kBets{
    1'000,   3'000,   5'000,   10'000,  15'000,  20'000,    25'000,    35'000,    50'000,    75'000,     100'000,
    125'000, 150'000, 250'000, 500'000, 750'000, 1'000'000, 2'500'000, 5'000'000, 7'500'000, 10'000'000, 15'000'000};

// One row of the table as the fill writes it: the line symbols by reel (or by order position where
// `ordered`), `anchors` of them followed by non-matching reels when above 0, the whole grid of the
// symbol for the top row.
struct Row {
  int weight;
  int multiplier;
  std::array<int, 3> line;
  bool ordered;
  int anchors;  // 0: the whole line as listed
  bool wholeGrid;
};
extern const std::array<Row, 30> kRows;

// The outcome table over 10,000 with S008's fill; the teaser set {20, 4} (and 23, see the reel
// machine).
cabinet::OutcomeTable Table();
// S008's fill: the row's line symbols (through a fresh reel order where the row has one), the
// anchors with every reel drawing its 0-9, 23 over the whole grid for the top row; the family's
// losing fill for a loss.
void Fill(const cabinet::OutcomeTable& table, const cabinet::OutcomeRow* row, cabinet::Outcome& outcome,
          plat::RandomSource& source);
// The template values of "Prefab/008".
cabinet::CabinetLayout Layout();
}  // namespace s008

class S008 : public CabinetSlot {
 public:
  static constexpr int kTestSpinDraws = 1'000'000;

  S008();
  // Developer routine, reached by no control: `draws` draws of the outcome table from the game's
  // shared random source (never the result stream), counted per row. It keeps, shows and logs
  // nothing.
  static std::vector<int> testSpin(int draws = kTestSpinDraws);
  // Nothing to press before the cabinet has seated itself; then the family's.
  std::string AnswerPath() const override;
};

class S008ReelMachine : public CabinetReelMachine {
 public:
  S008ReelMachine();
  // S008 has no pay table.
  int PayTableNumber() const override { return -1; }

 protected:
  // 23 on reel 0 or reel 1, or both in {20, 4}.
  std::vector<teaser::Rule> TeaserRules() const override;
};

class S008Reel : public CabinetReel {};
class S008ReelLineEffect : public CabinetReelLineEffect {};
class S008Symbol : public CabinetSymbol {};
class S008UIInformation : public CabinetUIInformation {};

// Registers "Prefab/008" with its reel and symbol templates, its clips and its maths entry.
void RegisterS008(plat::Registries& registries);
