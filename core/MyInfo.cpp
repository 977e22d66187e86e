/*
 * Keeps the player's running chips, level, EXP and medals, and moves them to and from the stored
 * record. Load fills the record first; LoadInfo then reads the level table and copies the record
 * into the running values, so it must come second. Play changes only the running values and the
 * open spin's journal; LocalDataSave or LocalCoinDataSave copies them back and stores them in one
 * write. A spin runs from Stake through answers and wins to EndSpin; one that a quit cut short
 * comes back from the record and waits to be settled or refused.
 */
#include "core/MyInfo.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/PlayerPrefsSerializer.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "plat/asset.h"
#include "plat/engine.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/random.h"
#include "plat/resources.h"
#include "plat/sdk.h"

namespace {

// The store belongs to the running engine. Without an engine the result is nullptr, which the
// token methods below take as "no token" or "nothing to do".
plat::SecureStore* CurrentSecureStore() {
  plat::Engine* engine = plat::Engine::currentOrNull();
  if (!engine) {
    plat::Log::Error("MyInfo.FaceBookToken():: no engine is running; the secure store is unavailable");
    return nullptr;
  }
  return &engine->secureStore();
}

// A level-table value: a JSON integer in the signed 32-bit range, at least `minimum`.
std::optional<uint64_t> TableValue(const plat::Json& row, const char* key, int64_t minimum, size_t rowIndex,
                                   std::string* error) {
  auto fail = [&](std::string_view what) -> std::optional<uint64_t> {
    if (error) *error = fmt::format("\"{}\" row {}: member \"{}\" {}", MyInfo::kLevelTable, rowIndex, key, what);
    return std::nullopt;
  };
  const auto it = row.find(key);
  if (it == row.end()) return fail("is missing");
  if (!it->is_number_integer()) return fail("is not an integer");
  int64_t v = 0;
  if (it->is_number_unsigned()) {
    const uint64_t u = it->get<uint64_t>();
    // Tested while still unsigned: the cast below would turn a value above the signed 64-bit range
    // negative, 2^64 - 1 into -1, and the message would then name the wrong reason or value.
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return fail("is outside the 32-bit range");
    v = static_cast<int64_t>(u);
  } else {
    v = it->get<int64_t>();
  }
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
    return fail("is outside the 32-bit range");
  if (v < minimum) return fail(fmt::format("is {}, below {}", v, minimum));
  return static_cast<uint64_t>(v);
}

// Writes the form SplitBonuses reads: {500, 1200} becomes "500,1200", and an empty list becomes
// empty text.
std::string JoinBonuses(const std::vector<uint64_t>& bonuses) {
  std::string out;
  for (uint64_t b : bonuses) {
    if (!out.empty()) out += ',';
    out += std::to_string(b);
  }
  return out;
}

// The stored list; entries that are not decimal chip amounts are dropped (logged).
std::vector<uint64_t> SplitBonuses(std::string_view text) {
  std::vector<uint64_t> out;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    uint64_t v = 0;
    const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 with `ptr`
    // short of the end. Comparing `ptr` with the end rejects such an entry; an amount too large
    // for 64 bits is rejected through `ec`.
    if (ec == std::errc() && ptr == item.data() + item.size() && !item.empty()) {
      out.push_back(v);
    } else {
      plat::Log::Warning(fmt::format("MyInfo.LoadInfo():: stored level-up bonus '{}' is not a chip amount; dropped",
                                     item.substr(0, 40)));
    }
    if (comma == std::string_view::npos) break;
    // A trailing comma leaves the text empty here and ends the loop quietly, while a leading or
    // doubled comma yields an empty entry that is logged and dropped.
    text.remove_prefix(comma + 1);
  }
  return out;
}

}  // namespace

// Fills only `localData`; the running chips, level and EXP keep their values until LoadInfo. When
// the serializer returns nothing, the player counts as new and a first-run record is stored at
// once.
LocalData& MyInfo::Load(bool sound) {
  (void)sound;
  if (auto loaded = PlayerPrefsSerializer<LocalData>::Load(kLocalDataKey)) {
    localData = std::move(*loaded);
    MigratePlainToken();
    return localData;
  }
  // A new player: the ad network hears of it.
  plat::Sdks::adNetwork().NotifyNewUser();
  localData = LocalData::FirstRun(plat::Clock::Now());
  Save();
  return localData;
}

void MyInfo::MigratePlainToken() {
  if (!localData.facebook_token) return;
  std::optional<std::string> token = std::move(localData.facebook_token);
  // Moving from an optional leaves it holding a moved-from string, so this reset is what makes the
  // member empty. An empty token is cleared the same way without touching the secure store.
  localData.facebook_token.reset();
  if (!token->empty()) {
    SetFaceBookToken(token);
    plat::Log::Info("MyInfo.Load():: the stored access token was moved to the secure store");
  }
  // The record no longer carries the token in plain text.
  Save();
}

SpinData& MyInfo::SpinDataLoad(bool sound) {
  (void)sound;
  if (auto loaded = PlayerPrefsSerializer<SpinData>::Load(kSpinDataKey)) {
    spinData = *loaded;
    return spinData;
  }
  spinData = SpinData{};
  SpinDataSave();
  return spinData;
}

// Needs `localData` to be loaded already. Every failure return comes before the first member is
// assigned, so a bad table leaves the running values and the old table as they were.
bool MyInfo::LoadInfo(std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  const auto* asset = plat::Resources::Load<plat::TextAsset>(kLevelTable);
  if (!asset) return fail(fmt::format("\"{}\" not found", kLevelTable));
  const auto table = plat::TryParseJson(asset->text);
  if (!table) return fail(fmt::format("\"{}\" is not valid JSON", kLevelTable));
  if (!table->is_array()) return fail(fmt::format("\"{}\" is not a JSON array", kLevelTable));
  if (table->empty()) return fail(fmt::format("\"{}\" has no rows", kLevelTable));

  // Rows are collected in locals and moved into the members only once the whole table has passed.
  std::vector<uint64_t> maxExp;
  std::vector<uint64_t> coins;
  for (size_t i = 0; i < table->size(); ++i) {
    const plat::Json& row = (*table)[i];
    if (!row.is_object()) return fail(fmt::format("\"{}\" row {} is not an object", kLevelTable, i));
    std::string why;
    // An EXP of 0 would read as the top level, so every row needs at least 1.
    const auto exp = TableValue(row, "EXP", 1, i, &why);
    if (!exp) return fail(why);
    const auto bc = TableValue(row, "BC", 0, i, &why);
    if (!bc) return fail(why);
    maxExp.push_back(*exp);
    coins.push_back(*bc);
  }
  // Bonuses still pending are taken from the stored list further down; entries left here from
  // before would be written back to the record by the next save.
  LevelUpBonusList.clear();
  arr_max_exp = std::move(maxExp);
  arr_levelup_coin = std::move(coins);

  Chip = localData.LocalChip;
  Level = localData.local_level;
  Exp = localData.local_exp;
  if (Level < 1) {
    plat::Log::Warning(fmt::format("MyInfo.LoadInfo():: stored level {} is below 1, level 1 is used", Level));
    Level = 1;
  }
  ApplyMaxExp();
  // The spin state is rebuilt from the record before PayPendingLevelUpBonuses, because that call
  // may save. StoreJournal would then write these members over the stored spin, and an interrupted
  // one would be lost.
  journal_.reset();
  interrupted_.reset();
  unreadable_.reset();
  ledgerSpin_ = false;
  staked_ = {localData.spin_serial, localData.spin_machine, localData.spin_stake};
  // Kept apart from the journal text: even when the journal cannot be decoded, this flag and the
  // stake above still tell that a spin was left open.
  spinOpen_ = localData.spin_open;
  if (!localData.spin_journal.empty()) {
    std::string why;
    interrupted_ = SpinJournal::Decode(localData.spin_journal, &why);
    // Nothing in it can be trusted, not even its stake: it stays stored, and the settlement keeps
    // it aside with what the record itself proves was staked.
    if (!interrupted_) {
      unreadable_.emplace(localData.spin_journal, why);
      plat::Log::Warning(fmt::format(
          "MyInfo.LoadInfo():: the stored spin journal is unreadable ({}); it is kept and not settled", why));
    }
  }
  PayPendingLevelUpBonuses();

  if (SoundManager* sound = SoundManager::Instance()) {
    sound->SetIsBgmOn(localData.IsMusic);
    sound->IsEffectOn = localData.IsSFX;
  }

  LoadRewardTimer("timebonus", kTimeBonusSeconds, time_bonus, time_bonus_last_time);
  LoadRewardTimer("shopbonus", kShopBonusSeconds, shop_bonus, time_shop_bonus_last_time);
  return true;
}

// Raises a level below 1 to 1, because ApplyMaxExp indexes the table with Level - 1. Nothing is
// saved here.
void MyInfo::SetLevel(int32_t level) {
  Level = level < 1 ? 1 : level;
  ApplyMaxExp();
}

// Credits the bonuses the last run earned but did not collect. Entries are checked against the
// level table first: if its largest bonus is 300, a stored "200,900" pays 200 and drops 900. Needs
// the table, Chip and the spin state in place, since it may save.
void MyInfo::PayPendingLevelUpBonuses() {
  std::vector<uint64_t> pending = SplitBonuses(localData.levelup_bonus_list);
  // Each is the bonus of one level passed: none is above the level table's largest, and no more
  // are pending than the table has levels.
  const uint64_t largest =
      arr_levelup_coin.empty() ? 0 : *std::max_element(arr_levelup_coin.begin(), arr_levelup_coin.end());
  const size_t before = pending.size();
  std::erase_if(pending, [largest](uint64_t b) { return b > largest; });
  if (pending.size() < before)
    plat::Log::Warning(
        fmt::format("MyInfo.LoadInfo():: {} stored level-up bonus(es) above {}, the largest \"{}\" pays, "
                    "are dropped",
                    before - pending.size(), largest, kLevelTable));
  if (pending.size() > arr_levelup_coin.size()) {
    plat::Log::Warning(
        fmt::format("MyInfo.LoadInfo():: {} stored level-up bonuses are more than the {} levels of "
                    "\"{}\"; the first {} are kept",
                    pending.size(), arr_levelup_coin.size(), kLevelTable, arr_levelup_coin.size()));
    pending.resize(arr_levelup_coin.size());
  }
  if (pending.empty()) {
    // Entries were stored but none survived the checks. Saving writes the empty running list over
    // them, so the same warnings do not return at the next start.
    if (!localData.levelup_bonus_list.empty()) LocalDataSave();
    return;
  }
  uint64_t sum = 0;
  for (uint64_t b : pending) sum = Util::SaturatingAdd(sum, b);
  Chip = Util::SaturatingAdd(Chip, sum);
  // Emptied before the save, so that the raised chips and the empty list reach the record in the
  // same write and a later start cannot pay the bonuses again.
  LevelUpBonusList.clear();
  LocalDataSave();
  plat::Log::Info(
      fmt::format("MyInfo.LoadInfo():: {} level-up bonus(es) of {} chips left uncollected by the last "
                  "run are credited; {} chips",
                  pending.size(), sum, Chip));
}

// Sets the EXP limit for the current level, which must be at least 1. With three rows, level 3
// uses the last row and level 4 is the top. A MaxExp of 0 marks the top level, where EXP is held
// at 0; with no table loaded every level counts as the top.
void MyInfo::ApplyMaxExp() {
  if (Level > static_cast<int64_t>(arr_max_exp.size())) {
    Exp = 0;
    MaxExp = 0;
  } else {
    MaxExp = arr_max_exp[static_cast<size_t>(Level - 1)];
  }
}

// Without a stored stamp, or without a data manager, the reward is available at once and
// `lastTime` is left untouched.
void MyInfo::LoadRewardTimer(std::string_view key, int64_t cooldown, bool& available, int64_t& lastTime) {
  DataManager* data = DataManager::Instance();
  const std::optional<int64_t> stored = data ? data->GetKeyDataInt64(key) : std::nullopt;
  if (!stored) {
    available = true;
    return;
  }
  lastTime = *stored;
  // Whatever the stored stamp (damaged, far in the past or the future), the wait is at most one
  // cooldown.
  available = Util::CooldownRemaining(lastTime, Util::GetUnixEpochTime(), cooldown) == 0;
}

void MyInfo::Save() { PlayerPrefsSerializer<LocalData>::Save(kLocalDataKey, localData); }

// Copies the running values into the record and stores it. Medals in BetCoin are not counted here;
// LocalCoinDataSave is the variant that includes them.
void MyInfo::LocalDataSave() {
  localData.LocalChip = Chip;
  localData.local_level = Level;
  localData.local_exp = Exp;
  localData.levelup_bonus_list = JoinBonuses(LevelUpBonusList);
  StoreJournal();
  Save();
}

// The player's worth in chips: 100 chips and 5 medals at a bet of 20 make 200. Without slot
// information the bet is 0 and medals add nothing. On overflow the largest 64-bit value is
// returned instead of a wrapped, smaller one.
uint64_t MyInfo::Holdings() const {
  uint64_t bet = 0;
  if (DataManager* data = DataManager::Instance(); data && data->slotInfo) bet = data->slotInfo->Bet;
  uint64_t coins = 0;
  uint64_t total = 0;
  if (__builtin_mul_overflow(BetCoin, bet, &coins) || __builtin_add_overflow(Chip, coins, &total)) {
    plat::Log::Error(
        fmt::format("MyInfo.Holdings():: {} chips + {} coins x {} exceed the 64-bit range", Chip, BetCoin, bet));
    return std::numeric_limits<uint64_t>::max();
  }
  return total;
}

// Only the record receives the combined total. Chip and BetCoin stay as they are, so repeated
// saves do not count the medals twice.
void MyInfo::LocalCoinDataSave() {
  const uint64_t total = Holdings();
  localData.LocalChip = total;
  localData.local_level = Level;
  localData.local_exp = Exp;
  localData.levelup_bonus_list = JoinBonuses(LevelUpBonusList);
  StoreJournal();
  Save();
}

void MyInfo::SpinDataSave() { PlayerPrefsSerializer<SpinData>::Save(kSpinDataKey, spinData); }

// Turns surplus EXP into levels, possibly several at once. EXP equal to the limit is not enough.
// With limits {100, 200}, level 1 and 350 EXP: level 2 with 250 left, then level 3, which is past
// the table, so EXP and limit become 0. Two bonuses are queued; they are neither paid nor saved
// here, which is left to CollectLevelUpBonuses.
void MyInfo::CheckLocalLevelup() {
  if (MaxExp == 0 || Exp <= MaxExp) return;
  const int64_t rows = static_cast<int64_t>(arr_max_exp.size());
  while (Level >= 1 && Level <= rows) {
    // The bonus belongs to the level being left, so it is read before Level advances. Likewise the
    // EXP below is reduced by the old limit before the next one is loaded.
    LevelUpBonusList.push_back(arr_levelup_coin[static_cast<size_t>(Level - 1)]);
    Level += 1;
    Exp -= MaxExp;
    if (Level > rows) {
      // Top level: no further level-ups ever.
      Exp = 0;
      MaxExp = 0;
      return;
    }
    MaxExp = arr_max_exp[static_cast<size_t>(Level - 1)];
    if (Exp <= MaxExp) return;
  }
}

void MyInfo::InfoReset() {
  // Starts from the type defaults, not from FirstRun: members not assigned below, such as the last
  // bonus time, take their default value.
  LocalData d;
  d.Id = 0;
  d.CertKey = "";
  d.LocalChip = 10'000'000;
  d.local_level = 1;
  d.local_exp = 0;
  d.IsMusic = true;
  d.IsSFX = true;
  d.is_welcome = false;
  d.welcome_spin_count = 0;
  d.facebook_id = std::nullopt;
  localData = d;
  // The record's token member is reset too; the token lives in the secure store.
  SetFaceBookToken(std::nullopt);
  // LocalDataSave would be wrong here: it copies Chip, Level and Exp into the record, and they
  // still hold the old values until the lines below.
  Save();
  Chip = localData.LocalChip;
  Level = localData.local_level;
  Exp = localData.local_exp;
  MaxExp = arr_max_exp.empty() ? 0 : arr_max_exp[0];
}

bool MyInfo::SetLevelAndSave(int32_t level, std::string* error) {
  // The top level has no row of its own, so a table of three rows allows levels 1 to 4.
  const int64_t top = static_cast<int64_t>(arr_max_exp.size()) + 1;
  if (arr_max_exp.empty() || level < 1 || level > top) {
    if (error)
      *error = arr_max_exp.empty() ? fmt::format("no level table is loaded (\"{}\")", kLevelTable)
                                   : fmt::format("level {} is outside 1 to {} (\"{}\" has {} levels below the top)",
                                                 level, top, kLevelTable, top - 1);
    return false;
  }
  Level = level;
  // OldLevel moves along with Level, so this jump leaves no difference between the two.
  OldLevel = level;
  Exp = 0;
  ApplyMaxExp();
  LocalDataSave();
  return true;
}

void MyInfo::SetChipsAndSave(uint64_t chips) {
  SetChips(chips);
  OldChip = chips;
  LocalDataSave();
}

// ---- the chips ----

bool MyInfo::Stake(uint64_t amount, StakeBooking booking) {
  // A refused stake changes nothing: no chips are taken and neither ledger nor journal sees it.
  if (Chip < amount) return false;
  // Booked first: opening a spin completes the last one, whose ledger line shows the chips it
  // left.
  if (booking.intoOpenSpin)
    AddSpinStake(amount);
  else
    BeginSpin(booking.machine, amount, std::move(booking.state), std::move(booking.forced));
  // Nothing is stored yet. The reduced chips and the journal entry reach the record together at
  // the next save.
  Chip -= amount;
  return true;
}

void MyInfo::CreditWin(std::string_view source, uint64_t amount) {
  Chip = Util::SaturatingAdd(Chip, amount);
  BookWin(source, amount);
}

// The purse gains medals while ledger and journal count chips: 3 medals at a bet of 50 add 3 to
// BetCoin and book 150. Chip itself is unchanged.
void MyInfo::CreditWinInMedals(std::string_view source, uint64_t medals, uint64_t bet) {
  BookWin(source, Util::SaturatingMul(medals, bet));
  BetCoin = Util::SaturatingAdd(BetCoin, medals);
}

// Records a win without paying it; the callers above change the purse. The journal's total grows
// only while a spin is open, and a win of 0 leaves no entry.
void MyInfo::BookWin(std::string_view source, uint64_t amount) {
  if (amount == 0) return;
  if (DataManager* data = DataManager::Existing()) data->spinLedger.Credit(source, amount);
  if (journal_) journal_->credited = Util::SaturatingAdd(journal_->credited, amount);
}

void MyInfo::SetMedalPurse(uint64_t chips, uint64_t medals) {
  Chip = chips;
  BetCoin = medals;
}

// Takes chips without a ledger or journal entry, so a later settlement of the spin knows nothing
// of this amount. Returns false and takes nothing when the chips do not suffice.
bool MyInfo::StakeOutsideSpin(uint64_t amount) {
  if (Chip < amount) return false;
  Chip -= amount;
  return true;
}

void MyInfo::CreditOutsideSpin(uint64_t amount) { Chip = Util::SaturatingAdd(Chip, amount); }

// Pays the bonuses queued by CheckLocalLevelup. The chips and the emptied list are saved in one
// write, so the record holds each bonus either as pending or as paid.
void MyInfo::CollectLevelUpBonuses() {
  if (LevelUpBonusList.empty()) return;
  DataManager* data = DataManager::Existing();
  SpinLedger* ledger = data ? &data->spinLedger : nullptr;
  for (uint64_t bonus : LevelUpBonusList) {
    Chip = Util::SaturatingAdd(Chip, bonus);
    if (ledger) ledger->LevelUpBonus(bonus);
  }
  LevelUpBonusList.clear();
  LocalDataSave();
}

void MyInfo::SetChips(uint64_t chips) { Chip = chips; }

namespace {
// The result stream's state, or empty when the stream is not one that can be resumed (a test's
// scripted source).
std::string ResultStreamState() { return plat::ResultRandom::Source().State(); }
}  // namespace

// Opens a spin in both the ledger and the journal. The stream state is taken here, before any
// answer is recorded, and each AnswerSpin later adds the state that follows its own answer.
void MyInfo::BeginSpin(int machine, uint64_t stake, std::string state, std::string forced) {
  if (DataManager* data = DataManager::Existing()) data->spinLedger.BeginSpin(stake);
  SpinJournal j;
  j.machine = machine;
  if (DataManager* data = DataManager::Existing(); data && data->slotInfo) j.betIndex = data->slotInfo->BetIndex;
  j.stake = stake;
  j.stream = ResultStreamState();
  j.state = std::move(state);
  j.forced = std::move(forced);
  OpenJournal(std::move(j));
  // Must follow OpenJournal, which clears this flag for journals opened without a ledger entry.
  ledgerSpin_ = true;
}

// Makes `journal` the open spin under the next serial, replacing whatever serial it carried. With
// 0 staked so far and an interrupted spin numbered 7, the new one gets 8.
void MyInfo::OpenJournal(SpinJournal journal) {
  // A record from before games were numbered starts at 1; an unsettled journal from the last run
  // keeps its number, so the next is past it either way.
  staked_.serial = std::max(staked_.serial, interrupted_ ? interrupted_->serial : 0) + 1;
  staked_.machine = journal.machine;
  staked_.stake = journal.stake;
  spinOpen_ = true;
  // From here on the record has numbers to store, so UnsettledSpin may report this spin even if
  // the record was read without them.
  localData.spinsNumbered = true;
  journal.serial = staked_.serial;
  journal_ = std::move(journal);
  ledgerSpin_ = false;
}

void MyInfo::AnswerSpin(int value) {
  if (journal_) journal_->answers.push_back({value, ResultStreamState()});
}

// Sets the answer of one round, replacing an earlier one or appending the next. With two answers
// stored, rounds 0 and 1 are overwritten, 2 is appended and 3 is ignored, so the list never has
// gaps. Unlike AnswerSpin, no stream state is kept.
void MyInfo::AnswerRound(size_t round, int value) {
  if (!journal_ || round > journal_->answers.size()) return;
  if (round == journal_->answers.size())
    journal_->answers.push_back({value, {}});
  else
    journal_->answers[round] = {value, {}};
}

// Added stakes are summed apart from the stake of the press, which stays unchanged in the journal
// and in `staked_`.
void MyInfo::AddSpinStake(uint64_t stake) {
  if (DataManager* data = DataManager::Existing()) data->spinLedger.AddStake(stake);
  if (journal_) journal_->laterStakes = Util::SaturatingAdd(journal_->laterStakes, stake);
}

// Does nothing without an open journal. The members are cleared before the save because
// StoreJournal reads them to decide what the record keeps.
void MyInfo::EndSpin() {
  if (!journal_) return;
  journal_.reset();
  ledgerSpin_ = false;
  spinOpen_ = false;
  // The record no longer holds the spin: a later start has nothing of it to settle. (Saved as the
  // machines save, with a medal machine's coins.)
  LocalCoinDataSave();
}

// The serial of the open spin, given only when BeginSpin opened it and the ledger therefore has an
// entry for it. A journal opened through OpenJournal alone yields nothing.
std::optional<uint64_t> MyInfo::OpenLedgerSpin() const {
  if (!journal_ || !ledgerSpin_) return std::nullopt;
  return journal_->serial;
}

// Turns the open spin into an interrupted one awaiting settlement. `spinOpen_` stays true, so
// UnsettledSpin still reports the stake. The reset is needed because a moved-from optional still
// counts as filled.
void MyInfo::CutOpenSpin() {
  if (!journal_) return;
  interrupted_ = std::move(journal_);
  journal_.reset();
  ledgerSpin_ = false;
}

std::optional<StakedSpin> MyInfo::UnsettledSpin() const {
  if (!spinOpen_ || !localData.spinsNumbered) return std::nullopt;
  return staked_;
}

// Copies the spin state into the record without storing it; the caller saves afterwards. The open
// spin takes precedence, then an interrupted one, then unreadable text.
void MyInfo::StoreJournal() {
  // An interrupted spin not yet settled stays stored until it is, and so does the text of one
  // that could not be read.
  localData.spin_journal = journal_       ? journal_->Encode()
                           : interrupted_ ? interrupted_->Encode()
                           : unreadable_  ? unreadable_->first
                                          : std::string();
  localData.spin_serial = staked_.serial;
  localData.spin_open = spinOpen_;
  localData.spin_machine = staked_.machine;
  localData.spin_stake = staked_.stake;
}

// Closes the interrupted spin: `owed` is credited first, then `charged` is taken as far as the
// chips reach, and the amount really taken is returned. With 100 chips, 50 owed and 200 charged,
// the chips rise to 150, all 150 are taken and 0 remain.
uint64_t MyInfo::SettleInterruptedSpin(uint64_t owed, uint64_t charged) {
  interrupted_.reset();
  unreadable_.reset();
  // A journal that is open now belongs to a newer spin, which must stay marked as unsettled.
  if (!journal_) spinOpen_ = false;
  // The unnumbered journal of an older record counts as its first game: put back, it is no
  // longer the open one.
  if (!localData.spinsNumbered) {
    staked_.serial = std::max<uint64_t>(staked_.serial, 1);
    localData.spinsNumbered = true;
  }
  Chip = Util::SaturatingAdd(Chip, owed);
  const uint64_t taken = std::min(Chip, charged);
  Chip -= taken;
  LocalDataSave();
  return taken;
}

std::string MyInfo::RefuseInterruptedSpin(uint64_t refund) {
  // Captured before the settlement below, which clears both sources.
  const std::string text = interrupted_ ? interrupted_->Encode() : unreadable_ ? unreadable_->first : std::string();
  const std::string kept = text.empty() ? std::string() : KeepUnreadable(kJournalKey, text);
  SettleInterruptedSpin(refund);
  return kept;
}

std::optional<std::string> MyInfo::FaceBookToken() const {
  plat::SecureStore* store = CurrentSecureStore();
  if (!store) return std::nullopt;
  return store->Get(kTokenKey);
}

// Passing no token deletes the stored one. Without a running engine the call changes nothing.
void MyInfo::SetFaceBookToken(const std::optional<std::string>& token) {
  plat::SecureStore* store = CurrentSecureStore();
  if (!store) return;
  const bool ok = token ? store->Set(kTokenKey, *token) : store->Delete(kTokenKey);
  if (!ok) plat::Log::Warning("MyInfo.FaceBookToken():: the secure store could not keep the access token durably");
}

// Shows the current chips. Both an unset callback and one that returns no display are accepted and
// do nothing. None of the chip methods above calls this.
void MyInfo::UpdateChip() const {
  if (IChipDisplay* display = chipDisplay ? chipDisplay() : nullptr) display->SetChipNum(Chip);
}
