#pragma once
// One card of another (simulated) player at the machine: picture, name, balance and level, and an
// animator that plays the card's events. The card carries its own simulator (SocialUserInfoState),
// added when the card sets itself up before its first frame.
#include <cstdint>
#include <string>
#include <string_view>

#include "plat/anim.h"
#include "plat/asset.h"
#include "plat/object.h"
#include "plat/ui.h"

class SocialUserInfoState;

class UISocialUserInfo : public plat::Component {
 public:
  enum class EventType { None = 0, Intro, Normal, BigWin, MegaWin, SuperWin, Free, Bonus, DoubleUp, Jackpot };

  // Where the card's pieces sit below it.
  static constexpr std::string_view kNamePath = "ProfileButton/IDbox/IDBorder";
  static constexpr std::string_view kBalancePath = "ProfileButton/IDbox/Balance";
  static constexpr std::string_view kLevelPath = "ProfileButton/IDbox/Lvtext";
  static constexpr std::string_view kFacePath = "ProfileButton/Mask_facebookimage/Facebookimage";

  plat::Ref<plat::Image> face_img;  // its parent object is the picture frame
  plat::Ref<plat::Text> name_txt;
  plat::Ref<plat::Text> coin_txt;
  plat::Ref<plat::Text> level_txt;
  plat::Ref<plat::Animator> ani;
  plat::Ref<SocialUserInfoState> infoState;

  // The animator state an event plays; empty for a value outside the table.
  static std::string_view StateOf(EventType type);

  // Shows the picture frame, the picture and the name, a random level in 5..59, then the balance.
  void SetUserInfo(const plat::Sprite* sprite, const std::string& name, uint64_t coin);
  void SetCoin(uint64_t coin);
  // Hides the picture frame and empties the texts.
  void SetEmpty();
  // Plays the event's state at once (None empties the card first); other values do nothing.
  void ShowEvent(EventType type);

 protected:
  void Start() override;

 private:
  void SetText(const plat::Ref<plat::Text>& t, std::string s);
};
