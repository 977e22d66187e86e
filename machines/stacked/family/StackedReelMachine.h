#pragma once
// The reel machine of the stacked-reel machines. One class serves the base machine (reel set 0,
// FreeGameReelMachineIndex 0) and the three free machines stacked in free games (1, 2, 3). It
// draws its window at the press, starts its reels, waits for them and shows the result: free
// games, the pick bonus, the jackpot, line wins (a big win handed to the controller, a normal win
// shown on the slot screen with its lines cycling) or nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/machine/ReelMachine.h"
#include "engine/machine/StateSteps.h"
#include "engine/reels/Teaser.h"
#include "StackedDraws.h"
#include "plat/anim.h"
#include "plat/object.h"

class StackedBonusGame;
class StackedReelLineEffect;
class StackedSlot;
class StackedUIInformation;
class UIButton;
class UINumber;
class UISingleJackpot;

class StackedReelMachine : public ReelMachine {
 public:
  enum class States {
    Ready = 0,
    AutoPlay = 1,
    Start = 2,
    Spin = 3,
    End = 4,
    Waiting = 5,
    Result = 6,
    WinJackpot = 7,
    WinJackpotEnd = 8,
    WinBonus = 9,
    WinBonusEnd = 10,
    WinFree = 11,
    WinFreeEnd = 12,
    FreeResult = 13,
    Win = 14,
    WinLine = 15,
    WinLineEnd = 16,
    LevelUP = 17,
    ReadyPopup = 1000
  };
  // Ledger sources of the feature credits.
  static constexpr std::string_view kFreeGames = "free games";
  static constexpr std::string_view kBonus = "bonus";
  static constexpr std::string_view kJackpot = "jackpot";
  static constexpr const char* kFreeSymbolList = "Json/Slot_Free_SymbolList";
  // The spinning table's values: 0 .. kFreeTableRandom - 1 name a shuffled symbol, kFreeTableRandom a random one.
  static constexpr int kFreeTableRandom = 8;

  // ---- template references ----
  std::vector<plat::Ref<StackedReelLineEffect>> arrReelLineEffect;
  std::vector<plat::Ref<plat::GameObject>> arrGoLineBack;
  plat::Ref<UISingleJackpot> uiJackpot;
  plat::Ref<StackedUIInformation> uiInformation;
  plat::Ref<StackedBonusGame> bonusGame;
  plat::Ref<UINumber> uiNumber;
  plat::Ref<UIButton> uiButton;
  int FreeGameReelMachineIndex = 0;
  // The machine's animator (S012 and S015 leave it unused; S002's: "IsSpin" and "IsWin").
  plat::Ref<plat::Animator> ani;

  // ---- the machine's values ----
  int machineNumber = 12;        // MyInfo.SlotIndex: pay table, sounds, cheats
  std::string logName = "S012";  // the machine's name in its log lines
  stacked::DrawSettings draw;
  int freeGames = 7;
  // A free machine's first reel may stop after freeReelBase + freeReelStep x its index.
  float freeReelBase = 4.6f;
  float freeReelStep = 1.5f;
  float payLineMargin = 80;
  float payLineDots = 50;
  float basePayLineZ = 80;
  float freePayLineZ = 2;
  // The base machine makes its pay-line pool at set-up (false: the controller asks for it).
  bool basePayLinesAtInit = true;
  // A free machine keeps its pay-line pool from free games to free games (false: it is made as
  // they start and destroyed as they end).
  bool freePayLinesKept = false;
  // The result display's sounds (empty: none): the three features' stop and a line win.
  std::string freeStopSound = "se_freespin_collect";
  std::string bonusStopSound;
  std::string jackpotStopSound = "se_jackpot_collect";
  std::string winSound = "se_reelwin";
  // The free-game win's symbols show this long before the controller starts the free games.
  float winFreeEndSeconds = 1;
  // A free spin's big win stops the music and counts with its sound; its collect resumes the music.
  bool freeBigWinMusic = false;
  // A base line win shows the normal-win banner (false: the machine shows its own, OnBaseWinShown).
  bool normalWinBanner = true;
  // The result step ends with the result's tracking event.
  bool sendResultTracking = false;

  // ---- state ----
  int free_symbol_count = 0;
  int bonus_symbol_count = 0;
  int jackpot_symbol_count = 0;
  // The teaser (Teasers below), asked as each reel begins to stop and, by a machine that shows
  // its effect, as each lands.
  teaser::Table teasers;
  bool isFreeGamesPaylines = false;
  std::vector<int> etc_symbol_list;
  int type_ready = 0;
  // The line evaluation planned at set-up.
  stacked::LineEvaluator evaluator;
  // The set-up found its data sound (tables, reels); false keeps the machine closed.
  bool setUpOk = false;

  void Init(Slot* owner, int index, int payLines) override;
  void RandomReelSymbols(int mode) override;
  void Spin() override;
  void StartSpin() override;
  // The draw (see the family's draws); the controller calls it right after OnClickSpinButton.
  void OnResponseSuccess() override;
  void SetForcedStopReels() override;
  void ShowWinSymbol(int symbolNum) override;
  void ShowAllWinLineAndSymbol() override;
  void ResetWinLinesAndSymbols() override;
  void CheckReelLineEffect(int reelIndex) override { (void)reelIndex; }
  bool CheckReelSpinDelay(int reelIndex) override;
  // The family's teasers: two free symbols on reels 1 and 2 hold reel 3 under effect 0; two
  // bonus symbols on reels 1 and 3, or jackpot symbols on reels 1 to 4, hold the last reel under
  // effect 2; "se_rwe" plays once with either.
  static std::vector<teaser::Rule> Teasers();
  // The window as the teaser counts it: a feature's symbol only where the draw found the window
  // holding it.
  IntGrid TeaserCells() const;
  // Reads the free-game spinning table (the argument is ignored); false, logged naming the
  // resource, row and field, when it is missing or holds a value outside 0 .. 8.
  bool SetFreeReelStripsJson(const std::string& assetName = {}) override;
  void SetSpinRandomIndex() override;
  int GetJsonReelStripsSymbolIndex(int code) override;
  void OnClickStopButton() override;
  std::string GetBigWinSound(WinType type) const override;
  void OnAllReelsStopped() override { ChangeState(States::End); }
  int PayTableNumber() const override { return machineNumber; }
  // The base machine checks the table; the free machines read the one it checked.
  std::optional<PayTableRules> PayRules() const override;

  void OnClickSpinButton();
  bool CheckReelSpecialSymbol(int reelIndex, int symbolIndex) const;
  void CheckAllSpecialSymbol();
  void SetReadyPopup(int tt);
  void ResetSpin();
  void ResetFreeStart();
  void ResetFreeSpin();
  void WinFreeGameHideSymbol();
  void CreatePayLines();
  void PaylineDestroy();
  // The base machine's pay-line pool (the family's: dots).
  virtual void CreateMainGamePayLines();
  // The level-up overlay's collect: pays the stored bonuses and resumes play.
  void LevelUp();
  // The free-game big-win popup's collect: this machine's spin is done.
  void FreeGameBigWin();
  bool IsDoneSpin() const;
  bool IsWin() const;
  // Highlights one reel's result cells: Hold where the cell shows symbolIndex, else Off.
  void ReelChangeSymbol(int reelIndex, int symbolIndex);
  // Sets the result cells of the first reelIndex reels to a state.
  void ReelsChangeSymbol(int reelIndex, Symbol::States states);
  // Hides the free-game background of reel 1 (element 0) or reel 5 (element 1) when shown.
  void ShowReelBackground(int reelIndex);
  void ResetWin() { ShowAllWinLineAndSymbol(); }
  void RandomFreeReelSymbols() { RandomReelSymbols(0); }
  bool IsFree() const { return FreeGameReelMachineIndex > 0; }
  // The button a player presses while this machine waits inside its bonus, or empty.
  std::string AnswerPath() const;

 protected:
  void Update() override;
  StackedSlot* Controller() const;
  // The result step; the draw hooks a machine replaces.
  virtual void StepResult();
  virtual void DrawBase(plat::RandomSource& results);
  virtual void DrawFree(plat::RandomSource& results);
  // The base draw's feature (the family's rule over the draw settings) and the free games it gives.
  virtual stacked::Feature TriggerOf(const stacked::SpecialCounts& counts) const;
  virtual int FreeGamesWon(const stacked::SpecialCounts& counts) const {
    (void)counts;
    return freeGames;
  }
  // The window's line dividend into reelSetInfo (the family's: the planned evaluator).
  virtual int EvaluateLines();
  // The paid spin's win type, BigWin and up making it a big win (the family's: the spin's win,
  // WinTotalPayout, in total bets against the win-type table).
  virtual WinType SpinWinType() const;
  virtual void StartBonus();
  // A base line win on show, a big win (handed to the controller next) or a normal one (the
  // family's: nothing more).
  virtual void OnBaseWinShown(bool big) { (void)big; }
  // The strips' step at the spin start (the family's: the free table's order in free games, the
  // starting strips otherwise).
  virtual void ShuffleStrips(bool freeGames);
  // A free machine's pay-line pool, before it moves under its parent (the family's: dots).
  virtual void CreateFreePayLinesPool();
  // Where a free machine's new pool goes (the family's: under its child of the controller's
  // paylines_parent).
  virtual void PlaceFreePayLines();

  // Pays the draw's line dividend (base or free spin) and makes the big-win check.
  void PayLines();

 private:
  // The per-frame steps of States (Update's table); Ready, AutoPlay, Spin and Waiting wait.
  statesteps::Frame StepStart();
  statesteps::Frame StepEnd();
  statesteps::Frame StepShowResult();
  statesteps::Frame StepWinJackpot();
  statesteps::Frame StepWinJackpotEnd();
  statesteps::Frame StepWinBonus();
  statesteps::Frame StepWinBonusEnd();
  statesteps::Frame StepWinFree();
  statesteps::Frame StepWinFreeEnd();
  statesteps::Frame StepFreeResult();
  statesteps::Frame StepWin();
  statesteps::Frame StepWinLines();
  statesteps::Frame StepLevelUP();
  // The ready step SetReadyPopup chose (type_ready); the state it picks runs in the same frame.
  statesteps::Frame StepReadyPopup();
};
