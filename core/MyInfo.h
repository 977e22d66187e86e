#pragma once
// The player in memory: chips, level, experience, pending level-up bonuses, bonus timers and
// flags, the picture and the number of the machine being played. Owns the player record and the
// spin statistics and stores them in the preferences.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/LocalData.h"
#include "core/SpinData.h"
#include "core/SpinJournal.h"
#include "plat/clock.h"

namespace plat {
class Sprite;
}

enum class Platform : int32_t { iOS = 1, Android = 2 };

// The lobby's top bar as the player record reaches it; the lobby registers where to find it.
class IChipDisplay {
 public:
  virtual ~IChipDisplay() = default;
  virtual void SetChipNum(uint64_t value) = 0;
};

class MyInfo {
 public:
  static constexpr std::string_view kLocalDataKey = "com.QZ.Marivell";
  static constexpr std::string_view kSpinDataKey = "com.QZ.spindata";
  // Secure-store key of the social access token.
  static constexpr std::string_view kTokenKey = "facebook_token";
  static constexpr std::string_view kLevelTable = "Json/level_Info";
  static constexpr int64_t kTimeBonusSeconds = 1200;
  static constexpr int64_t kShopBonusSeconds = 2400;

  // The player record, or a first-run record (created and saved) when none can be read.
  LocalData& Load(bool sound = false);
  // The statistics, or a zeroed record (created and saved).
  SpinData& SpinDataLoad(bool sound = false);
  // Reads the level table and derives the live values. False, with `error` naming the resource
  // and the element, when the table is missing or malformed.
  bool LoadInfo(std::string* error = nullptr);

  // Stores the player record as it is (the live balance is not copied into it).
  void Save();
  // Copies Chip, Level, Exp and the pending level-up bonuses into the record, then saves.
  void LocalDataSave();
  // As LocalDataSave, counting the medal machine's coins at the current stake into the chips
  // (Holdings).
  void LocalCoinDataSave();
  // What the player holds, in chips: Chip plus the medal machine's coins (BetCoin) at the current
  // stake (SlotInfo's Bet). Chip alone when no machine holds coins; at most the 64-bit range.
  uint64_t Holdings() const;
  // Shows Chip in the lobby's top bar, when one is open.
  void UpdateChip() const;
  static inline IChipDisplay* (*chipDisplay)() = nullptr;
  void SpinDataSave();
  // Applies level-ups: one bonus entry per level gained. Credits no chips and saves nothing.
  void CheckLocalLevelup();
  // Debug reset: a new record with 10,000,000 chips at level 1, saved.
  void InfoReset();
  // Sets the level and the experience it needs (0, and no experience, beyond the level table).
  void SetLevel(int32_t level);
  // For the developer's play-script lines. SetLevelAndSave puts the player at the start of
  // `level` (1 to the top level, LevelCount() + 1: no experience into it, MaxExp from the level
  // table) and saves, as a level-up leaves the record; false, with `error`, for a level outside
  // the table. SetChipsAndSave sets the balance (shown at once, no count-up) and saves it.
  bool SetLevelAndSave(int32_t level, std::string* error);
  void SetChipsAndSave(uint64_t chips);

  // ---- the chips ----
  // Chip is written here only. A spin's chips leave through Stake and come back through
  // CreditWin; every other movement has its own member below. None of them saves unless it says
  // so: the caller saves with what it books. OldChip, the credit meter's base, is the views'.
  //
  // How a stake is booked besides the chips it takes: the paid spin it opens, in the spin ledger
  // and the journal (the catalogue machine, what the machine carries into the spin in its maths
  // entry's words and the test panel's outcome, as BeginSpin), or, with `intoOpenSpin`, a further
  // paid game of the spin already open (as AddSpinStake).
  struct StakeBooking {
    int machine = -1;
    std::string state;
    std::string forced;
    bool intoOpenSpin = false;
    static StakeBooking IntoOpenSpin() {
      StakeBooking booking;
      booking.intoOpenSpin = true;
      return booking;
    }
  };
  // The stake of a paid game: false, with nothing taken or booked, when the player holds fewer
  // than `amount` chips; otherwise books it as `booking` says, then takes it.
  bool Stake(uint64_t amount, StakeBooking booking);
  // The one credit of a spin's win: adds `amount` to the balance, saturating at the chips type's
  // largest value (a wrapped balance would leave almost nothing), and books it into the open spin
  // of the spin ledger under `source`.
  void CreditWin(std::string_view source, uint64_t amount);
  // A win paid into the medal machine's tray: `medals` worth `bet` chips each, booked as chips won
  // under `source` (the ledger and the journal, as CreditWin), held as medals (BetCoin); the chips
  // are unchanged.
  void CreditWinInMedals(std::string_view source, uint64_t medals, uint64_t bet);
  // The medal machine's purse after chips and medals were exchanged (the tray filled, topped up,
  // capped, cashed out): the chips and the medals it leaves. Books nothing: the exchange is worth
  // what it takes.
  void SetMedalPurse(uint64_t chips, uint64_t medals);
  // The stake of a game outside the spin ledger (the double-ups): false, with nothing taken, when
  // it exceeds the chips; otherwise taken. The game journals itself.
  bool StakeOutsideSpin(uint64_t amount);
  // Chips that are no spin's win: rewards (popups, the bonus wheel) and the double-ups' pay.
  // Saturating; booked into no spin.
  void CreditOutsideSpin(uint64_t amount);
  // Credits every pending level-up bonus (saturating), books each into the spin ledger's open
  // spin as a level-up bonus, empties the list and saves at once: a bonus credited only in memory
  // would be lost if the game ended now. Nothing when none is pending.
  void CollectLevelUpBonuses();
  // Sets the balance outright (the tester's code, a harness's chips); books nothing. The meter's
  // base (OldChip) is left as it is.
  void SetChips(uint64_t chips);

  // ---- the spin journal (core/SpinJournal.h) ----
  // Each paid game is numbered at its press: the journal carries the number, and the record keeps
  // it with the machine and the stake (StakedSpin) until the game is settled, so that only the
  // record's own open game is ever settled, and once.
  //
  // The press of a paid spin of catalogue machine `machine`: opens the spin in the spin ledger and
  // the journal with the stake, the bet index and the result stream's state, `state`, what the
  // machine carries into the spin, and `forced`, the test panel's outcome. Saved by the save that
  // takes the stake.
  void BeginSpin(int machine, uint64_t stake, std::string state = {}, std::string forced = {});
  // Opens `journal` as the game in flight, numbered as the record's next one (the double-up opens
  // its game so, without a spin of the spin ledger).
  void OpenJournal(SpinJournal journal);
  // What the game in flight has come to, in its maths entry's words; the caller saves.
  void SetJournalState(std::string state) {
    if (journal_) journal_->state = std::move(state);
  }
  // The player's answer inside the spin (a choice, a pick), with the stream's state after it;
  // the caller saves.
  void AnswerSpin(int value);
  // The player's answer for round `round` of a game that draws nothing after its answers (the
  // double-up's colours): replaces that round's answer, or is the next round's; no stream state is
  // kept. The caller saves.
  void AnswerRound(size_t round, int value);
  // A paid game the open spin led to takes `stake` (booked into the spin ledger's open spin and
  // kept in the journal); the caller saves with the stake taken.
  void AddSpinStake(uint64_t stake);
  // The spin is over: nothing of it is owed. Saved at once.
  void EndSpin();
  const std::optional<SpinJournal>& OpenSpin() const { return journal_; }
  // The serial of the open journal while it books a spin of the spin ledger (not the double-up's
  // game); nothing otherwise.
  std::optional<uint64_t> OpenLedgerSpin() const;
  // The spin the last run left unfinished (read by LoadInfo), until SettleInterruptedSpin.
  const std::optional<SpinJournal>& InterruptedSpin() const { return interrupted_; }
  // The stored journal the last run left when it could not be decoded (its text and why), until
  // SetAsideUnreadableSpin.
  const std::optional<std::pair<std::string, std::string>>& UnreadableSpin() const { return unreadable_; }
  // The open journal becomes the interrupted spin (its machine is gone); nothing is saved.
  void CutOpenSpin();
  // The game the record staked and has not settled, as the record itself proves it; nothing
  // when every game it staked is settled, or for a record from before games were numbered.
  std::optional<StakedSpin> UnsettledSpin() const;
  // True for a record read from a version that did not number games, until it settles one.
  bool Unnumbered() const { return !localData.spinsNumbered; }
  // Credits `owed` for the interrupted spin (saturating), takes `charged` (stakes of its games
  // still to come; never below no chips), forgets it and marks the record's game settled, in one
  // save. Returns the chips taken.
  uint64_t SettleInterruptedSpin(uint64_t owed, uint64_t charged = 0);
  // Keeps the interrupted spin's journal, one that cannot be settled, aside under kJournalKey +
  // ".unreadable-<UTC time>" in the preferences, refunds `refund` (saturating), forgets it and
  // marks the record's game settled, in one save; returns the key it is kept under.
  std::string RefuseInterruptedSpin(uint64_t refund);
  // The name a journal that cannot be replayed is kept aside under (see KeepUnreadable).
  static constexpr std::string_view kJournalKey = "spin_journal";

  // ---- members of the player record ----
  uint32_t Id() const { return localData.Id; }
  bool Welcome() const { return localData.is_welcome; }
  void SetWelcome(bool v) { localData.is_welcome = v; }
  bool WelcomeBonus() const { return localData.is_welcome_bonus; }
  void SetWelcomeBonus(bool v) { localData.is_welcome_bonus = v; }
  int32_t Welcome_Spin_Count() const { return localData.welcome_spin_count; }
  void SetWelcome_Spin_Count(int32_t v) { localData.welcome_spin_count = v; }
  const std::optional<std::string>& FaceBookID() const { return localData.facebook_id; }
  void SetFaceBookID(std::optional<std::string> v) { localData.facebook_id = std::move(v); }
  const std::optional<std::string>& NickName() const { return localData.NickName; }
  void SetNickName(std::optional<std::string> v) { localData.NickName = std::move(v); }
  plat::DateTimeUtc LastWheelBonusTime() const { return localData.last_bonus_time; }
  void SetLastWheelBonusTime(plat::DateTimeUtc v) { localData.last_bonus_time = v; }
  int32_t ContinueBonusCount() const { return localData.continue_bonus_count; }
  void SetContinueBonusCount(int32_t v) { localData.continue_bonus_count = v; }
  bool IsMusic() const { return localData.IsMusic; }
  void SetIsMusic(bool v) { localData.IsMusic = v; }
  bool IsSFX() const { return localData.IsSFX; }
  void SetIsSFX(bool v) { localData.IsSFX = v; }

  // The social access token, kept only in the platform's secure store; never logged.
  std::optional<std::string> FaceBookToken() const;
  void SetFaceBookToken(const std::optional<std::string>& token);

  const LocalData& GetLocalData() const { return localData; }
  SpinData& GetSpinData() { return spinData; }
  const SpinData& GetSpinData() const { return spinData; }

  // Level table rows (from 0: level k + 1).
  size_t LevelCount() const { return arr_max_exp.size(); }

  // ---- live values ----
  Platform platform = Platform::Android;
  int32_t SlotIndex = 0;  // machine being loaded or played; -1 after leaving one
  uint64_t Chip = 0;
  uint64_t OldChip = 0;
  int32_t Level = 0;
  int32_t OldLevel = 0;
  uint64_t Exp = 0;
  uint64_t MaxExp = 0;  // experience needed to leave the level; 0 at the top level
  std::vector<uint64_t> LevelUpBonusList;
  const plat::Sprite* MyFace = nullptr;
  bool wheel_bonus = false;
  bool time_bonus = false;
  int64_t time_bonus_last_time = 0;
  bool shop_bonus = false;
  int64_t time_shop_bonus_last_time = 0;
  uint64_t BetCoin = 0;
  uint64_t BetOldCoin = 0;

 private:
  // Books a win of `amount` chips into the spin ledger's open spin and the journal.
  void BookWin(std::string_view source, uint64_t amount);
  void MigratePlainToken();
  // Copies the journal and the record's numbered game into the record (each save does).
  void StoreJournal();
  void ApplyMaxExp();
  // Credits (and saves) the level-up bonuses the record still holds: the last run ended before
  // they were collected.
  void PayPendingLevelUpBonuses();
  // The reward timer `key` of the temporary store and whether `cooldown` seconds have passed.
  void LoadRewardTimer(std::string_view key, int64_t cooldown, bool& available, int64_t& lastTime);

  LocalData localData;
  SpinData spinData;
  std::optional<SpinJournal> journal_;
  std::optional<SpinJournal> interrupted_;
  std::optional<std::pair<std::string, std::string>> unreadable_;
  // The record's last numbered game and whether it is still to be settled (LocalData's spin_*
  // members), live.
  StakedSpin staked_;
  bool spinOpen_ = false;
  bool ledgerSpin_ = false;  // the open journal books a spin of the spin ledger
  std::vector<uint64_t> arr_max_exp;
  std::vector<uint64_t> arr_levelup_coin;
};
