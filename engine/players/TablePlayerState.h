#pragma once
// The simulator behind one table-player card: invents a player (name from the social manager's
// pool, picture, stake and balance) and plays a spin every 2 s on its own clock, now and then
// celebrating a big win, a free game, a bonus or a double-up, or leaving so that a new player sits
// down later. It never touches the real player's chips or the machine's results.
#include <cstdint>
#include <string>

#include "engine/players/UITablePlayer.h"
#include "plat/object.h"

class SocialUserInfoState : public plat::Component {
 public:
  static constexpr float kStepSeconds = 2;

  UISocialUserInfo::EventType state = UISocialUserInfo::EventType::None;  // not read
  plat::Ref<UISocialUserInfo> info;
  uint64_t chip = 0;
  uint64_t total_bet = 0;
  bool is_play = false;
  float spin_delay = kStepSeconds;
  int deley_count = 0;
  bool bonus_event_end = false;
  bool bigwin_event_end = false;
  bool doubleup_event_end = false;
  bool allin = false;
  // The name this player took out of the pool; it goes back when the player leaves.
  std::string seated_name;

  // Seats a player on the card (or, 1 time in 10, leaves the seat empty for a while).
  void Set(UISocialUserInfo* card);
  // A new stake: a random bet of the machine times its line count; a balance of 40..299 stakes.
  // False (logged) when the machine has no bets: the stake and balance are then 0.
  bool SetUserBetAndCoin();
  void SetUserProfile() {}
  // One step of the simulation (the frame countdown runs it every spin_delay seconds).
  void Step();

 protected:
  void Update() override;

 private:
  // Takes a name and a picture and shows the new player; false when the pool has no name.
  bool SeatPlayer();
  void Leave();
  void StartDoubleUp();
};
