#pragma once
// The reel machine of machine 005: three reels of three rows over the strips of
// "Json/Slot005_Normal_SymbolList". The lever starts a game (the aimed line and the bonus-game
// table drawn, S005Game.h); each reel spins until its stop button and snaps where the reel control
// says; the chance display follows the first two stops; the third reel to stand settles the game
// once (pays into the tray, replays, the GOGO lamp, bonus games) and the display cycles the win.
//
// The family's states (SpecialReelMachine.h): Start raises and spins every reel; Result settles;
// Respin, its own, arms a replay after 1 s; the win lines cycle (all 2 s, each 1 s, all again).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "S005Game.h"
#include "S005Views.h"
#include "SpecialReelMachine.h"
#include "engine/ui/UIButton.h"
#include "plat/anim.h"
#include "plat/object.h"
#include "S005Number.h"

class S005;

class S005ReelMachine : public SpecialReelMachine {
 public:
  static constexpr float kRespinSeconds = 1.0f;
  static constexpr float kWinWaitSeconds = 1.0f;
  static constexpr float kAllLinesSeconds = 2.0f;
  static constexpr float kOneLineSeconds = 1.0f;

  S005ReelMachine();

  // The controller, for the bet lamps, the bet reset and is_win_wait; set again at set-up.
  static plat::Ref<S005> slots;
  plat::Ref<S005UINumber> uiNumber;
  plat::Ref<UIButton> uiButton;
  plat::Ref<S005UIInformation> uiInformation;
  plat::Ref<S005ChanceEffect> chance_effect;
  std::vector<plat::Ref<plat::Animation>> arr_border_effect_ani;

  bool is_win_gogobonus = false;
  bool is_direct_bonus = false;
  bool is_chance_check = false;
  std::vector<int> stop_reel_index_list;

  void Init(Slot* owner, int index, int payLines) override;
  // Reads the strips ("N1" to "N3", 21 rows of symbols 0 to 6 or 22); false (logged, naming the
  // resource, row and key) for any other table, and the machine stays closed.
  bool SetReelStripsJson(int downCount, int upCount, const std::string& assetName = {}) override;
  void CreateReelDataArray() override;
  // The reels with their start cells: an even cell drawn for each reel.
  void CreateReelAndSymbol() override;
  // No reel is readied: only the stop buttons do.
  void InitReelSymbol(bool /*isFirstReelStopReady*/) override { ReelMachine::InitReelSymbol(false); }
  // The lever: the per-game reset, the lever's draws, state Start.
  void Spin() override;
  // A stop button: that reel stops on its next frame.
  void SetForcedStopReel(int reelIndex) override;
  // Each reel as it stands: the chance display, and the game's result at the third.
  void CheckReelLineEffect(int reelIndex) override;
  // The response in the lever's click: the reels may stop; the model player's stop plan is drawn.
  void OnSpinResponseSuccess();

  // The test panel's win: this game's stops read the paying cells in place of the cursor.
  void ForceWin() { forced_ = s005::WinStops(strips_); }
  // Where reel `reel` with its cursor at `unsteered` snaps (drawing where the reel control
  // draws); remembered for the result.
  int SnapStop(int reel, int unsteered);
  // Reels not spinning.
  int GetReelStopCount() const;

  // ---- what the controller and the kit read ----
  const s005::GameState& Game() const { return game_; }
  const s005::Strips& Strips() const { return strips_; }
  const s005::StopPlan& Plan() const { return plan_; }
  const std::optional<s005::GameResult>& LastResult() const { return last_; }
  bool GameRunning() const { return running_; }
  // Where each reel snapped in this game.
  const std::array<int, 3>& Positions() const { return positions_; }
  // Stop presses taken in this game.
  int StopsPressed() const { return stopsPressed_; }
  // The lamp lit (the GOGO bonus waits).
  bool LampLit() const { return game_.lampLit; }

  // ---- developer routines; nothing in play calls them ----
  // The window as it stands: a replay symbol on any reel's middle row sets IsWinBonusGames. Pays
  // nothing (0).
  int CheckPayOut();
  // The lamp is lit or this game's lamp draw won.
  bool GetGoGoBonus() const { return game_.lampLit || is_win_gogobonus; }
  // A ribbon pool of the machine's lines, sized by the canvas's scale factor; the machine draws
  // no pay lines (its lamps show the lines played).
  void CreatePayLine() { CreateScaledPayLinesPool(); }

 protected:
  void ResultStep() override;
  // Respin: after its second the replay is armed and the lever live again.
  void StepOwn(States state) override;
  int& WinLineCursor() override { return winLineCount_; }

 private:
  void StartBonus(int games);
  // A result's win: the win field counts on from what the play has won, and the medal counters
  // count it (into the bonus total in a bonus).
  void ShowWin(uint64_t medals, bool bonusWin);
  void Border(const char* clip);
  void ResetBet();
  S005* Controller() const;

  s005::Strips strips_{};
  s005::GameState game_;
  s005::Control control_;
  s005::StopPlan plan_;
  std::optional<s005::GameResult> last_;
  std::array<int, 3> positions_{};
  std::array<int, 3> forced_{-1, -1, -1};
  bool paid_ = false;
  bool inBonus_ = false;
  bool lampGame_ = false;
  bool running_ = false;
  int endSpins_ = 0;
  int stopsPressed_ = 0;
  int winLineCount_ = 0;
  uint64_t bonusTotal_ = 0;  // medals won from the game that started the bonus on
  // Chips won since the lever of a plain machine: a play goes on through its replays, the lamp's
  // games and a bonus, and is booked as one spin.
  uint64_t playWon_ = 0;
};
