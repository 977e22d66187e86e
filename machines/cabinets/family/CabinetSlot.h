#pragma once
// The controller of a three-reel cabinet, on the root of the machine's template. The player sits
// down with the Join ticket (the credit meter counts up from 0 to the chips), drags the cabinet
// between its pages, spins, and leaves with Cash Out (the meter counts down and the machine closes).
// Each press draws, pays and saves the result before a reel moves.
//
// A machine of the family gives its values in `CabinetConfig` and overrides the Join sequence
// where it differs.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "CabinetDraw.h"
#include "core/SlotTypes.h"
#include "engine/ui/InfoButtons.h"
#include "engine/machine/Seat.h"
#include "engine/machine/Slot.h"
#include "engine/ui/SwipePager.h"
#include "plat/anim.h"
#include "plat/math.h"
#include "plat/object.h"
#include "plat/ui.h"

class CabinetReelMachine;
class CabinetUIInformation;

struct CabinetConfig {
  std::vector<uint64_t> bets;
  // The symbols registered at set-up: the normal ones 0 .. normalSymbols - 1, then the specials
  // in order, the blank last so that it has the last picture index.
  int normalSymbols = 5;
  std::vector<int> specialSymbols{cabinet::kWild, cabinet::kBlank};
  // Local y of the cabinet on pages 0, 1 and 2.
  std::array<float, 3> pageY{-1070, 100, 1000};
  // The highest page a swipe reaches (the information button still reaches page 0).
  int highestSwipePage = 2;
  // How far the information button moves the cabinet (relative, over its glide).
  float infoMove = -840;
  float infoMoveSeconds = 0.5f;
  // The information move holds play while it runs: ready again at its end only when seated.
  bool infoMoveHoldsPlay = false;
  // Drags are refused while auto play runs.
  bool noDragInAutoPlay = false;
  // A press with too few chips plays "se_button" before the out-of-chips popup.
  bool buttonSoundOnNoChips = true;
  const char* maxBetSound = "se_button";
  // The credit meter's zero intro, the music and hiding "profile_UI" come before the button wiring.
  bool introBeforeWiring = false;
  // The per-frame step keeps a drag begun while the cabinet is not ready or a popup is open.
  bool keepDragWhileIdle = false;
  float swipeGlideStep = 20;
  // The bet up and down buttons are the slot engine's own steps, which leave a drag alone.
  bool engineBetSteps = false;
  // Seconds from Join's count-up to the seat.
  float joinSecondDelay = 1.1f;
  // The intro spin that greets the player: the reels turn once and land `symbol` on the line,
  // reel 0 turning `firstReelSeconds`; nothing is staked or paid. With `autoJoin` the cabinet runs
  // Join by itself once the reels stand.
  struct Intro {
    bool enabled = false;
    int symbol = cabinet::kWild;
    float firstReelSeconds = 0;
    bool autoJoin = false;
  } intro;
};

class CabinetSlot : public Slot, public SwipePager {
 public:
  static constexpr float kJoinFirstDelay = 0.5f;
  static constexpr float kCashOutFirstDelay = 1.5f;
  static constexpr float kCashOutSecondDelay = 1.0f;
  static constexpr int kNumberLength = 30;

  plat::Ref<CabinetReelMachine> reelMachine;
  plat::Ref<plat::Animator> ani_ticket;
  plat::Ref<plat::Transform> coin_move_trans;
  bool check_cash_out = false;
  // The Join ticket (bound to OnClickJoinButton in the template).
  plat::Ref<plat::Button> btn_join;

  CabinetConfig config;
  // From the start of the intro spin until its reels have stopped.
  bool introSpin = false;

  void Init() override;
  void SetBetData();
  void ChangeBetting(int index) override;
  void OnClickSpinButton() override;
  void OnSpinButtonDown() override;
  void OnSpinButtonUp() override;
  void OnClickAutoButton() override;
  void OnClickStopButton() override;
  void OnClickSkipButton() override;
  void OnClickBetUpButton() override;
  void OnClickBetButton() override;
  void OnClickBetDownButton() override;
  void OnClickMaxBetButton() override;
  void OnClickInfoButton() override;
  void OnClickJoinButton();
  void OnClickCashOutButton() override;
  // The machine's own press of its feature (the bonus wheel's button, the next game of a free-game
  // series): while a feature is won or running the only spin press taken. The cabinet's spin and
  // auto buttons do nothing then, so that no press turns the feature a second time or switches
  // auto play on under it.
  void PressFeature();
  void OnSpinResponseSuccess() override;
  // The tiers a row of the machine's own table lands as the win test draws it.
  bool ProducesTestWin(WinType tier) const override;
  virtual void OnFinishFreeGames(bool isWin);
  void OnWinPopupButton();
  // The intro spin (config.intro), the last step of the set-up: not ready, the reels spun and
  // their intro outcome in place at once; no stake, payout, experience or save.
  void IntroSpin();
  // The intro's reels stand: a player seated meanwhile gets the spin buttons now, and the
  // automatic Join where the machine has one is pressed.
  void IntroStood();
  // Glides the cabinet to page `page` (0 .. 2).
  void ShowPage(int page);

  // Seated from Join's last step until a Cash Out begins; only a seated cabinet is made ready.
  bool IsSeated() const { return seat_.Seated(); }
  bool IsCashingOut() const { return seat_.Leaving(); }
  // A Join has been pressed and has not yet seated the player.
  bool IsJoining() const { return seat_.Joining(); }
  // Cash Out takes a press now, and is drawn live: refused while the spin button is held for auto
  // play, a big win counts up, a level-up bonus waits for its overlay, a won feature is still to be
  // played out, or the player is already leaving. Turning reels do not hold it: their result is
  // paid and saved at the press.
  bool CashOutOpen() const;
  // Not seated: only Cash Out takes a press; the spin, auto and other information buttons are
  // drawn greyed, as they cannot act.
  void ShowUnseatedButtons();
  // What a player presses now to get the machine going: the Join ticket before Join, spin to skip
  // a big-win count-up; empty otherwise.
  virtual std::string AnswerPath() const;
  // A bonus or free games are won or running: no drag, no level-up hold, no press but the
  // feature's own (PressFeature), and while one runs that press stakes nothing and goes to the
  // machine's feature.
  static bool FeatureWon(const SlotInfo& info);
  static bool FeatureRunning(const SlotInfo& info);

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  // The pager's pages from the config.
  SwipePages Pages() const override { return {config.pageY, config.highestSwipePage, config.swipeGlideStep}; }

  // The steps after the press of Join; the base plays the ticket, after 0.5 s shows the profile,
  // zooms in and counts the meter up, and 1.1 s later seats the player.
  virtual void JoinSteps();
  // Join's timed steps, called off by a Cash Out.
  void RunJoin(std::vector<::Seat::Step> steps) { seat_.Run(gameObject(), std::move(steps)); }
  // The press and the response of a spin while a feature runs (FeatureRunning): nothing staked,
  // the meters left as they stand. The base has no feature.
  virtual void StartFeatureSpin() {}
  virtual void FeatureSpinResponse() {}
  // The last step of Join: seated and ready, unless a Cash Out has begun meanwhile.
  void Seat();
  // Every information button interactable or not.
  void SetInfoButtons(bool on);
  // The spin and the auto button interactable or not.
  void SetSpinButtons(bool on);
  // The spin button alone.
  void SetSpinButton(bool on);
  void ShowProfile(bool on);
  void PlayAnimation(const char* clip);
  void PlayTicket(const char* state);
  void Later(float seconds, plat::Action action);
  CabinetUIInformation* Information() const;

 private:
  void WireButtons();
  void Intro();
  void DragStep();
  void GlideStep();
  // The bet buttons' guard: ready, the drag dropped, auto play off; plays `sound`.
  bool BetPressOpen(const char* sound = "se_button");

  ::Seat seat_;
  // The intro's automatic Join, pressed while the seat held it: pressed again once it opens.
  bool autoJoinWaiting_ = false;
  bool featurePress_ = false;
  // The family's steps of the spin press.
  class Round;
  // AUTO, greyed while a won feature plays, since its press waits for the feature's end.
  GreyedButtons featureGreyed_{1};
  // A popup over the cabinet (the win banner, an overlay) refuses AUTO and the information buttons
  // but Cash Out (SPIN the slot screen dims itself): greyed while it shows, then each given back
  // as the cabinet's own states left it, live where they made it live meanwhile.
  void GreyUnderPopup();
  std::vector<plat::Button*> UnderPopup() const;
  std::vector<bool> popupGreyed_;
  // Where the SEATED plate stands on the screen (its place on the play page).
  float profileScreenY_ = 0;
  std::vector<bool> popupGiveBack_;
};
