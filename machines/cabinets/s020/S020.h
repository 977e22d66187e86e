#pragma once
// Machine 020: the reference cabinet's symbols and outcome table with its own bets, two pages
// (0 and 1) for swipes, a Join sequence of lights without the ticket, and wins shown through the
// slot screen's win banner and big-win overlay.
#include <cstdint>
#include <vector>

#include "CabinetReelMachine.h"
#include "CabinetSlot.h"
#include "CabinetViews.h"
#include "S006.h"
#include "S020Number.h"

namespace plat {
struct Registries;
}

namespace s020 {
inline const std::vector<uint64_t> kBets{2'000,      10'000,     20'000,    30'000,    40'000,    50'000,
                                         70'000,     100'000,    150'000,   200'000,   250'000,   300'000,
                                         500'000,    1'000'000,  1'500'000, 2'000'000, 5'000'000, 10'000'000,
                                         15'000'000, 20'000'000, 30'000'000};
inline constexpr float kJoinLights = 1.5f;
inline constexpr float kJoinSeat = 1.1f;
inline constexpr int kBannerLength = 30;
}  // namespace s020

class S020 : public CabinetSlot {
 public:
  // The developer loop's hit total (S006's table has 1904 hits in 10,000).
  static constexpr int kTestSpinHits = 2155;

  S020();
  // Developer loop, reached by no control: S006's loop counted against kTestSpinHits.
  int testSpin();

 protected:
  // The lights at the press; 1.5 s later the profile and the meter's count-up; 1.1 s later seated.
  void JoinSteps() override;
};

class S020ReelMachine : public CabinetReelMachine {
 public:
  static constexpr int symbol0 = S006ReelMachine::symbol0;
  static constexpr int symbol1 = S006ReelMachine::symbol1;
  static constexpr int symbol2 = S006ReelMachine::symbol2;
  static constexpr int symbol3 = S006ReelMachine::symbol3;
  static constexpr int symbol4 = S006ReelMachine::symbol4;
  static constexpr int symbol5 = S006ReelMachine::symbol5;
  static constexpr int symbol6 = S006ReelMachine::symbol6;
  static constexpr int symbol7 = S006ReelMachine::symbol7;
  static constexpr int symbol8 = S006ReelMachine::symbol8;
  S020ReelMachine();

 protected:
  // The banner opens with the win and the meter counts with "se_credit".
  void ShowSmallWin(WinType type) override;
  // The big-win overlay; the meter stays until it is collected.
  void ShowBigWin(WinType type) override;
};

class S020Reel : public CabinetReel {};
class S020ReelLineEffect : public CabinetReelLineEffect {};
class S020Symbol : public CabinetSymbol {};
class S020UIInformation : public CabinetUIInformation {};

// Registers "Prefab/020" with its reel and symbol templates, its clips and its maths entry.
void RegisterS020(plat::Registries& registries);
