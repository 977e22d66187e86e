#pragma once
// Machine S015: five reels of three rows on 50 lines, eight normal symbols with a free-game, a
// bonus and a jackpot symbol drawn cell by cell at the press, as S012. Its base and free reel
// strips come from JSON and are reshuffled at every spin; the free strips decide the free windows.
// Three free symbols start five free games on three stacked machines in portrait after a monkey
// intro, ending in a result popup that waits for the player; three bonus symbols a six-stage pick
// bonus whose outcome is drawn before the tap, paid in total bets; five jackpot symbols the
// jackpot. A pending level-up holds play until its overlay is collected. The rest is the family's.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reels/IntGrid.h"
#include "engine/ui/UIResultWin.h"
#include "StackedBonusGame.h"
#include "StackedDraws.h"
#include "StackedReelMachine.h"
#include "StackedReelMachineBig.h"
#include "StackedSlot.h"
#include "StackedViews.h"
#include "plat/anim.h"
#include "plat/object.h"
#include "plat/ui.h"
#include "S015Number.h"

namespace plat {
struct Registries;
}

namespace s015 {
inline constexpr int kLines = 50;
inline constexpr int kFreeGames = 5;
inline constexpr int kStripLength = 1000;
inline constexpr const char* kStrips = "Json/Slot_Reel_Stript_Info/ReelStript_Info_15";
inline constexpr const char* kFreeStrips = "Json/Slot_Reel_Stript_Info/FreeReelStript_Info_15";
// Bets per line; every bet is open from level 1.
inline const std::vector<uint64_t> kBets{
    100,     200,     300,     400,       500,       600,       700,       800,        900,       1'000,   3'000,
    5'000,   10'000,  15'000,  20'000,    25'000,    35'000,    50'000,    75'000,     100'000,   125'000, 150'000,
    250'000, 500'000, 750'000, 1'000'000, 2'500'000, 5'000'000, 7'500'000, 10'000'000, 15'000'000};
// The pick bonus: stages 1 to 5 add value x total bet, stage 6 multiplies; each stage's outcome is
// decided before the tap (Outcome).
// clang-format off
inline constexpr std::array<stacked::StageValues, stacked::kPickStages> kStages{{{1, 1, 1, 2, 2},
                                                                                 {1, 1, 2, 2, 2},
                                                                                 {1, 2, 3, 0, 0},
                                                                                 {2, 3, 3, 0, 0},
                                                                                 {3, 4, 3, 0, 0},
                                                                                 {2, 2, 3, 4, 5}}};
// clang-format on
int Outcome(int stage, int r);
// The jackpot: a base of 120 total bets (6,000 line bets on 50 lines) and a pool starting at
// 10,000 to 14,999 chips at every opening (the next opening's drawn ahead for the lobby tile), fed
// 10 % of each base spin's total bet.
inline constexpr stacked::JackpotSettings kJackpot{6'000, 6'000, 10'000, 15'000, 0.1f, stacked::JackpotLife::Opening};
// Reads one of the strip tables (the free one holds normal symbols only); false, logged naming the
// resource, element and key, when it is missing or wrong.
bool LoadStrips(const char* resource, bool freeStrips, int reels, IntGrid& strips);
// The cells of a window that show `freeGamesSymbol`.
int CheckAllSpecialSymbol(const IntGrid& slots, int freeGamesSymbol);
// What the developer's strip simulator counts: its windows, those with three or more free
// symbols, and the windows' line dividends summed.
struct StripTest {
  int spins = 0;
  int freeWindows = 0;
  uint64_t dividend = 0;
};
// `spins` windows of three rows, each drawn at random stops of `strips` ([reel, position]) after
// the strips are reshuffled as at a spin, evaluated by `lines`.
StripTest TestSpin(IntGrid strips, const stacked::LineEvaluator& lines, plat::RandomSource& draws, int spins);
}  // namespace s015

class S015Animator;
class S015UIWin;

class S015 : public StackedSlot {
 public:
  S015();
  plat::Ref<plat::GameObject> ui_bg_obj;
  plat::Ref<S015UIWin> free_result_popup;

  void OnClickLobbyButton() override;
  void OnClickCashOutButton() override;
  void OnClickPayTableButton();
  S015Animator* Animator() const;
  // The developer's simulator: 100,000 windows from the base strips (TestSpin); no flow calls it
  // and the machine uses nothing it counts.
  s015::StripTest testSpin() const;

 protected:
  void OnOpeningEnd() override;
  void OnClickInfoButton1() override { OnClickPayTableButton(); }
  // The lobby button waits for the machine to be ready, as the pay table does.
  bool InfoPressRefused(size_t k) const override { return k == 2 ? !IsGuardOpen() : StackedSlot::InfoPressRefused(k); }
  void PlayFreeIntro() override;
  void ShowFreeSpinCount(bool first) override;
  void OnFreeGamesEndReady() override;
  void PresentFreeGamesEnd() override;
  void ShowFreeView() override;
  void HideFreeView() override;
};

class S015ReelMachine : public StackedReelMachine {
 public:
  S015ReelMachine();
  void Init(Slot* owner, int index, int payLines) override;
  bool SetReelStripsJson(int downCount, int upCount, const std::string& assetName = {}) override;
  bool SetFreeReelStripsJson(const std::string& assetName = {}) override;
  void CreateMainGamePayLines() override;
  void CheckReelLineEffect(int reelIndex) override;
  void SetForcedStopReels() override;

 protected:
  void ShuffleStrips(bool freeGames) override;
  void CreateFreePayLinesPool() override;
  void DrawFree(plat::RandomSource& results) override;

 private:
  void HideEffects();
};

class S015ReelMachineBig : public StackedReelMachineBig {};

class S015Reel : public StackedReel {
 public:
  int normal_stop_index_count = 0;

 protected:
  int EnteringSymbol() override;
  int AfterWindowSymbol(int position) override;
  void LandingSounds() override;

 private:
  int NextBaseStripSymbol();
};

// The cell's one animator: Base clears "IsWin" and "IsOff", On and Win set "IsWin", Off "IsOff".
class S015Symbol : public StackedSymbol {
 public:
  void ChangeState(States newState) override;
};

// One flag, "IsShow".
class S015ReelLineEffect : public StackedReelLineEffect {
 public:
  void HideAll() override;
  void Show(EffectType type) override;
  void Hide(EffectType type) override;
};

class S015UIInformation : public StackedUIInformation {};

// The free-game frame and its counter, the monkey intro and the door before the bonus.
class S015Animator : public StackedAnimator {
 public:
  static constexpr float kIntroSeconds = 3.5f;
  plat::Ref<plat::Animator> free_ani;
  plat::Ref<plat::Animator> free_intro_ani;
  std::vector<plat::Ref<plat::Image>> arr_count_img;
  std::vector<const plat::Sprite*> arr_num_sprites;

  void FreeGameStart();
  void FreeGameEndHide();
  void CloseReel();
  void FreeActive(bool active);
  void FreeGameCount();
  void SetFreeCountSprite(int index);

 private:
  void ShowCount(plat::Image* image, int number);
};

class S015PayTable : public StackedPayTable {};

// The result popup of free games and the bonus: waits for the skip, also in auto play.
class S015UIWin : public UIResultWin {
 public:
  S015UIWin() { closeOnlyBySkip = true; }
};

// A pick button: its animator's states, its clickable control and its value text.
class S015BonusButton : public plat::Component {
 public:
  plat::Ref<plat::Animator> ani;
  plat::Ref<plat::Button> click_btn;
  plat::Ref<plat::Text> multi_text;
  bool check_show = false;

  bool interactable() const;
  void setInteractable(bool on);
  void SetMultiText(double multi, bool multistage);
  void OnClick(double multi, bool multistage);
  void ShowResult(double multi, bool multistage);
  void ShowIdle();

 protected:
  void Awake() override;

 private:
  void Reveal(double multi, bool multistage, const char* win, const char* collect);
};

// The pick bonus: an intro behind the closing door, then six stages whose outcome is drawn before
// the tap and given to the tapped button; the total goes to the result popup and is credited when
// the player closes it.
class S015BonusGame : public StackedBonusGame {
 public:
  static constexpr float kIntroDoor = 1.0f;
  static constexpr float kIntroStart = 3.0f;
  static constexpr float kFirstStage = 2.2f;
  static constexpr float kTotalAfter = 0.5f;
  static constexpr float kOthersAfter = 0.5f;
  static constexpr float kNextAfter = 2.0f;

  std::vector<plat::Ref<S015BonusButton>> arr_bonus_btn;
  plat::Ref<plat::Animator> ani;
  plat::Ref<plat::GameObject> bg_obj;

  S015BonusGame();
  void Init() override;
  void ShowBonusIntro() override;
  void StartBonusGame() override;
  void NextStage() override;
  void OnClickSelect(int index) override;
  void Result() override;
  void End() override;
  // The bonus object stays active; its flag and background hide it.
  void Dismiss() override {}

 protected:
  uint64_t StageBet() const override;

 private:
  void Closed(uint64_t total);
  bool listening_ = false;
};

// Registers "Prefab/015" with its reel and symbol templates, its clips and its maths entry.
void RegisterS015(plat::Registries& registries);
