#pragma once
// Machine S022: five reels of three rows paying all 243 ways in thousandths of the total bet, the
// window drawn from five long strips reshuffled before every spin, every win shown by the banner;
// three or more free or bonus symbols start the hold-and-respin game on a second reel machine of
// fifteen one-cell reels, which ends in a total or, with a full grid, in a pick of three buttons.
// The controller, reels, symbols and views are the video family's with S022's values.
#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "S022Draws.h"
#include "VideoReel.h"
#include "VideoReelMachine.h"
#include "VideoSlot.h"
#include "VideoViews.h"
#include "plat/object.h"
#include "plat/routine.h"
#include "plat/ui.h"

namespace plat {
struct Registries;
}  // namespace plat

namespace s022 {
// The maths entry for the return report.
void RegisterMaths();
// The pick panel's or the total overlay's button a player presses now (empty: nothing waits).
std::string AnswerPath(const Slot& machine);
}  // namespace s022

class S022FreeReelMachine;

class S022 : public VideoSlot {
 public:
  plat::Ref<S022FreeReelMachine> freeReelMachine;
  // The clock's ticks when the controller was made, and the calls of customRandom so far.
  int64_t startseed = 0;
  int64_t call_count = 0;

  // The set-up simulator's switch: the spins it plays as the machine opens (kSetUpSimulatorSpins,
  // as the game ships); 0 leaves it out. The maths report's presented run and the tests that enter
  // S022 for another reason set 0 (machine_play::PlayerOptions::setUpSimulators): its blocks then
  // start from the strip table's order.
  static int setUpSimulatorSpins;
  // The simulator's spins a frame: some 7 ms of work on one core of a desktop (22 us a spin), well
  // within a frame, so that the frames go on being drawn while it runs. A fixed count, so that a
  // headless run stays the same frame for frame.
  static constexpr int kSimulatorSpinsPerFrame = 300;
  // Spins the simulator has still to play (0 once it has ended or when it is off).
  int simulatorSpinsLeft = 0;

  S022();
  // The family's set-up, then the simulator, a few hundred spins a frame; the intro moves once it
  // has ended.
  void Init() override;
  // A number from 0 to 33 from the clock: |((ticks now + call_count - startseed) x 82537 + 3276895)
  // mod 34|, after counting the call. The arithmetic wraps as 64-bit two's complement, so a clock
  // far from startseed cannot overflow it. Nothing in the game calls it.
  int customRandom();
  // The hold machine takes the press and the response while the hold game runs.
  VideoReelMachine* SpinMachine() const override;

 private:
  plat::Routine SetUpSimulator();
};

class S022ReelMachine : public VideoStateMachine<S022ReelMachine> {
 public:
  enum class States { None = 0, Start = 1, Result = 2, LevelUP = 3, Win = 4, FreeStart = 5, FreeWin = 6, ReActive = 7 };
  plat::Ref<S022FreeReelMachine> freeReelMachine;
  // Each reel's blank_count (the cells at the end of its strip no draw reaches), given to the
  // reels as they are made.
  std::array<int, s022::kReels> blankCounts = s022::kBlankCounts;
  // This spin's draw.
  s022::BaseResult base;

  S022ReelMachine();
  std::optional<PayTableRules> PayRules() const override;
  void CreateReelAndSymbol() override;
  // The hold game is over: back to the base game (auto play goes on 0.5 s later).
  void ReActivate();
  // With the set-up simulator on, the intro waits for it, the window's cells hidden meanwhile.
  void Intro() override;
  void StartIntro();
  // The set-up simulator's spins on the live strips and the result stream, on a scratch window.
  void SimulateSpins(int spins);

 protected:
  // The ways as the lines, and the hold machine's set-up.
  void SetUpLines() override;
  // The strips are shuffled by the draw itself; the filler stays as it was made.
  void SpinStrips() override {}
  std::vector<int> StripSymbols(bool free) const override;
  // The family's draw over S022's: the strips shuffled and the window drawn, a hold-game trigger
  // (which pays nothing) or the ways' pay in thousandths of the total bet.
  void DrawBase(plat::RandomSource& results) override;
  // The test panel's win: symbol 0 everywhere, paying one total bet more than the tier's threshold.
  void ForceWin(int threshold) override;
  // The test panel's hold game on the drawn window.
  void ForceFree() override;
  uint64_t WinOf(int divided) const override;

 private:
  void StepFreeStart();
  void StepReActive();
  std::vector<Symbol*> WindowCells() const;
  bool introWaits_ = false;
  IntGrid scratchWindow_;
  ReelSetInfo scratchInfo_;
  // The family's record of the spin takes this machine's draw.
  void TakeBase();

 public:
  // The machine's own states' steps (the others are the family's); FreeWin is reached only from a
  // big-win overlay, which this machine never opens.
  static constexpr video::OwnStep<S022ReelMachine, States> kOwnSteps[] = {
      {States::FreeStart, &S022ReelMachine::StepFreeStart},
      {States::FreeWin, nullptr},
      {States::ReActive, &S022ReelMachine::StepReActive},
  };
};

// Passing cells wrap at the filler length less blank_count; the reel lands on the result window.
class S022Reel : public VideoReel {};

// A repeated request changes nothing unless it is Spin.
class S022Symbol : public VideoSymbol {
 public:
  S022Symbol() { repeatBaseIgnored = true; }
};

class S022ReelLineEffect : public VideoReelLineEffect {};
class S022UIInformation : public VideoUIInformation {};
// The hold game's total: shown until its skip is pressed.
class S022UIWin : public VideoUIWin {
 public:
  S022UIWin() {
    wireSkip = false;
    closeOnlyBySkip = true;
  }
};
// The first page's rows give each pay in chips per way at the total bet staked now ("SHELL   5 = 500
// 4 = 160   3 = 55" at 1,000), as a spin pays it, and follow the bet while the pages are open.
class S022PayTable : public VideoPayTable {
 public:
  // One row: the symbol's name and what each run length pays per way at `totalBet`, longest run
  // first; empty when the symbol pays nothing.
  static std::string PayRow(const std::string& name, int symbol, uint64_t totalBet);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void ShowPays();
  uint64_t shownTotalBet_ = 0;
};

// The hold-and-respin game: fifteen one-cell reels laid five by three, the grid of coin values,
// the pick panel, and the total at the end.
class S022FreeReelMachine : public VideoStateMachine<S022FreeReelMachine> {
 public:
  enum class States { None = 0, Start = 1, Result = 2, LevelUP = 3, Win = 4, FreeStart = 5, FreeWin = 6 };

  plat::Ref<S022ReelMachine> reelMacine;
  plat::Ref<plat::GameObject> select_obj;
  // The spins left, beside the grid under its label "SPINS LEFT".
  plat::Ref<plat::Text> spins_text;
  std::vector<plat::Ref<plat::Button>> arr_bonus_btn;
  std::vector<plat::Ref<plat::Text>> arr_bonus_text;
  plat::Color pickedColour = plat::Color::white();
  plat::Color otherColour{0.55f, 0.55f, 0.55f, 1};
  int plus_free_count = 0;
  std::array<int, 3> bonus_select_index{0, 1, 2};
  uint64_t bonus_dividend = 0;
  uint64_t bonus_multi = 1;
  // The game: its grid (held coins), spins left and the pick drawn at its start.
  s022::HoldGame game;
  s022::Pick pick;

  S022FreeReelMachine();
  void Init(Slot* owner, int index, int payLines) override;
  void SetStartPosition() override;
  void CreateReelAndSymbol() override;
  plat::Vec2 GetSymbolPosition(int col, int row) const override;
  void RandomReelSymbols(int mode) override;
  void Spin() override;
  void StartSpin() override;
  void OnSpinResponseSuccess() override;
  const IntGrid& StopGrid() const override { return serverReelStrips; }
  bool ScatterSoundOn(int) const override { return false; }
  void SetForcedStopReels() override {}
  bool CheckReelSpinDelay(int) override { return false; }
  void CheckReelLineEffect(int) override {}
  void ShowAllWinLineAndSymbol() override {}
  void Intro() override {}

  // A new game: an empty grid, no reel held, the pick drawn and the panel hidden.
  void StartGame();
  void SetBonusSelectIndex();
  void OnClickBonusGameButton(int index);
  std::string GetBonusDividend(int index) const;
  bool CheckAllHold() const;
  // The reel that spins first and the one that lands last this spin (-1: none spins).
  int FirstSpinningReel() const;
  int LastSpinningReel() const;
  // The pick panel waits for a tap.
  bool PickWaiting() const;
  // The counter's text for n spins left (none below 0).
  static std::string SpinsLeftText(int spinsLeft);

 private:
  void StepResult();
  void StepFreeWin();
  void EndGame(uint64_t total);
  void OnTotalClosed();
  // The counter shows the spins left and the bar's win what the coins held are worth so far; the
  // spin pressed is counted off at once, its coins add theirs when they land.
  void ShowProgress();

 public:
  // Every state's step is the machine's own (Start the family's start of the reels): the family's
  // result, win and free-game steps never run here.
  static constexpr bool kFamilySteps = false;
  static constexpr video::OwnStep<S022FreeReelMachine, States> kOwnSteps[] = {
      {States::Start, &S022FreeReelMachine::StepStart},
      {States::Result, &S022FreeReelMachine::StepResult},
      {States::FreeWin, &S022FreeReelMachine::StepFreeWin},
  };
};

// One cell of the hold grid: it starts at once and stays still while held; it hands the stop to
// the next reel still spinning.
class S022FreeReel : public VideoReel {
 public:
  bool hold = false;

  S022FreeReel() {
    startStep = 0;
    keepX = false;
  }
  void StartSpin() override;
  plat::Routine Spin() override;
  void HandOverStop() override;
  void Landed() override;

 private:
  S022FreeReelMachine* Hold() const;
};

// Registers "Prefab/022" with its reel, symbol and hold templates, its clips and its maths entry.
void RegisterS022(plat::Registries& registries);
