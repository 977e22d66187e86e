#pragma once
// Machine 007: a cabinet of five normal symbols with a bonus. Three bonus symbols (22) on the line
// pay nothing on the reels and arm the bonus wheel (S007WheelMachine.h); the next press turns the
// wheel instead of the reels and stakes nothing. Everything else is the cabinet family's.
#include <cstdint>
#include <vector>

#include "CabinetDraw.h"
#include "CabinetMaths.h"
#include "CabinetReelMachine.h"
#include "CabinetSlot.h"
#include "CabinetTemplate.h"
#include "CabinetViews.h"
#include "S007Number.h"

namespace plat {
struct Registries;
}

class S007WheelMachine;

namespace s007 {
inline constexpr int kBonus = 22;
inline const std::vector<uint64_t> kBets{1'000,     2'000,     3'000,     5'000,      10'000,    15'000,
                                         20'000,    25'000,    35'000,    50'000,     75'000,    100'000,
                                         125'000,   150'000,   250'000,   500'000,    750'000,   1'000'000,
                                         2'500'000, 5'000'000, 7'500'000, 10'000'000, 15'000'000};
// The outcome table over 10,000 with S007's fills; the teaser pairs 22 22 and 4 4.
cabinet::OutcomeTable Table();
// S007's fills: three alike with nothing drawn, the mixed line of 1 to 3, the anchors (every reel
// draws its 0-9) and the losing fill.
void Fill(const cabinet::OutcomeTable& table, const cabinet::OutcomeRow* row, cabinet::Outcome& outcome,
          plat::RandomSource& source);
// The maths entry's spin: the reel draw and, on a bonus draw, the wheel's prize draw at once.
SpinOutcome PlaySpin(const cabinet::OutcomeTable& table, uint64_t bet, plat::RandomSource& results,
                     const cabinet::Forced& forced);
}  // namespace s007

class S007 : public CabinetSlot {
 public:
  plat::Ref<S007WheelMachine> wheelMachine;

  static constexpr int kTestSpinDraws = 1'000'000;

  S007();
  void Init() override;
  // Developer routine, reached by no control: `draws` draws of the outcome table from the game's
  // shared random source (never the result stream), each bonus draw followed by a draw of the
  // wheel's prize; returns what they would pay at the bet in play. It keeps, shows and logs
  // nothing.
  static uint64_t testSpin(int draws = kTestSpinDraws);
  // Every light strip and the classic light at the super-win lights (a handler for the template;
  // this one binds none).
  void IntroNeonEffect();
  // Before Join the ticket; while the wheel waits its spin button, and the result popup's skip.
  std::string AnswerPath() const override;

 protected:
  // The family's Join, with every light off as the ticket goes in.
  void JoinSteps() override;
  void StartFeatureSpin() override;
  void FeatureSpinResponse() override;
};

class S007ReelMachine : public CabinetReelMachine {
 public:
  static constexpr int symbol0 = 1;
  static constexpr int symbol1 = 15;
  static constexpr int symbol2 = 35;
  static constexpr int symbol3 = 50;
  static constexpr int symbol4 = 120;
  static constexpr int symbol5 = 120;
  static constexpr int symbol6 = 350;
  static constexpr int symbol7 = 600;
  static constexpr int symbol8 = 200;

  plat::Ref<S007WheelMachine> wheelMachine;

  S007ReelMachine();

 protected:
  // The bonus test writes the bonus line (the family's win test, armed, comes first and replaces
  // a drawn bonus).
  void ApplyFeatureTest(CabinetSlot& owner) override;
  // A bonus draw: the three 22 shown, the special lights, and the wheel opened.
  bool ShowFeatureResult() override;
  // Both 22 or both 4: a 22 beside a 4 does not tease.
  std::vector<teaser::Rule> TeaserRules() const override;
  // A bonus draw counts as a bonus game, not as a spin.
  void RecordStatistics(WinType type) override;
};

class S007Reel : public CabinetReel {};
class S007ReelLineEffect : public CabinetReelLineEffect {};
class S007Symbol : public CabinetSymbol {};
class S007UIInformation : public CabinetUIInformation {};

// Registers "Prefab/007" with its reel and symbol templates, its clips and its maths entry.
void RegisterS007(plat::Registries& registries);
