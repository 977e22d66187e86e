#pragma once
// Base of every machine's main controller. It sits on the root of the machine's template, owns
// the slot screen's numbers and buttons, steps bets and lines, guards the shared buttons and holds
// the process-wide symbol map that turns server symbol indexes into picture positions.
//
// Most operations are hooks a machine fills; the base gives the shared behaviour.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/GuiScreens.h"
#include "core/MyInfo.h"
#include "core/MonoState.h"
#include "core/SlotTypes.h"
#include "plat/object.h"

class SlotInfo;
class UIButton;
class UINumber;

// The spin set's handlers every controller serves.
class IButton {
 public:
  virtual ~IButton() = default;
  virtual void OnClickSpinButton() = 0;
  virtual void OnSpinButtonDown() = 0;
  virtual void OnClickAutoButton() = 0;
  virtual void OnClickStopButton() = 0;
  virtual void OnClickBetButton() = 0;
};

class Slot : public MonoState, public IButton, public IMachine {
 public:
  Slot();
  ~Slot() override;

  // ---- the round ----
  // One press of SPIN plays one round: can-press -> stake -> draw -> (the reels stop, the win is
  // settled and presented: the reel machine's states) -> result -> ready, where LateUpdate closes
  // the spin's journal once SpinOver() says so; the journal opens at the stake (MyInfo::Stake).
  // A machine's OnClickSpinButton and its OnSpinResponseSuccess each run PlayRound with a table of
  // steps, in that machine's order, and the RoundHooks its family fills; no machine writes the
  // sequence again.
  enum class RoundStep : uint8_t {
    // ---- the press ----
    Log,           // "Slot.OnClickSpinButton()::..."
    CanPress,      // hooks.CanPress: the machine's guards; false ends the press
    Chips,         // a paid spin the player cannot cover: hooks.OutOfChips, and the press ends
    Starting,      // IsStartSpin false (a spin still under way): hooks.NotStarting, and the press ends
    PressSound,    // hooks.PressSound
    Buttons,       // hooks.Buttons: the spin set to Start
    InitSpin,      // SlotInfo::InitSpin
    ReelStart,     // hooks.ReelStartSound: "se_reelstart"
    Started,       // hooks.Started: the machine's own changes once the spin is under way
    Lock,          // IsInteractable = false
    ClearWin,      // hooks.ClearWin: the WIN meter to 0
    Stake,         // hooks.Stake; false (nothing taken) ends the press
    ClearPayout,   // WinTotalPayout2 = 0
    Draw,          // hooks.Draw: the result stream drawn, the reels started
    AfterDraw,     // hooks.AfterDraw: what the draw feeds (a jackpot pool, a kept jackpot)
    Respond,       // hooks.Respond: the result step, OnSpinResponseSuccess
    AfterRespond,  // hooks.AfterRespond
    // ---- the result (OnSpinResponseSuccess) ----
    Track,          // the base's analytics entry (Slot::OnSpinResponseSuccess)
    Parts,          // hooks.Parts: false (a part missing) ends the result
    CountFreeGame,  // a free game under way counts one down
    Experience,     // the total bet to the experience, and the level-up check
    Result,         // hooks.Result: the reel machine's result step
    SaveCoins,      // MyInfo::LocalCoinDataSave
    Save,           // MyInfo::LocalDataSave
    UserInfo,       // the level bar's figures (UIButton::UpdateUserInfo)
    LevelUpWait,    // a level-up bonus pending and hooks.LevelUpHolds: not ready until it is collected
    Settled,        // hooks.Settled: the machine's own step once the result is booked
    StopReleased,   // IsPressedStopButton = false
  };
  // The spins a step runs on: every spin, paid spins only, or feature spins only (hooks.FeatureSpin).
  enum class RoundOn : uint8_t { Every, Paid, Feature };
  struct RoundRow {
    RoundStep step;
    RoundOn on = RoundOn::Every;
  };
  using RoundTable = std::span<const RoundRow>;

  // What a machine fills in for the steps of its round. Each default is the common rule.
  class RoundHooks {
   public:
    explicit RoundHooks(Slot& slot) : slot_(slot) {}
    virtual ~RoundHooks() = default;
    // Ready and no popup open.
    virtual bool CanPress(SlotInfo& info);
    // A free game of the spin under way: no stake, no chips needed. Asked once, after the guards.
    virtual bool FeatureSpin(const SlotInfo& info);
    // The chips cover the total bet.
    virtual bool Covered(const MyInfo& me, const SlotInfo& info);
    // "se_button" unless auto play pressed, and the no-credit popup.
    virtual void OutOfChips(const SlotInfo& info);
    virtual void NotStarting() {}
    // "se_button" unless auto play pressed or a feature spin.
    virtual void PressSound(const SlotInfo& info, bool feature);
    virtual void Buttons(const SlotInfo& info, bool feature);
    virtual void ReelStartSound();
    virtual void Started(SlotInfo& info, bool feature) { (void)info, (void)feature; }
    virtual void ClearWin(const SlotInfo& info) { (void)info; }
    // The total bet through TakeStake(PaidSpin()).
    virtual bool Stake();
    virtual void Draw(bool feature) { (void)feature; }
    virtual void AfterDraw(SlotInfo& info, bool feature) { (void)info, (void)feature; }
    // The slot's OnSpinResponseSuccess.
    virtual void Respond();
    virtual void AfterRespond(SlotInfo& info, bool feature) { (void)info, (void)feature; }
    virtual bool Parts() { return true; }
    virtual void Result(SlotInfo& info, bool feature) { (void)info, (void)feature; }
    // A pending level-up bonus holds the machine unless the spin won free games or is a feature spin.
    virtual bool LevelUpHolds(const SlotInfo& info, bool feature);
    virtual void Settled(SlotInfo& info, bool feature) { (void)info, (void)feature; }

   protected:
    Slot& slot_;
  };

  // Runs the steps of `round` in order with `hooks`; true when it ran to its end, false when a
  // step ended it.
  bool PlayRound(RoundTable round, RoundHooks& hooks);

  // ---- template values ----
  int reelSets = 1;  // reel sets played per spin
  int payLines = 0;  // the machine's line count (0: all ways)

  // ---- symbol map (shared by every machine, reel machine and symbol) ----
  // Starts the map again with server k -> client k for k < count; normalSymbolCount = count.
  static void AddNormalSymbol(int count);
  // Maps the special symbol to the next client index. The wild also becomes a normal filler.
  // An index already mapped is logged and ignored.
  static void AddSpecialSymbol(int specialSymbolIndex);
  // The picture position of a server index; -1 (logged) when it is not mapped.
  static int GetClientSymbolIndex(int serverSymbolIndex);
  // The server index mapped to a picture position, in map order; -1 (logged) when none.
  static int GetServerSymbolIndex(int clientSymbolIndex);
  // Number of mapped symbols (0 before the first machine registers its symbols).
  static int SymbolCount();
  // What the spin in play (or the last one) has credited so far: the base win and every feature
  // it started. The WIN meter ends on this once a feature or a big win has played out.
  static uint64_t SpinWon();
  // What the double-up paid for the spin in play when its win went into the double-up (0 lost,
  // the prize collected), else nothing. Back from an overlay the WIN meter shows this in place of
  // SpinWon, and no line of the win it replaced is drawn again.
  static std::optional<uint64_t> DoubleUpPaid();
  // Ready for a press: no free or bonus games left, no popup or double-up up, the spin button
  // live and the maths entry's `busy` false. The one rule for every machine's journal and the
  // test player's idle.
  bool ReadyForNextSpin() const;

  // ---- the stake ----
  // How the stake of a paid spin's press is booked (UINumber::UpdateBettingCredits): the spin it
  // opens in the spin ledger and the journal, with what this machine carries into it and the
  // outcome the test panel armed for it (read before the machine clears it).
  MyInfo::StakeBooking PaidSpin();
  // The stake of a spin's press, TotalBet, booked as `booking` says: taken and shown by the
  // credit meter (UINumber::UpdateBettingCredits), or only taken on a machine without one. False,
  // with nothing taken, when the chips do not cover it.
  bool TakeStake(MyInfo::StakeBooking booking);

  static bool HasSymbolMap() { return mapCreated_; }
  // The machine cannot be played on its data (a pay table, poker table, symbol list, strip or
  // probability table refused, a part of its template missing): `fault` is logged as an error
  // (it names the resource and the field), and the player goes back to the lobby, which names the
  // machine (GUIManager::CloseRefusedMachine). Every machine refuses its data this one way.
  static void RefuseToOpen(const std::string& fault);
  static int normalSymbolCount;

  // ---- timer: one per controller, advanced by the scaled frame time ----
  void ResetTimer() { timer = 0; }
  // Polled once a frame: false while the time has not passed, then true once (and restarts).
  bool WaitForSeconds(float seconds);
  float timer = 0;

  // ---- slot screen ----
  plat::Ref<UINumber> uiNumber;
  plat::Ref<UIButton> uiButton;

  // ---- test outcomes armed by the cheat panel; machines read and clear them ----
  bool is_win_cheat = false;
  WinType win_cheat = WinType::Win;
  bool is_free_cheat = false;
  bool is_bonus_cheat = false;
  bool is_jackpot_cheat = false;

  // ---- hooks ----
  virtual void Init();
  virtual void ChangeBetting(int index) { (void)index; }
  virtual void UpdateCredits() {}
  virtual void SetCredits() {}
  virtual void CheckAutoPlay() {}
  virtual void ShowPopup() {}
  virtual void HidePopup() {}
  // The highest bet index the player's level and chips allow, at the cost of a spin at that bet
  // (the same rule as SlotInfo::GetTotalBet); 0 when none.
  virtual int GetLimitBet();
  virtual void ShowLevelPopup() {}
  virtual void HideLevelPopup() {}
  // Steps the bet up or down through ChangeBetting with its sounds; wraps at both ends.
  virtual void ChangeBetIndex(bool plus);
  // Steps the lines played within 1 .. PayLines, then refreshes through ChangeBetting.
  virtual void ChangePayLines(bool plus);
  Slot* AsSlot() override { return this; }
  void WinCheat(WinType winType) override;
  // The engine's win test pays a line of the armed tier's threshold plus one: every tier.
  bool ProducesTestWin(WinType tier) const override { return tier >= WinType::BigWin && tier <= WinType::SuperBigWin; }
  void FreeCheat() override { is_free_cheat = true; }
  void BonusCheat() override { is_bonus_cheat = true; }
  void JackpotCheat() override { is_jackpot_cheat = true; }
  // The result step; the base hands an analytics entry to the tracking manager.
  virtual void OnSpinResponseSuccess();
  virtual void OnSpinResponseError() {}
  virtual void OnLocalSpinResponseSuccess() {}

  // Guarded handlers act only while the machine is ready and the spin button is not held.
  virtual void OnClickUserInfoButton();
  virtual void OnClickInfoButton();
  virtual void OnClickShopButton();
  virtual void OnClickLobbyButton();
  virtual void OnClickBetUpButton();
  virtual void OnClickBetDownButton();
  virtual void OnClickPayLinesUpButton();
  virtual void OnClickPayLinesDownButton();
  virtual void OnClickMaxPayLinesButton();
  virtual void OnClickMaxBetButton();
  void OnClickBetButton() override {}
  void OnClickSpinButton() override {}
  void OnSpinButtonDown() override {}
  virtual void OnSpinButtonUp() {}
  virtual void OnSpinButtonDownEnd() {}
  void OnClickAutoButton() override {}
  void OnClickStopButton() override {}
  virtual void OnClickSkipButton() {}
  void OnClickCashOutButton() override {}
  virtual void OnClickCheatButton();
  // The test panel's button is shown only with the developer setting, where its press opens the
  // panel; a player never meets a live-looking button that does nothing.
  static void ShowTestPanelButton(plat::GameObject* button);
  virtual void OnClickSettingButton() {}
  virtual void OnClickInboxButton();

  // Popups named by the base.
  static constexpr const char* kProfilePopup = "Profile_popup";
  static constexpr const char* kOptionPopup = "GameOption";
  static constexpr const char* kShopPopup = "Shop_popup";
  static constexpr const char* kInboxPopup = "Inbox_popup";

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // The press of a paid spin whose stake is no chips (the medal machine's): opens it as PaidSpin
  // books it, with `stake`, the stake's worth in chips, and takes nothing.
  void BeginPaidSpin(uint64_t stake);
  // The armed outcome as the journal names it ("free", "bonus", "jackpot", "win:<type>", "").
  std::string ArmedOutcome() const;
  // Closes the spin journal once SpinOver() says the spin is over.
  void LateUpdate() override;
  // The spin in play is over: by default, ready for the next spin.
  virtual bool SpinOver() const { return ReadyForNextSpin(); }

  // The shared records of the data manager (nullptr only when it could not be made).
  static SlotInfo* slotInfo();
  static MyInfo* myInfo();
  // Ready to play and the spin button not held.
  static bool IsGuardOpen();
  // "se_button" from the machine's sound folder.
  static void PlayButtonSound();
  // Opens a popup by resource name through the GUI manager (its Init is not called).
  static void OpenPopup(const char* name);

 private:
  static void EnsureReset();
  static void PlayStepSound(int index);

  // Server -> client in insertion order (a server index occurs once).
  static std::vector<std::pair<int, int>> dicSymbolMapping;
  static bool mapCreated_;
};
