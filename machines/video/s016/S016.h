#pragma once
// Machine S016: five reels of three rows stopping on a base and a free strip table; three
// free-game symbols give ten free games in which reels 2 to 4 may turn wholly wild under an
// overlay, three bonus symbols on reels 1, 3 and 5 the box bonus. Its values, its draws and its
// strips are its own; the rest is the family's.
#include <string>
#include <string_view>
#include <vector>

#include "BoxBonus.h"
#include "S016Draws.h"
#include "VideoReel.h"
#include "VideoReelMachine.h"
#include "VideoSlot.h"
#include "VideoViews.h"
#include "plat/template.h"

namespace plat {
struct Registries;
}

namespace s016 {
// Registers the maths entry (the same draws the reel machine calls).
void RegisterMaths();
// "Prefab/016" with `boxes` boxes on its bonus screen (the game's holds one a prize).
plat::GameObject* BuildMachine(plat::Builder& b, int boxes);
}  // namespace s016

class S016 : public VideoSlot {
 public:
  // The door intro: "Reel_door_Init" this long after the machine opens, then the vibration and
  // readiness at kReadyAt.
  static constexpr float kDoorInitAt = 1.0f;
  static constexpr float kReadyAt = 3.0f;
  static constexpr int kTestSpinPasses = 100'000;
  S016();

  // Developer loop, reached by no control: `passes` base spins at the current bet on a scratch
  // window over copies of the live strips (the base ones reshuffled before each), ten free spins
  // per trigger and the box prizes per bonus, through the reel machine's own draws. It draws from
  // `random` (the shared source, never the result stream) and changes no strip, chip or record.
  video::SimulatedSpins testSpin(int passes = kTestSpinPasses,
                                 plat::RandomSource& random = plat::Random::Source()) const;
  // The cells of `slots` that hold `freeGamesSymbol`.
  static int CheckAllSpecialSymbol(const IntGrid& slots, int freeGamesSymbol);
  // The box prizes shuffled in place so that the first two opened pay (the box bonus's shuffle).
  static std::vector<double>& SetRandomIndex(std::vector<double>& arr, plat::RandomSource& random);

 protected:
  void OnReady() override;
};

class S016ReelMachine : public VideoStateMachine<S016ReelMachine> {
 public:
  enum class States {
    None = 0,
    Start = 1,
    DoorOpen = 2,
    Result = 3,
    LevelUP = 4,
    Win = 5,
    FreeStart = 6,
    FreeDoorAction = 7,
    FreeWin = 8,
    WinBonus = 9,
    WinBonusEnd = 10
  };
  // This spin's bonus trigger (set by the base draw).
  bool bonusWon = false;
  // The doors: door 0 over the reels in every spin, doors 1 and up over it in free games.
  std::vector<plat::Ref<plat::Animator>> doors;
  // The reels start this long after the doors close; the result follows this long after they open.
  static constexpr float kReelsAfterDoors = 0.5f;
  static constexpr float kResultAfterDoors = 0.45f;
  // Free games won: the music and the counter this long after the result, the free games' doors
  // kFreeDoorsAfter later, and the first free spin kFirstFreeSpinAfter after them.
  static constexpr float kFreeStartWait = 2.0f;
  static constexpr float kFreeDoorsAfter = 3.0f;
  static constexpr float kFirstFreeSpinAfter = 1.5f;

  S016ReelMachine();
  void Init(Slot* owner, int index, int payLines) override;
  // The reels stop on the drawn window in base and free games; the overlay covers the wild reels.
  const IntGrid& StopGrid() const override { return serverReelStrips; }
  void Intro() override {}
  // The doors open on the stopped reels.
  void OnAllReelsStopped() override;
  // The win display leaves the reels under the overlay as they are in free games.
  using VideoReelMachine::ShowWinSymbol;
  void ShowWinSymbol(const WinLine& winLine, Symbol::States state) override;
  void ShowAllWinLineAndSymbol() override;
  // Reel `reel` (from 0) stands under the wild overlay this free spin.
  bool UnderOverlay(int reel) const;
  // Plays `clip` on door `k`, or on every door from `first` on.
  void PlayDoor(size_t k, const std::string& clip) const;
  void PlayDoors(size_t first, const std::string& clip) const;

 protected:
  // Base spins reshuffle the base strips; free spins hide the overlay.
  void SpinStrips() override;
  void DrawBase(plat::RandomSource& results) override;
  void DrawFree(plat::RandomSource& results) override;
  std::vector<int> StripSymbols(bool free) const override;
  // The doors close (all of them in free games, the overlay hidden) and the reels start 0.5 s later.
  void StartReels() override;
  // After the free games' total panel: doors 1 and up leave.
  void OnFreeGamesPanelClosed() override { PlayDoors(1, "Reel_door_off"); }
  // Door 0 comes back as the box bonus's total panel shows.
  void BeforeBoxBonusPanel() override { PlayDoor(0, "Reel_door_on"); }

 private:
  void StepWinBonus();
  void StepDoorOpen();
  void StepFreeStart();
  void StepFreeDoorAction();

 public:
  // The machine's own states' steps (the others are the family's).
  static constexpr video::OwnStep<S016ReelMachine, States> kOwnSteps[] = {
      {States::DoorOpen, &S016ReelMachine::StepDoorOpen},
      {States::FreeStart, &S016ReelMachine::StepFreeStart},
      {States::FreeDoorAction, &S016ReelMachine::StepFreeDoorAction},
      {States::WinBonus, &S016ReelMachine::StepWinBonus},
  };
};

// A reel lands with "se_free{i}" when its result column holds a free-game symbol.
class S016Reel : public VideoReel {
 public:
  std::string LandingSound() const override;
};
// A reel cell with a box picture after the symbols' pictures, which the template may show.
class S016Symbol : public VideoSymbol {
 public:
  // The box picture's place among the cell's pictures, and the index a cell showing it holds.
  static constexpr int kBoxPicture = 13;

  void SetSymbol(int index, int stopIndexValue) override;
  // Stores the stop index and, unless the cell already shows the box, shows the box picture in
  // place of its symbol. No flow of the machine calls it.
  void SetBoxSymbol(int stopIndexValue);

 private:
  void ShowBox(bool on);
};
class S016ReelLineEffect : public VideoReelLineEffect {};
class S016UIInformation : public VideoUIInformation {};
class S016UIWin : public VideoUIWin {
 public:
  S016UIWin() { closeOnlyBySkip = true; }
};
class S016PayTable : public VideoPayTable {};
class S016WildSymbol : public VideoWildSymbol {};
// One overlay over each of reels 2 to 4.
class S016WildMachine : public VideoWildMachine {
 public:
  S016WildMachine() {
    reelOverlays = 3;
    firstReel = 1;
    scale = 1;
    wildSound.clear();
  }
};
class S016Animator : public VideoFreeCounter {
 public:
  S016Animator() {
    appearClip = "freespin_count_appear_lion";
    offClip = "freespin_off_lion";
  }
};

// Registers "Prefab/016" with its reel, symbol and wild templates and its maths entry.
void RegisterS016(plat::Registries& registries);
// The same with `machine` building "Prefab/016".
void RegisterS016(plat::Registries& registries, plat::BuildFn machine);
