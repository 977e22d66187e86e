/*
 * Runs one simulated player as a countdown: Update takes the frame time off spin_delay and calls
 * Step once it falls below zero. Step deals with one pending matter per call, in a fixed order: an
 * empty seat, a pause, the end of a bonus, of a big win or of a double-up, and a new spin only
 * when none is pending. Set has to come first, because Update does nothing until is_play is true.
 * Names move between the social manager's shared pool and seated_name as players sit down and
 * leave.
 */
#include "engine/players/TablePlayerState.h"

#include <fmt/format.h>

#include "core/DataManager.h"
#include "core/social/SocialManager.h"
#include "core/SlotInfo.h"
#include "plat/log.h"
#include "plat/random.h"
#include "plat/time.h"

namespace {
using EventType = UISocialUserInfo::EventType;

// Gives 20..199 whole seconds: Range leaves out its upper bound, which the index picks below also
// rely on.
float EmptySeatSeconds() { return static_cast<float>(plat::Random::Range(20, 200)); }
}  // namespace

bool SocialUserInfoState::SetUserBetAndCoin() {
  const SlotInfo* slot = DataManager::HasInstance() ? DataManager::Instance()->slotInfo.get() : nullptr;
  if (!slot || slot->betList.empty() || slot->PayLines <= 0) {
    plat::Log::Error(
        "SocialUserInfoState.SetUserBetAndCoin():: the machine has no bet list or no lines; the seat stays empty");
    total_bet = 0;
    chip = 0;
    return false;
  }
  const int pick = plat::Random::Range(0, static_cast<int>(slot->betList.size()));
  // A bet of 100 on 20 lines makes a stake of 2000 and a balance between 80,000 and 598,000.
  total_bet = slot->betList[static_cast<size_t>(pick)] * static_cast<uint64_t>(slot->PayLines);
  chip = total_bet * static_cast<uint64_t>(plat::Random::Range(40, 300));
  return true;
}

// Shows chip as it stands, so SetUserBetAndCoin must have run before.
bool SocialUserInfoState::SeatPlayer() {
  SocialManager* social = SocialManager::Instance();
  if (!social || social->dummy_name_list.empty()) {
    plat::Log::Warning("SocialUserInfoState.Set():: the name pool is empty; the seat stays empty");
    return false;
  }
  auto& names = social->dummy_name_list;
  const int k = plat::Random::Range(0, static_cast<int>(names.size()));
  seated_name = names[static_cast<size_t>(k)];
  // Removing the entry keeps other cards from drawing it until Leave puts it back.
  names.erase(names.begin() + k);
  const auto& faces = social->arr_face_sprites;
  const int f = plat::Random::Range(0, static_cast<int>(faces.size()));
  const plat::Sprite* face = faces.empty() ? nullptr : faces[static_cast<size_t>(f)];
  if (UISocialUserInfo* card = info.get()) card->SetUserInfo(face, seated_name, chip);
  return true;
}

void SocialUserInfoState::Set(UISocialUserInfo* card) {
  info = card;
  if (card) card->ShowEvent(EventType::Intro);
  const bool staked = SetUserBetAndCoin();
  const bool empty = plat::Random::Range(0, 10) < 1;
  // SeatPlayer is tested last, so a seat that is to stay empty takes no name from the pool.
  // Setting allin makes Step try to seat someone when the delay is over.
  if (empty || !staked || !SeatPlayer()) {
    if (card) card->SetEmpty();
    spin_delay = EmptySeatSeconds();
    allin = true;
  }
  is_play = true;
}

void SocialUserInfoState::Leave() {
  if (!seated_name.empty()) {
    if (SocialManager* social = SocialManager::Instance()) social->dummy_name_list.push_back(seated_name);
    seated_name.clear();
  }
  // The None event also empties the card. chip and total_bet keep their old values until the next
  // seating draws new ones.
  if (UISocialUserInfo* card = info.get()) card->ShowEvent(EventType::None);
  spin_delay = EmptySeatSeconds();
  allin = true;
}

void SocialUserInfoState::StartDoubleUp() {
  doubleup_event_end = true;
  spin_delay = 60;
  if (UISocialUserInfo* card = info.get()) card->ShowEvent(EventType::DoubleUp);
}

void SocialUserInfoState::Update() {
  if (!is_play) return;
  spin_delay -= plat::Time::deltaTime();
  // Step sets a fresh delay and drops the overshoot, so a long frame causes one step, not several.
  if (spin_delay < 0) Step();
}

void SocialUserInfoState::Step() {
  // Set before the branches, because some replace it: 8 s for a big win, 60 s for a double-up,
  // 20..199 s for an empty seat.
  spin_delay = kStepSeconds;
  UISocialUserInfo* card = info.get();
  auto show = [card](EventType e) {
    if (card) card->ShowEvent(e);
  };
  auto showBalance = [this, card] {
    if (card) card->SetCoin(chip);
  };

  if (allin) {
    allin = false;
    if (!SetUserBetAndCoin() || !SeatPlayer()) {
      // Nobody can sit down now: try again later.
      spin_delay = EmptySeatSeconds();
      allin = true;
      return;
    }
    showBalance();
    return;
  }
  // A free game sets 10: ten steps only count down, and the eleventh, 22 s after the trigger, pays
  // the bonus below.
  if (deley_count >= 1) {
    --deley_count;
    return;
  }
  if (bonus_event_end) {
    bonus_event_end = false;
    chip += total_bet * static_cast<uint64_t>(plat::Random::Range(10, 15));
    show(EventType::Normal);
    showBalance();
    return;
  }
  if (bigwin_event_end) {
    bigwin_event_end = false;
    // The draw is 0..9, so 0 and 1 give a double-up 2 times in 10; a running double-up repeats at
    // the same odds.
    if (plat::Random::Range(0, 10) <= 1) {
      StartDoubleUp();
    } else {
      show(EventType::Normal);
    }
    return;
  }
  if (doubleup_event_end) {
    if (plat::Random::Range(0, 10) <= 1) {
      StartDoubleUp();
    } else {
      show(EventType::Normal);
      doubleup_event_end = false;
    }
    return;
  }

  // A spin. The balance is always a whole number of stakes, so it reaches 0 exactly; the
  // subtraction still never wraps.
  chip = chip >= total_bet ? chip - total_bet : 0;
  bool left = false;
  // Each draw happens only if the one before missed: 4 spins in 20 win, 1 in 100 of the others
  // starts a free game or bonus, and 1 in 500 of what remains leaves.
  if (plat::Random::Range(0, 20) < 4) {
    int multiplier = 0;
    if (plat::Random::Range(0, 30) < 1) {
      bigwin_event_end = true;
      spin_delay = 8;
      // 0..5 is a big win of 10..14 stakes, 6..8 a mega win of 15..23, and 9 a super win of
      // 24..49.
      const int kind = plat::Random::Range(0, 10);
      EventType e = EventType::BigWin;
      if (kind <= 5) {
        multiplier = plat::Random::Range(10, 15);
      } else if (kind <= 8) {
        e = EventType::MegaWin;
        multiplier = plat::Random::Range(15, 24);
      } else {
        e = EventType::SuperWin;
        multiplier = plat::Random::Range(24, 50);
      }
      show(e);
    } else {
      multiplier = plat::Random::Range(1, 8);
    }
    chip += total_bet * static_cast<uint64_t>(multiplier);
  } else if (plat::Random::Range(0, 100) < 1) {
    if (plat::Random::Range(0, 10) < 5) {
      deley_count = 10;
      show(EventType::Free);
    } else {
      deley_count = 5;
      show(EventType::Bonus);
    }
    bonus_event_end = true;
  } else if (plat::Random::Range(0, 500) < 1) {
    Leave();
    left = true;
  }
  // Leave has emptied the card; showing the balance now would write on an empty seat.
  if (left) return;
  // A player whose last stake triggered a bonus stays, since its payout comes in a later step.
  if (chip == 0 && !bonus_event_end) {
    Leave();
    return;
  }
  showBalance();
}
