#pragma once
// The displays of machine 005: the medal and credit counters with their one-second count-ups, the
// made-up play-data window, the bet and state lamps, the chance display, the symbol cell and the
// win field.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "SpecialViews.h"
#include "engine/reels/ClipSymbol.h"
#include "engine/ui/UINumber.h"
#include "plat/anim.h"
#include "plat/object.h"
#include "plat/routine.h"
#include "plat/ui.h"

// The cabinet's number panel: "Credits" the medals in the tray, "Payout" the win being counted,
// "Count" the payout count (in bonus games the running bonus total) and "Balance" the chips outside
// the cabinet. Every change counts for one second of frame time; the payout counts keep the tray at
// 50 medals and change the medals above into chips when they end.
class S005UINumber : public UINumber {
 public:
  static constexpr int kBalanceLength = 20;
  static constexpr float kCountSeconds = 1.0f;
  static constexpr float kChainPause = 0.5f;

  plat::Ref<plat::Text> payout_text;
  plat::Ref<plat::Text> count_text;
  plat::Ref<plat::Text> balance_text;
  uint64_t payout = 0;   // medals being counted
  uint64_t oldCoin = 0;  // the bonus total counted so far

  // Fills the tray from the chips (50 medals, or what the chips buy) and shows both.
  void Set(SlotInfo* slotInfo, MyInfo* myInfo) override;
  // "Credits" and "Balance" show 0 until Join.
  void ZeroIntro() override;
  // Join: the balance counts up to chips and tray together, then the tray is topped up to 50 and
  // counts in while the balance falls by its worth.
  void UpdateWinCredits(const std::string& sound) override;
  // The lever of a paid game: cuts a running count and shows the tray after the stake. The stake
  // is medals, which the controller has taken and booked itself: no chips are taken and
  // `booking` is not read.
  bool UpdateBettingCredits(const MyInfo::StakeBooking& booking) override;
  // Cash Out: the tray counts into the balance, then the balance down to 0.
  void UpdateZeroChip(const std::string& sound) override;
  // A win outside bonus games: below 15 medals "Payout" counts alone, else "Count" with it.
  void UpdateWinPayout(uint64_t medals);
  void FreeGameStart() { oldCoin = 0; }
  // A win in bonus games: "Count" adds it to the bonus total.
  void UpdateFreeWinPayout(uint64_t medals);
  // Medals bought with the add-medal button: the balance moves from the shown to the real chips.
  void UpdateAddCoin(const std::string& sound);

  void CoinSet(uint64_t v);
  void PayoutSet(uint64_t v);
  void CountSet(uint64_t v);
  void BalanceSet(uint64_t v);
  bool Counting() const { return isShowWinCredits || isShowZeroCredits; }

  plat::Routine UpdateCredits() override;
  plat::Routine UpdateZeroCredites() override;

 protected:
  void Awake() override;

 private:
  plat::Routine UpdateBetCoin();
  // One payout count: `intoCount` also writes "Count" (from `countBase`), `intoPayout` "Payout".
  plat::Routine UpdatePayout(bool intoPayout, bool intoCount, uint64_t countBase);
  plat::Routine UpdateAddCoinRoutine();
  plat::Routine UpdateZeroCoin();
  // What a payout count shows with `counted` medals of it in: the tray capped at 50 and the
  // balance with the medals above.
  void ShowCounted(uint64_t counted);
  // The end of a payout count: the tray capped, the shown values made the real ones.
  void FinishPayout();
  void Step();  // one frame of the common count-up: the timer on, up to kCountSeconds
};

// The play-data panel: a made-up history drawn when the panel starts; BB, RB and today's spins
// rise over an hour of frame time. It reads no real play data.
class S005SpinDataWindow : public plat::Component {
 public:
  static constexpr float kHour = 3600.0f;

  plat::Ref<plat::Text> bb_text, rb_text, today_bb_text, today_rb_text;
  plat::Ref<plat::Text> before1_bb_text, before1_rb_text, before2_bb_text, before2_rb_text;
  plat::Ref<plat::Text> current_spin_text, last_payout_text, today_spin_text;
  float timer = 0;
  bool is_start_update = false;
  std::array<int, 3> arr_dummy_count{};
  int dummy_spin_count = 0;

 protected:
  void Start() override;
  void Update() override;
};

// The lamps of lines 2-3 and 4-5 and the four state lamps (start, replay, wait, insert medal).
class S005BetEffect : public plat::Component {
 public:
  enum class States : int { Start = 0, Replay = 1, ReplaySpin = 2, Wait = 3, Incert = 4 };

  std::vector<plat::Ref<plat::Animation>> arr_bet_effect;     // [1] lines 2-3, [2] lines 4-5
  std::vector<plat::Ref<plat::Animation>> arr_states_effect;  // start, replay, wait, insert medal

  // The lamps and the lit lines of bet index `index`: 1, 3 or 5 lines.
  void ShowBetEffect(int index);
  // MAX BET's flash of the lamps not yet lit.
  void ShowAllBetEffect();
  // The lamps out after a result and one line lit.
  void HideBetEffect(int lines);
  void ShowStatesEffect(States state);

 private:
  static void Play(const std::vector<plat::Ref<plat::Animation>>& lamps, size_t k, const char* clip);
};

// The chance display: the animator's flags "step1" to "step3" and the trigger "iswin".
class S005ChanceEffect : public plat::Component {
 public:
  plat::Ref<plat::Animator> ani;
  void ShowEffect(int count);
  void DirectWinEffect();
  void HideEffect();
};

// A symbol cell: the replay's win clip is "symbol_Respin_win_ani", the others'
// "symbol{n}_win_ani" with the symbol's index.
class S005Symbol : public ClipSymbol {
 protected:
  std::string WinClip() const override;
};

// The win field, and beside it the bonus plate: the games a bonus has left while it runs and its
// total once its last game is settled, until the next lever.
class S005UIInformation : public SpecialUIInformation {
 public:
  plat::Ref<plat::GameObject> bonus_plate;
  plat::Ref<plat::Text> bonus_text;

  void InitFreeGames();
  void ShowBonusLeft(int games);
  void ShowBonusTotal(uint64_t medals);
  void HideBonus();

 protected:
  void Start() override {}

 private:
  void ShowBonus(std::string text);
};
