#pragma once
// Machine S002: five reels of three rows on 30 lines whose windows come from the probability
// generator. Three or more free and jackpot symbols with a free symbol among them start as many
// free games as they count (at most five) on three stacked machines under one big reel; five or
// more with jackpot symbols only the jackpot. Presses wait out a seven-second opening block. It
// plays with whatever bet table the slot record holds. The rest is the family's.
#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/reels/IntGrid.h"
#include "engine/machine/MachineMaths.h"
#include "engine/probability/ProbabilityManager.h"
#include "engine/reels/ReelSetInfo.h"
#include "core/SpinInfo.h"
#include "StackedDraws.h"
#include "StackedMaths.h"
#include "StackedReelMachine.h"
#include "StackedReelMachineBig.h"
#include "StackedSlot.h"
#include "StackedViews.h"
#include "S001Views.h"
#include "S002Number.h"

namespace plat {
class Camera;
class VideoPlayer;
struct Registries;
}  // namespace plat
class DoubleUpJoin;
class ScreenRotation;

namespace s002 {
inline constexpr int kPayTable = 0;  // the machine number its pay table, sounds and cheats go by
inline constexpr int kLines = 30;
inline constexpr int kMaxFreeGames = 5;
inline constexpr float kOpeningSeconds = 7;
// The first free spin's reels spin this much longer, under the door and the big reel's intro.
inline constexpr float kFirstFreeSpinExtra = 9.5f;
inline constexpr const char* kRainbowSound = "se_rainbow";
// The base view's clips: at set-up, and as the free games' intro fades it.
inline constexpr const char* kStartClip = "reelgame-start-sound-animation";
inline constexpr const char* kFadeClip = "UI-fadeout";
// The intro's steps: the fade, then the turn; the door opens this long after the free view shows.
inline constexpr float kFadeSeconds = 2;
inline constexpr float kTurnSeconds = 2;
// The free games turn the camera and the popup layer by this much (the sense of a 2D rotate tween:
// the view turns counter-clockwise on the screen).
inline constexpr float kTurnDegrees = 90;
inline constexpr float kDoorDelay = 0.2f;
// The counter's first turn, after the first free spin's draw.
inline constexpr float kFirstCountDelay = 6;
// The opening window, per reel top to bottom: wild, free, free, free, wild across the middle row.
inline constexpr std::array<std::array<int, 3>, 5> kOpening{
    {{4, 20, 7}, {1, 21, 3}, {1, 21, 3}, {1, 21, 3}, {6, 20, 5}}};

// The base draw's feature: free and jackpot symbols count together; with a free symbol among them
// three or more give free games, without one five or more the jackpot.
stacked::Feature Trigger(const stacked::SpecialCounts& counts, const ReelSetInfo& info);
// The line rule of the reel machines and the maths entry: runs of three or more, by the pay
// table's rule.
stacked::DrawSettings LineSettings();
// The free games a window with `specials` free and jackpot symbols gives.
inline int FreeGames(int specials) { return specials < kMaxFreeGames ? specials : kMaxFreeGames; }
// A free machine's pay-line pool by the canvas's scale factor (the base machine's is the reel
// machines' shared size, ReelMachine::ScaledPayLinesFor).
ReelMachine::ScaledPayLines FreePayLinePool(float scaleFactor);
}  // namespace s002

// Where the reel machines' windows come from: the probability generator, or a script.
class S002Windows {
 public:
  virtual ~S002Windows() = default;
  // Appends a base window to the record's symbol list, row by row.
  virtual void NormalGameStrip(SpinInfo& spin) = 0;
  // Plans which free machines win this free spin; once, before the first free machine draws.
  virtual void FreeGameWinCheck() = 0;
  // Empties the record's symbol list and fills it with free machine `machine`'s (0 .. 2) window.
  virtual void FreeGameStrip(SpinInfo& spin, int machine) = 0;
};

class S002 : public StackedSlot {
 public:
  // A base win of this many line bets or more is a big win (outside the welcome period).
  int BigWinDivided = 90;
  // The windows' source (nullptr: the machine's probability generator).
  S002Windows* windows = nullptr;
  // The main camera, taken at set-up: the free games turn it, and with it the machine's view.
  plat::Ref<plat::Camera> camera;
  // The offer the end of free games opened, while it is open.
  plat::Ref<DoubleUpJoin> doubleup_win_popup;
  // The free games' ending video: hidden whenever the base view returns; nothing plays it.
  plat::Ref<plat::VideoPlayer> free_ending_videoPlayer;
  // Not used.
  float free_ending_timer = 0;
  bool free_ending_play = false;
  plat::Ref<ScreenRotation> sr;

  S002();
  void Init() override;
  void OnSpinResponseSuccess() override;
  // The offer's follow-up: the credits set to the chips, then the game goes on.
  void OnOfferDone();

 protected:
  void OnOpeningEnd() override;
  // The free games' intro: the creature gets ready, the base view fades, gravity turns sideways,
  // the view turns with its sound and two vibrations, then the free view opens behind the door.
  void PlayFreeIntro() override;
  void ShowFreeSpinCount(bool first) override;
  // The free view is laid out upright for the turned camera: the screen stays landscape.
  void ShowFreeView() override {}
  // The turn back: gravity down, the popup layer and the camera turned back together.
  void HideFreeView() override;
  // Leaving puts back, at once, what the free games turned outside the machine: the camera, the
  // popup layer, the fence and gravity.
  void OnDestroy() override;
  // Coins fly at every paid spin, one more for every bet step.
  void OnBasePress() override;
  // The bar's PAYS button opens the pay table.
  void OnClickInfoButton1() override { OnClickPayTable(); }
  // PAYS opens the pay table whenever the spin is at rest, through the opening block too.
  bool InfoPressRefused(size_t k) const override { return k == 1 ? !SpinAtRest() : StackedSlot::InfoPressRefused(k); }
  // After free games the offer opens on the turned view, before the turn back; after a base big
  // win at once. Its follow-up goes on with the game, after free games once the view is back.
  void OnFreeGamesEndReady() override;
  void PresentFreeGamesEnd() override;
  void ShowBigWin() override;

 private:
  void OpenOffer(uint64_t win, int flag);
  void ShowFence(bool on);
  plat::GameObject* PopupLayer() const;
  // The turn into the free view (the popup layer at once, the camera over kTurnSeconds), and the
  // ends of the two turns.
  void TurnView();
  void OnViewTurned();
  void OnViewTurnedBack();
  void PutViewBack();
  bool fenceAtSetUp_ = true;
  plat::Quat cameraAtSetUp_ = plat::Quat::identity();
  plat::Quat popupLayerAtSetUp_ = plat::Quat::identity();
  bool leaving_ = false;
  // From the free games' offer until the view has turned back; an answer meanwhile waits for it.
  bool freeEndPending_ = false;
  bool offerAnswered_ = false;
};

class S002ReelMachine : public StackedReelMachine {
 public:
  // The machine's animator (`ani`): bool "IsSpin" (the idle animation before the first spin),
  // trigger "IsWin".
  S002ReelMachine();
  void Init(Slot* owner, int index, int payLines) override;
  void Spin() override;
  // The base machine opens on wild, free, free, free, wild across the middle row.
  void SetInitSymbol() override;
  // The rainbow teaser, as each reel lands: frames over the reels, the free or jackpot symbols
  // held, the creature rising with the count and a rainbow on the reel that waits next.
  void CheckReelLineEffect(int reelIndex) override;
  // After a stop press: the won feature's frames at once, the teaser's rainbows gone.
  void SetForcedStopReels() override;
  // The base machine's pay-line pool: ribbons sized by the canvas's scale factor.
  void CreatePayLine() { CreateScaledPayLinesPool(); }
  void CreateMainGamePayLines() override { CreatePayLine(); }

 protected:
  void StepResult() override;
  // A free machine's ribbons, sized by the canvas's scale factor.
  void CreateFreePayLinesPool() override;
  // A free machine's pool stays where it was made; its middle reels, under the big reel, are hidden.
  void PlaceFreePayLines() override;
  void OnBaseWinShown(bool big) override;
  void DrawBase(plat::RandomSource& results) override;
  void DrawFree(plat::RandomSource& results) override;
  stacked::Feature TriggerOf(const stacked::SpecialCounts& counts) const override;
  int FreeGamesWon(const stacked::SpecialCounts& counts) const override;
  WinType SpinWinType() const override;

 private:
  ProbabilityManager* Generator(plat::RandomSource& results) const;
  S002Windows* Script() const;
  void TakeWindow();
  StackedReelLineEffect* Effect(int reelIndex) const;
  void HideEffects();
  void StopRainbowSound();
};

class S002ReelMachineBig : public StackedReelMachineBig {};

// Every reel of S002: the base reels start together; a reel after specials waits longer (the
// teaser's delay) and a special landing sounds its own stop.
class S002Reel : public StackedReel {
 public:
  // The special-stop sounds of the base game, by reel number.
  static std::string LineEffectSound(int reel);
  void LandingSounds() override;

 protected:
  float StartStagger() const override { return 0; }
  // Base game (and a free machine's reels but the first): the next reel waits spinDelay +
  // (p - 1) x 0.5 s when the specials so far (p) make it a candidate, stopDuration otherwise; after
  // a stop press nothing waits.
  void HandOver(ReelMachine& m) override;
  Symbol::States WrapState() const override { return Symbol::States::Spin; }
  // The middle row lands through the cell's own state change, the bottom and top rows in the form
  // whose special symbols play their centre clip.
  void Land(Symbol& cell, int k) override;
  bool SlowsAfterStopPress() const override { return true; }
};
class S002Symbol : public S001Symbol {};
class S002ReelLineEffect : public StackedReelLineEffect {};
// The win panel with the free-game counter: the digit turns from the count before the latest free
// spin to the count after it, shown from three games left on.
class S002UIInformation : public StackedUIInformation {
 public:
  static constexpr plat::Vec2 kCountSize{214, 307};
  static constexpr plat::Vec2 kLastSize{616, 264};

  void FreeGameCount(int count) override;
  void FirstFreeGameCount() override;
  void SetAniCount() override;
  void ShowFreeGameCount() override;

 private:
  const plat::Sprite* CountSprite(int count) const;
};

// The maths entry's state: its own generator over the block's source, with a player past the
// welcome period and a slot record of its own, evaluated as the reel machines evaluate.
class S002Maths : public MachineMaths {
 public:
  S002Maths();
  // The generator every state copies: tables loaded once, before the run's threads start.
  static ProbabilityGenerator& Prototype();
  SpinOutcome Spin(plat::RandomSource& results, int betIndex) override;
  // The generator's 100-spin cycle, carried from spin to spin (empty before the first spin sets
  // one up); `CycleText` reads the same from the game's generator.
  std::string SavedState() const override;
  bool RestoreState(std::string_view text) override;
  static std::string CycleText(const ProbabilityGenerator& generator);
  // The test panel's win tiers (the machine's panel offers nothing else).
  bool Force(std::string_view forced) override;
  uint64_t Stake(int betIndex) const override;

 private:
  void SetUp(plat::RandomSource& results);
  // The base machine's window, which the generator composes.
  static constexpr int kRows = 3;
  static constexpr int kReels = 5;

  MyInfo player_;
  SlotInfo slot_;
  ProbabilityGenerator generator_;
  stacked::LineEvaluator evaluator_;
  bool set_ = false;
  std::optional<WinType> forcedWin_;
  ReelSetInfo info_;
};

// Registers "Prefab/002" with its reel and symbol templates, its clips and its maths entry.
void RegisterS002(plat::Registries& registries);
