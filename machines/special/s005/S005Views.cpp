/*
 * Drives what the cabinet shows: number panel, made-up play data, lamps, chance display and bonus
 * plate. Each number count is a coroutine that eases the figures for a second from OldChip and
 * BetOldCoin, the values last shown, towards the real purse, then brings the two into step. The
 * flags isShowWinCredits and isShowZeroCredits mark a count as running and also stop it: clearing
 * one ends its loop at the next frame. Set comes first, as it hands the panel its SlotInfo and
 * MyInfo. The top-up and the end of a payout count also book the purse, and the bet lamps set
 * RealPaylines.
 */
#include "S005Views.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "S005Medals.h"
#include "S005Rules.h"
#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SoundManager.h"
#include "core/Util.h"
#include "plat/random.h"
#include "plat/time.h"
#include "plat/transform.h"

namespace {

// Borrowed pointer, null when there is no DataManager or it holds no slot info, so callers check
// it on each use.
SlotInfo* DataManagerSlotInfo() {
  DataManager* data = DataManager::Existing();
  return data ? data->slotInfo.get() : nullptr;
}
plat::Text* ChildText(plat::Transform& parent, std::string_view name) {
  plat::Transform* t = parent.FindDeep(name);
  return t ? t->gameObject().GetComponent<plat::Text>() : nullptr;
}
void Write(const plat::Ref<plat::Text>& text, std::string value) {
  if (plat::Text* t = text.get()) t->text = std::move(value);
}
void PlayLooped(const std::string& sound) {
  if (!sound.empty() && SoundManager::HasInstance()) SoundManager::Instance()->Play(sound, true);
}
void StopSound(const std::string& sound) {
  if (!sound.empty() && SoundManager::HasInstance()) SoundManager::Instance()->Stop(sound);
}
// The values are unsigned, so a falling count cannot pass to - from, which would wrap. It eases
// the drop from 0 and subtracts it: from 100 to 40 at t = 0.5 gives 100 - 30 = 70. The duration
// 1.0f has to match kCountSeconds, or a count would not end on its target.
uint64_t Lerp(float t, uint64_t from, uint64_t to) {
  return to >= from ? Util::EaseLinear(t, from, to - from, 1.0f)
                    : from - Util::EaseLinear(t, uint64_t{0}, from - to, 1.0f);
}

}  // namespace

// ---- counters ----

void S005UINumber::Awake() {
  // Only references still unset are looked up by child name, so ones assigned beforehand are kept.
  UINumber::Awake();
  if (!payout_text.get()) payout_text = ChildText(transform(), "Payout");
  if (!count_text.get()) count_text = ChildText(transform(), "Count");
  if (!balance_text.get()) balance_text = ChildText(transform(), "Balance");
}

void S005UINumber::CoinSet(uint64_t v) { Write(textCredits, std::to_string(v)); }
void S005UINumber::PayoutSet(uint64_t v) { Write(payout_text, std::to_string(v)); }
void S005UINumber::CountSet(uint64_t v) { Write(count_text, std::to_string(v)); }
void S005UINumber::BalanceSet(uint64_t v) {
  Write(balance_text, Util::Long_ShortFormatNumber(v, kBalanceLength, false, true, true));
}

void S005UINumber::Set(SlotInfo* info, MyInfo* me) {
  slotInfo = info;
  myInfo = me;
  PayoutSet(0);
  CountSet(0);
  if (!info || !me) return;
  // The purse is filled before anything is shown, and the old values are set to match, so the next
  // count has no stale difference to run through.
  const s005::Purse p = s005::FillTray(me->Chip, info->Bet);
  me->SetMedalPurse(p.chips, p.tray);
  BalanceSet(me->Chip);
  CoinSet(me->BetCoin);
  me->OldChip = me->Chip;
  me->BetOldCoin = me->BetCoin;
}

// The old values go to 0 with the texts, because Join's count starts from them. The real chips and
// tray are not touched.
void S005UINumber::ZeroIntro() {
  CoinSet(0);
  BalanceSet(0);
  if (myInfo) {
    myInfo->OldChip = 0;
    myInfo->BetOldCoin = 0;
  }
}

void S005UINumber::Step() { timer = std::min(timer + plat::Time::deltaTime(), kCountSeconds); }

void S005UINumber::UpdateWinCredits(const std::string& sound) {
  if (isShowWinCredits) return;
  countingSound = sound;
  isShowWinCredits = true;
  StartRoutine(UpdateCredits(), "UpdateCredits");
}

plat::Routine S005UINumber::UpdateCredits() {
  timer = 0;
  PlayLooped(countingSound);
  if (!myInfo || !slotInfo) co_return;
  while (isShowWinCredits && timer < kCountSeconds) {
    Step();
    // The target is worked out afresh each frame, so a stake taken during the count is already in
    // it.
    const uint64_t to = s005::Holdings({myInfo->Chip, myInfo->BetCoin}, slotInfo->Bet);
    BalanceSet(Lerp(timer, myInfo->OldChip, to));
    co_await plat::NextFrame{};
  }
  co_await plat::NextFrame{};
  StopSound(countingSound);
  if (isShowWinCredits && myInfo && slotInfo) {
    isShowWinCredits = false;
    timer = 0;
    BalanceSet(s005::Holdings({myInfo->Chip, myInfo->BetCoin}, slotInfo->Bet));
  }
  // Raised again even if a lever cut the first count: the top-up loop runs only while it is set,
  // and Counting() stays true through the pause.
  isShowWinCredits = true;
  co_await plat::Seconds{kChainPause};
  co_await UpdateBetCoin();
}

plat::Routine S005UINumber::UpdateBetCoin() {
  if (!myInfo || !slotInfo) co_return;
  {
    // The medals are bought before the count's first frame, so a lever pulled during it stakes
    // from the filled tray. The loop below only shows the change.
    const s005::Purse p = s005::TopUp({myInfo->Chip, myInfo->BetCoin}, slotInfo->Bet);
    myInfo->SetMedalPurse(p.chips, p.tray);
  }
  timer = 0;
  while (isShowWinCredits && timer < kCountSeconds && myInfo && slotInfo) {
    Step();
    // The balance starts at the level from before a full tray was bought. With 9,950,000 chips, a
    // bet of 1,000 and 50 medals it falls from 10,000,000 to 9,950,000 while the tray counts up.
    const uint64_t worth = slotInfo->Bet * myInfo->BetCoin;
    CoinSet(Lerp(timer, myInfo->BetOldCoin, myInfo->BetCoin));
    BalanceSet(Lerp(timer, myInfo->Chip + worth, myInfo->Chip));
    co_await plat::NextFrame{};
  }
  co_await plat::NextFrame{};
  // A lever pulled during the top-up cuts the count, but the medals are bought: the tray and the
  // balance are shown as they are, as after the add-medal count.
  isShowWinCredits = false;
  timer = 0;
  if (!myInfo) co_return;
  myInfo->BetOldCoin = myInfo->BetCoin;
  CoinSet(myInfo->BetCoin);
  myInfo->OldChip = myInfo->Chip;
  BalanceSet(myInfo->Chip);
}

// Shows BetOldCoin, not BetCoin, so the caller must have set it to the tray after the stake.
// Clearing the flag cuts whichever win, add-medal or top-up count is running.
bool S005UINumber::UpdateBettingCredits(const MyInfo::StakeBooking&) {
  isShowWinCredits = false;
  if (myInfo) SetCredits(myInfo->BetOldCoin, chipLenght);
  return true;
}

// `counted` is the total since the count began, not a frame's step, because the old values stay
// fixed as its base. With 48 medals before a win of 15, the tray stops at 50 and the last 13
// medals appear as chips in the balance. Nothing is booked here.
void S005UINumber::ShowCounted(uint64_t counted) {
  if (!myInfo || !slotInfo) return;
  const s005::Purse shown = s005::PayoutShown(myInfo->OldChip, myInfo->BetOldCoin + counted, slotInfo->Bet);
  CoinSet(shown.tray);
  if (shown.chips != myInfo->OldChip) BalanceSet(shown.chips);
}

// Books what ShowCounted displayed: a tray of 64 at a bet of 1,000 becomes 50 medals and 14,000
// more chips. A count that was cut never gets here, so its surplus stays in the tray until a later
// payout count ends.
void S005UINumber::FinishPayout() {
  if (!myInfo || !slotInfo) return;
  const s005::Purse p = s005::CapTray({myInfo->Chip, myInfo->BetCoin}, slotInfo->Bet);
  myInfo->SetMedalPurse(p.chips, p.tray);
  CoinSet(myInfo->BetCoin);
  BalanceSet(myInfo->Chip);
  myInfo->BetOldCoin = myInfo->BetCoin;
  myInfo->OldChip = myInfo->Chip;
}

void S005UINumber::UpdateWinPayout(uint64_t medals) {
  payout = medals;
  isShowWinCredits = true;
  StartRoutine(UpdatePayout(true, medals >= 15, 0), "UpdatePayout");
}

void S005UINumber::UpdateFreeWinPayout(uint64_t medals) {
  payout = medals;
  isShowWinCredits = true;
  StartRoutine(UpdatePayout(false, true, oldCoin), "UpdateFreePayout");
}

plat::Routine S005UINumber::UpdatePayout(bool intoPayout, bool intoCount, uint64_t countBase) {
  timer = 0;
  PlayLooped(countingSound);
  // Copied, so a later win that overwrites `payout` cannot change this count's final figure.
  const uint64_t total = payout;
  while (isShowWinCredits && timer < kCountSeconds) {
    Step();
    const uint64_t counted = Util::EaseLinear(timer, uint64_t{0}, total, 1.0f);
    if (intoPayout) PayoutSet(counted);
    if (intoCount) CountSet(countBase + counted);
    ShowCounted(counted);
    co_await plat::NextFrame{};
  }
  // The lever can come free in this last frame, so the flag is tested after the wait; a pull here
  // still cuts the count.
  co_await plat::NextFrame{};
  StopSound(countingSound);
  if (!isShowWinCredits) co_return;  // cut by the next lever: its final step is skipped
  isShowWinCredits = false;
  timer = 0;
  if (intoPayout) PayoutSet(total);
  // In bonus games the total moves on for the next win: 30 counted so far and a win of 15 leave
  // oldCoin at 45. "Payout" is left as it was.
  if (!intoPayout) {
    oldCoin = countBase + total;
    CountSet(oldCoin);
  } else if (intoCount) {
    CountSet(total);
  }
  FinishPayout();
}

void S005UINumber::UpdateAddCoin(const std::string& sound) {
  if (isShowWinCredits) return;
  countingSound = sound;
  isShowWinCredits = true;
  StartRoutine(UpdateAddCoinRoutine(), "UpdateAddCoin");
}

plat::Routine S005UINumber::UpdateAddCoinRoutine() {
  timer = 0;
  PlayLooped(countingSound);
  while (isShowWinCredits && timer < kCountSeconds && myInfo) {
    Step();
    BalanceSet(Lerp(timer, myInfo->OldChip, myInfo->Chip));
    CoinSet(Lerp(timer, myInfo->BetOldCoin, myInfo->BetCoin));
    co_await plat::NextFrame{};
  }
  // Unlike a payout count, the steps below run even after a cut: the medals are already bought, so
  // the real tray and balance must be shown.
  co_await plat::NextFrame{};
  StopSound(countingSound);
  isShowWinCredits = false;
  timer = 0;
  if (!myInfo) co_return;
  myInfo->OldChip = myInfo->Chip;
  myInfo->BetOldCoin = myInfo->BetCoin;
  BalanceSet(myInfo->OldChip);
  CoinSet(myInfo->BetOldCoin);
}

// Uses its own flag, so a lever's UpdateBettingCredits does not stop it, and a second call during
// the count is ignored.
void S005UINumber::UpdateZeroChip(const std::string& sound) {
  if (isShowZeroCredits) return;
  countingSound = sound;
  isShowZeroCredits = true;
  StartRoutine(UpdateZeroCoin(), "UpdateZeroCoin");
}

plat::Routine S005UINumber::UpdateZeroCoin() {
  timer = 0;
  PlayLooped(countingSound);
  // The tray is read once and counted over from OldChip: 12 medals at a bet of 1,000 raise the
  // balance by 12,000. Only shown values change; Chip and BetCoin are left to the caller.
  const uint64_t n = myInfo ? myInfo->BetCoin : 0;
  const uint64_t bet = slotInfo ? slotInfo->Bet : 0;
  while (isShowZeroCredits && timer < kCountSeconds && myInfo) {
    Step();
    const uint64_t moved = Util::EaseLinear(timer, uint64_t{0}, n, 1.0f);
    BalanceSet(myInfo->OldChip + moved * bet);
    CoinSet(n - moved);
    co_await plat::NextFrame{};
  }
  co_await plat::NextFrame{};
  StopSound(countingSound);
  isShowZeroCredits = false;
  timer = 0;
  if (!myInfo) co_return;
  myInfo->BetOldCoin = 0;
  CoinSet(0);
  // OldChip takes in the counted tray so that the second count starts from the balance now on
  // show.
  myInfo->OldChip += n * bet;
  // Set again before the pause, as the count down to 0 needs it and further calls stay refused
  // meanwhile.
  isShowZeroCredits = true;
  co_await plat::Seconds{kChainPause};
  co_await UpdateZeroCredites();
}

plat::Routine S005UINumber::UpdateZeroCredites() {
  timer = 0;
  const uint64_t c = myInfo ? myInfo->OldChip : 0;
  while (isShowZeroCredits && timer < kCountSeconds && myInfo) {
    Step();
    BalanceSet(c - Util::EaseLinear(timer, uint64_t{0}, c, 1.0f));
    co_await plat::NextFrame{};
  }
  co_await plat::NextFrame{};
  isShowZeroCredits = false;
  timer = 0;
  if (!myInfo) co_return;
  myInfo->OldChip = 0;
  BalanceSet(0);
}

// ---- play-data window ----

void S005SpinDataWindow::Start() {
  arr_dummy_count = {plat::Random::Range(0, 1000), plat::Random::Range(0, 1000), plat::Random::Range(0, 100000)};
  for (const auto* text : {&before1_bb_text, &before1_rb_text, &before2_bb_text, &before2_rb_text})
    Write(*text, std::to_string(plat::Random::Range(0, 1000)));
  Write(current_spin_text, std::to_string(plat::Random::Range(0, 3000)));
  Write(last_payout_text, std::to_string(plat::Random::Range(0, 3000)));
  dummy_spin_count = plat::Random::Range(1000, 10000);
  is_start_update = true;
}

void S005SpinDataWindow::Update() {
  if (!is_start_update) return;
  // Held at the hour, after which the figures stand still.
  timer = std::min(timer + plat::Time::deltaTime(), kHour);
  auto rise = [this](int k) {
    // Rounds down: a final count of 7 shows 3 after 1,800 s and 7 from 3,600 s on.
    return static_cast<int>(static_cast<float>(arr_dummy_count[static_cast<size_t>(k)]) * timer / kHour);
  };
  const std::string bb = std::to_string(rise(0));
  const std::string rb = std::to_string(rise(1));
  Write(bb_text, bb);
  Write(today_bb_text, bb);
  Write(rb_text, rb);
  Write(today_rb_text, rb);
  Write(today_spin_text, std::to_string(dummy_spin_count + rise(2)));
}

// ---- lamps ----

void S005BetEffect::Play(const std::vector<plat::Ref<plat::Animation>>& lamps, size_t k, const char* clip) {
  if (k < lamps.size())
    if (plat::Animation* a = lamps[k].get()) a->Play(clip);
}

// Lamps 1 (lines 2-3) and 2 (lines 4-5) light with the second and third medal.
void S005BetEffect::ShowBetEffect(int index) {
  // An index outside 0 to 2 changes neither the lamps nor RealPaylines, which keeps the two in
  // agreement.
  if (index < 0 || index > 2) return;
  SlotInfo* info = DataManagerSlotInfo();
  for (size_t k = 1; k <= 2; ++k)
    Play(arr_bet_effect, k, static_cast<size_t>(index) >= k ? "payline_on" : "payline_off");
  if (info) info->RealPaylines = s005::LinesForBet(index);
}

void S005BetEffect::ShowAllBetEffect() {
  const SlotInfo* info = DataManagerSlotInfo();
  // Only lamps above the current bet play, and RealPaylines is left alone. Without slot info both
  // light, as at one medal.
  const int index = info ? info->BetIndex : 0;
  if (index == 0) Play(arr_bet_effect, 1, "payline_on");
  if (index <= 1) Play(arr_bet_effect, 2, "payline_on");
}

// `lines` is the count just played, so only lamps that were lit play their off clip: both for 5,
// lamp 1 for 3, none for 1.
void S005BetEffect::HideBetEffect(int lines) {
  if (lines == 5 || lines == 3) Play(arr_bet_effect, 1, "payline_off");
  if (lines == 5) Play(arr_bet_effect, 2, "payline_off");
  if (SlotInfo* info = DataManagerSlotInfo()) info->RealPaylines = 1;
}

// The table's order must follow States, whose value is the index. Replay and ReplaySpin share lamp
// 1 and differ only in the clip.
void S005BetEffect::ShowStatesEffect(States state) {
  struct Lamp {
    size_t lamp;
    const char* clip;
  };
  // By state: Start, Replay, ReplaySpin, Wait, Incert.
  static constexpr Lamp kLamps[] = {
      {0, "state_on_off"}, {1, "state_on"}, {1, "state_on_off"}, {2, "state_on_off"}, {3, "state_on_insertmedal"}};
  const size_t k = static_cast<size_t>(state);
  if (k >= std::size(kLamps)) return;
  // Each refused press lights the wait lamp for its whole blink, even while the last one still
  // plays: a player pressing again and again sees it lit until half a second after the last press.
  if (state == States::Wait && kLamps[k].lamp < arr_states_effect.size())
    if (plat::Animation* wait = arr_states_effect[kLamps[k].lamp].get()) wait->Stop();
  Play(arr_states_effect, kLamps[k].lamp, kLamps[k].clip);
}

// ---- chance display ----

void S005ChanceEffect::ShowEffect(int count) {
  // Flags add up: showing step 2 leaves step 1 set until HideEffect clears them. HideEffect knows
  // only 1 to 3, so `count` has to stay in that range.
  if (plat::Animator* a = ani.get()) a->SetBool(fmt::format("step{}", count), true);
}

void S005ChanceEffect::DirectWinEffect() {
  if (plat::Animator* a = ani.get()) {
    a->SetBool("step3", true);
    a->SetTrigger("iswin");
  }
}

void S005ChanceEffect::HideEffect() {
  if (plat::Animator* a = ani.get())
    for (int k = 1; k <= 3; ++k) a->SetBool(fmt::format("step{}", k), false);
}

// ---- symbol and win field ----

std::string S005Symbol::WinClip() const {
  return Index == s005::kReplay ? std::string("symbol_Respin_win_ani") : fmt::format("symbol{}_win_ani", Index);
}

void S005UIInformation::InitFreeGames() {
  oldFreeCount = 0;
  freeCount = 0;
  oldWinChip = 0;
  winChip = 0;
}

// The words are written before the plate is shown, so it does not appear with the last bonus's
// text.
void S005UIInformation::ShowBonus(std::string text) {
  if (plat::Text* t = bonus_text.get()) t->text = std::move(text);
  if (plat::GameObject* plate = bonus_plate.get()) plate->SetActive(true);
}

void S005UIInformation::ShowBonusLeft(int games) {
  ShowBonus(fmt::format("BONUS  {} GAME{} LEFT", games, games == 1 ? "" : "S"));
}

void S005UIInformation::ShowBonusTotal(uint64_t medals) {
  ShowBonus(fmt::format("BONUS WON {} MEDAL{}", medals, medals == 1 ? "" : "S"));
}

void S005UIInformation::HideBonus() {
  if (plat::GameObject* plate = bonus_plate.get()) plate->SetActive(false);
}
