#pragma once
// The reel machine of the five-reel video machines: set-up from the template's values, the filler
// strips, the spin, and the shared steps of the result flow (result presentation, the small-win
// wait, the level-up overlay, free games with the choice screen and the sticky wilds, the box
// bonus hand-back, the auto-play continuations, the big-win popup and the slide to the screens
// above the reels). Each machine keeps its own States enumeration (VideoStateMachine below maps
// the family's steps to it) and lists only the steps of the states that are its own; the steps
// move the machine through Enter(Step).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/machine/ReelMachine.h"
#include "engine/machine/StateSteps.h"
#include "engine/reels/Teaser.h"
#include "VideoDraws.h"
#include "VideoSettings.h"
#include "VideoStrips.h"
#include "plat/anim.h"
#include "plat/event.h"
#include "plat/math.h"
#include "plat/object.h"
#include "plat/ui.h"

class UIButton;
class UINumber;
class VideoBonusGame;
class VideoFreeCounter;
class VideoReelLineEffect;
class VideoSlot;
class VideoUIInformation;
class VideoUIWin;
class VideoWildMachine;

class VideoReelMachine : public ReelMachine {
 public:
  // The roles of the family's states; each machine maps them to its own numbering.
  enum class Step {
    None,
    Start,
    Result,
    LevelUP,
    Win,
    BonusSelect,
    FreeStart,
    FreeWin,
    BonusStart,
    WinBonus,
    WinBonusEnd
  };
  // Ledger sources of the feature credits.
  static constexpr std::string_view kFreeGames = video::kFreeGamesSource;
  static constexpr std::string_view kBoxBonus = video::kBoxBonusSource;

  // ---- template references ----
  plat::Ref<VideoUIInformation> uiInformation;
  plat::Ref<VideoFreeCounter> animator;
  plat::Ref<VideoReelLineEffect> reelLineEffect;
  plat::Ref<VideoWildMachine> wild_machine;
  plat::Ref<VideoUIWin> free_ui_win;
  plat::Ref<VideoBonusGame> bonusGame;
  plat::Ref<plat::Animator> choice_animator;
  // The dot of a dotted pay-line pool, for members that draw one.
  const plat::Sprite* dotSprite = nullptr;
  plat::Ref<plat::GameObject> scatter_effect_obj;
  std::vector<plat::Ref<plat::Button>> arr_bonus_select_btn;
  // The choice window's title: before the tap it says a tap draws the bonus, after it which
  // bonus the draw dealt (kChoiceDealt with the face's name from settings.choice).
  plat::Ref<plat::Text> choice_title;
  static constexpr std::string_view kChoiceAsk = "TAP A FACE TO DRAW YOUR BONUS";
  static constexpr std::string_view kChoiceDealt = "THE DRAW DEALT ";
  plat::Ref<plat::GameObject> normalgame_particle;
  plat::Ref<plat::GameObject> normalgame_effect;

  // ---- the machine's values (its member's, from the family's) ----
  video::MachineSettings settings;

  // ---- state ----
  // A refusal of the strip tables read at set-up (logged naming the table and the field): the
  // machine stays shut.
  std::string stripFault;
  // A fault of the machine's template found at set-up (logged naming the template and the field):
  // the machine stays shut.
  std::string setupFault;
  float win_wait_time = 0;
  bool isPlayRainbowSound = false;
  std::vector<int> etc_symbol_list;
  std::vector<int> wild_index_list;
  IntGrid tempServerReelStript;
  IntGrid free_win_ReelStript;
  // The teaser rows as the engine's table, made at each spin.
  teaser::Table teaserTable;
  video::SpinRecord record;

  void Init(Slot* owner, int index, int payLines) override;
  // The step of Init between the pay table's load and the pay-line pool: a machine that sets its
  // own lines (all ways) sets them here, so the pool draws them. The family's lines are the table's.
  virtual void SetUpLines() {}
  // The table must pay every run the draw's lines can reach; a fault keeps the machine closed.
  std::optional<PayTableRules> PayRules() const override;
  void CreateReelAndSymbol() override;
  void RandomReelSymbols(int mode) override;
  // Reads the run-length strip table named by assetName (default: the machine number).
  bool SetReelStripsJson(int downCount, int upCount, const std::string& assetName = {}) override;
  // Reads the free-game strip table named by assetName (default: the machine number).
  bool SetFreeReelStripsJson(const std::string& assetName = {}) override;
  void Spin() override;
  void SetForcedStopReels() override;
  bool CheckReelSpinDelay(int reelIndex) override;
  void CheckReelLineEffect(int reelIndex) override;
  void OnAllReelsStopped() override;
  // The result draw, run by the controller's spin response: the family's (StickyWildDraw), with the
  // machine's draws and settlement hooks below.
  virtual void OnSpinResponseSuccess() { StickyWildDraw(); }
  // The grid the reels stop on: the free-game window under the overlay in free games.
  virtual const IntGrid& StopGrid() const;
  // Whether reel i plays its scatter sound as it lands.
  virtual bool ScatterSoundOn(int reelIndex) const;
  // The choice-screen tap (0: the box face, 1: the free-games face).
  virtual void OnClickSelectBonusGame(int index);

  // ---- steps the bonus and the panels call ----
  // Shows the total panel, placed for the screen the machine stands on (slid: above the reels).
  void ShowTotalPanel(WinType type, uint64_t total, bool slid, plat::Action then);
  // While the total panel just shown with `total` counts, the bar's win shows the panel's figure
  // and CREDIT counts with it from `creditFrom`, never past the chips (a count-up of CREDIT still
  // running is taken over); once the count ends or is skipped, the bar stands at the total and
  // CREDIT at the chips.
  void CountWithTotalPanel(uint64_t total, uint64_t creditFrom);
  // Starts CREDIT's count-up of a small win beside the WIN bar's count of it: CREDIT never shows
  // more risen than the bar shows won (its own count steps before the bar's in a frame), and
  // stands at its own figure once the bar's count ends.
  void CountCreditWithWinBar();
  // Credits a feature's total: chips, ledger, save.
  void CreditFeature(std::string_view source, uint64_t amount);
  // The box bonus is over: 1 s later the machine slides back, then WinBonusEnd.
  void BoxBonusEnded();
  // The box bonus played over the reels is over: the base game's music, the total credited and
  // counted up in the credits, then WinBonusEnd.
  void BoxBonusCreditedInPlace(uint64_t total);
  // Runs as the box bonus's total panel is about to show (after the end's wait).
  virtual void BeforeBoxBonusPanel() {}
  // The level-up overlay's collect.
  void LevelUp();
  // The free-game window stopped with the trigger window again, all cells Base.
  void RollBackSymbol();
  // The machine is waiting for a player's choice or pick: the button to press.
  std::string AnswerPath() const;
  // The stop window's drop-in from above at start.
  virtual void Intro();
  // A step the controller's popup callbacks move the machine to.
  void EnterFromController(Step step) { Enter(step); }

 protected:
  // Moves the machine to its state for `step`: each machine maps the roles to its own enumeration
  // (VideoStateMachine::Enter), and VideoStateMachine's per-frame step runs the Step... pieces below.
  virtual void Enter(Step step) = 0;
  // The machine's state of the same name as a step (each machine numbers its states its own way);
  // a step the machine has no state for is None.
  template <class States>
  static States StateNamed(Step step) {
#define VIDEO_STATE_NAMED(name)                                    \
  case Step::name:                                                 \
    if constexpr (requires { States::name; }) return States::name; \
    break;
    switch (step) {
      VIDEO_STATE_NAMED(Start)
      VIDEO_STATE_NAMED(Result)
      VIDEO_STATE_NAMED(LevelUP)
      VIDEO_STATE_NAMED(Win)
      VIDEO_STATE_NAMED(BonusSelect)
      VIDEO_STATE_NAMED(FreeStart)
      VIDEO_STATE_NAMED(FreeWin)
      VIDEO_STATE_NAMED(BonusStart)
      VIDEO_STATE_NAMED(WinBonus)
      VIDEO_STATE_NAMED(WinBonusEnd)
      case Step::None:
        break;
    }
#undef VIDEO_STATE_NAMED
    return States::None;
  }
  // Runs the family's step of a state named as one (Start, Result, LevelUP, Win, BonusSelect,
  // FreeStart, FreeWin, BonusStart, WinBonusEnd); false for None and the machine's own states.
  template <class States>
  bool StepNamedState(States state) {
#define VIDEO_STEP_NAMED(name)                \
  if constexpr (requires { States::name; }) { \
    if (state == States::name) {              \
      Step##name();                           \
      return true;                            \
    }                                         \
  }
    VIDEO_STEP_NAMED(Start)
    VIDEO_STEP_NAMED(Result)
    VIDEO_STEP_NAMED(LevelUP)
    VIDEO_STEP_NAMED(Win)
    VIDEO_STEP_NAMED(BonusSelect)
    VIDEO_STEP_NAMED(FreeStart)
    VIDEO_STEP_NAMED(FreeWin)
    VIDEO_STEP_NAMED(BonusStart)
    VIDEO_STEP_NAMED(WinBonusEnd)
#undef VIDEO_STEP_NAMED
    return false;
  }
  virtual std::string GetBigWinSoundFor(WinType type) const {
    if (settings.sounds.swapMegaAndSuper && type == WinType::MegaBigWin) return "se_superwin";
    if (settings.sounds.swapMegaAndSuper && type == WinType::SuperBigWin) return "se_megawin";
    return GetBigWinSound(type);
  }
  // The spin start's strip step: new filler strips (the strip machines reshuffle their strips).
  virtual void SpinStrips() { RandomReelSymbols(1); }
  // The start of the reels at the end of Spin: at once (a machine may start them after something
  // of its own, such as doors closing).
  virtual void StartReels() { Enter(Step::Start); }
  // The result draws of the sticky-wild members: a base spin and a free spin into `record`
  // (record.window holds the previous window), with the machine's draw settings.
  virtual void DrawBase(plat::RandomSource& results);
  virtual void DrawFree(plat::RandomSource& results);
  // The test panel's outcomes on the drawn base spin, into `record`: a win just above the big-win
  // threshold `threshold` (in total bets) on a window of symbol 0, and the free games.
  virtual void ForceWin(int threshold);
  virtual void ForceFree();
  // The chips a spin's dividend pays: the bet per line times it.
  virtual uint64_t WinOf(int divided) const;
  // The free games just won without a choice (before the counter starts).
  virtual void OnFreeGamesWon() {}
  // The free games' total panel closed, in the form with the counter's FreeEnd before it.
  virtual void OnFreeGamesPanelClosed() {}
  // The symbols a strip table may name: the normal ones, the wild and, in the base table, the scatter.
  virtual std::vector<int> StripSymbols(bool free) const;
  // Records a base spin in the player's statistics by the machine's settings.
  void CountBaseSpin(const video::BaseSpinFacts& facts) const;

  VideoSlot* Controller() const;
  UIButton* Buttons() const;
  UINumber* Numbers() const;

  // Per-frame pieces, by state.
  void StepStart();
  void StepResult();
  void StepLevelUP();
  void StepWin();
  void StepBonusSelect();
  void StepFreeStart();
  void StepFreeWin();
  void StepBonusStart();
  void StepWinBonusEnd();

  // Whether reel `reelIndex` is one of the row's counted reels and stopped with its symbol.
  // A teaser row as a rule of the engine's table.
  teaser::Rule TeaserRule(const video::Teaser& row) const;
  // The cells the teaser counts: the window, or none while it lacks the teasers' windowSymbol.
  const IntGrid& TeaserCells() const;
  // The family's draw: a base spin (DrawBase, the test panel's outcomes, a scatter trigger that
  // pays nothing, the win credited) or a free spin with sticky wilds (DrawFree, its win credited
  // and added to the free games' total).
  void StickyWildDraw();
  void FreeGamesEnd();
  void OnFreeGamesTotalClosed();
  void FreeGamesHandBack();
  void AutoContinuation();
  void ContinuationB();
  void ShowBigWin(plat::Action callback);
  // A base-game big win's overlay hands back: collected, the bar shows the win beside its lines;
  // played in the double-up (the chips moved since `chipsAtOverlay`), the win's lines and cells
  // go and the bar shows what the spin paid in the end.
  void BigWinHandedBack(uint64_t chipsAtOverlay);
  // Slides the controller's object by dy over 1 s, then runs `then`.
  void Slide(float dy, plat::Action then);
  void Later(float seconds, plat::Action action);
  void PressSpin();
  // The base game's music again, when the machine has one.
  void NormalMusic();
  bool LevelUpWaiting() const;
  // Reads "Json/Slot_Reel_Stript_Info/<table>_<asset>" into `into`; a refusal is logged and kept
  // in stripFault.
  bool ReadStripTable(std::string_view table, const std::string& assetName, bool free, IntGrid& into);
  void ApplyWindow(const IntGrid& window);
  // Each frame, after the panels' own steps: the meters follow a counting total panel.
  void LateUpdate() override;

 private:
  void FollowTotalPanel();
  void FollowWinBar();
  struct TotalPanelCount {
    uint64_t creditFrom = 0;
    uint64_t total = 0;
  };
  std::optional<TotalPanelCount> totalPanelCount_;
  bool totalPanelSkipWired_ = false;
  // CREDIT's figure as the bar's count of a small win began, while CREDIT follows it.
  std::optional<uint64_t> winBarCreditFrom_;
};

namespace video {

// A row of a member's own steps: in `state`, each frame runs `step` (none: the state does nothing).
template <class Machine, class States>
using OwnStep = statesteps::Row<Machine, States, void>;

}  // namespace video

// A member's reel machine over its own States enumeration (Machine::States): a step enters the
// member's state of its name, and each frame runs the member's own step of its state or else the
// family's step of that name. The member lists its own steps (public) as
//   static constexpr video::OwnStep<Machine, States> kOwnSteps[] = {{States::X, &Machine::StepX}, ...};
// and a member whose every state is its own says so with `static constexpr bool kFamilySteps = false;`.
template <class Machine>
class VideoStateMachine : public VideoReelMachine {
 protected:
  void Enter(Step step) override { ChangeState(StateNamed<typename Machine::States>(step)); }
  void Update() override {
    if (!HasState()) return;
    if constexpr (requires { Machine::kOwnSteps; })
      if (statesteps::RunFrame(static_cast<Machine&>(*this), Machine::kOwnSteps)) return;
    if constexpr (requires { Machine::kFamilySteps; })
      if (!Machine::kFamilySteps) return;
    StepNamedState(GetState<typename Machine::States>());
  }
};
