#pragma once
// A machine for tests: a controller derived from Slot over a 5x3 reel machine whose reels spin and
// stop through the base reel motion (accelerate, wait for the result, stop left to right with
// bounce and snap); the stop button forces the stop. Each spin takes the stake, lands on the
// scripted window and pays the scripted win when a test set them, otherwise on the window its maths
// draws from the result stream (TestMachineMaths.h), and books both into the spin ledger; the win
// is paid once the last reel stands: a small
// win counts up on the slot screen, a big one shows the big-win overlay; a level-up shows the
// level-up overlay, whose collect credits the bonus. Registered only by tests and benches, as
// "Prefab/900".
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/machine/ReelMachine.h"
#include "engine/machine/Slot.h"
#include "core/SlotTypes.h"
#include "engine/ui/UIInformation.h"
#include "engine/paytable/WinLine.h"

namespace plat {
struct Registries;
}

namespace test_machine {
inline constexpr int kNumber = 900;
inline constexpr std::string_view kPath = "Prefab/900";
inline constexpr std::string_view kReelPath = "Prefab/TestMachineReel";
inline constexpr std::string_view kSymbolPath = "Prefab/TestMachineSymbol";
// Bets per line; the machine plays 9 lines on one reel set.
inline const std::vector<uint64_t> kBets{100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000};
inline constexpr int kLines = 9;

// Registers the machine template, its reel and symbol templates and its maths entry.
void RegisterTestMachine(plat::Registries& registries);
}  // namespace test_machine

class TestReelMachine : public ReelMachine {
 public:
  enum class States { None, Start, Result };

  // Resets the spin's flags and starts every reel.
  void Spin() override;
  // After a forced stop every reel is placed on the result once more, without animation.
  void SetForcedStopReels() override;
  // Moves to the result step and hands the result to the controller.
  void OnAllReelsStopped() override;
  // The tests build the scaled pay-line pool directly.
  using ReelMachine::CreateScaledPayLinesPool;
};

class TestMachine : public Slot {
 public:
  plat::Ref<TestReelMachine> reelMachine;

  // The next spin's result: the window (row by row from the top; empty: all symbol 0) and the win.
  // Left empty (and the win 0), the spin draws its own result.
  std::vector<int> nextWindow;
  uint64_t nextWin = 0;
  // The lines the next win is shown on (the pay is nextWin whatever they say).
  std::vector<WinLine> nextWinLines;
  // Spins that reached their result step.
  int spinCount = 0;
  // The information bar, when "Prefab/InformationBar" was registered with the machine.
  plat::Ref<UIInformation> information;

  void Init() override;
  void ChangeBetting(int index) override;
  void OnClickSpinButton() override;
  void OnSpinResponseSuccess() override;
  void OnClickLobbyButton() override;
  // Forces the stop of the spinning reels (once the result is in place).
  void OnClickStopButton() override;
  void OnClickCashOutButton() override;

  // Called by the reel machine once its reels have stopped.
  void ShowResult();

 protected:
  void Start() override;

 private:
  void EndWin();
  void EndLevelUp();
  void WireButtons();
};
