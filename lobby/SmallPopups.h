#pragma once
// The remaining popups of the lobby and the machines: the profile, the options, the social-login
// offer, the quit and leave-machine confirmations, and the placeholder popups that only show
// their template. The profile's name and the options' switches are stored only when the popup is
// closed with its own buttons.
#include <string>
#include <string_view>
#include <vector>

#include "core/CustomPopup.h"
#include "plat/ui.h"

namespace plat {
class Sprite;
}

class MyInfo;

// The nickname that, typed into the profile, turns the player into a level-50 tester. A setting
// of the build (-DTIDECROWN_PROFILE_CODE="..."); it is never logged, shown or stored as a name.
#ifndef TIDECROWN_PROFILE_CODE
#define TIDECROWN_PROFILE_CODE "qx&omni4682"
#endif

// The publisher's web host of the terms and privacy pages (-DTIDECROWN_WEB_HOST="https://...").
#ifndef TIDECROWN_WEB_HOST
#define TIDECROWN_WEB_HOST "https://www.tidecrown.example"
#endif

class ProfilePopup : public CustomPopup {
 public:
  static constexpr std::string_view kTesterCode = TIDECROWN_PROFILE_CODE;
  static constexpr int32_t kTesterLevel = 50;
  static constexpr uint64_t kTesterChips = 100'000'000'000;

  std::vector<const plat::Sprite*> arr_profile_sprites;
  std::vector<plat::Ref<plat::Toggle>> arr_toggles;
  plat::Ref<plat::Image> user_img;
  plat::Ref<plat::Image> exp_img;
  plat::Ref<plat::InputField> nickName_text;
  plat::Ref<plat::Text> chip_text;
  plat::Ref<plat::Text> spin_count_text;
  plat::Ref<plat::Text> total_bet_text;
  plat::Ref<plat::Text> free_spin_count_text;
  plat::Ref<plat::Text> bonus_spint_count_text;
  plat::Ref<plat::Text> normal_win_count_text;
  plat::Ref<plat::Text> big_win_coin_text;
  plat::Ref<plat::Text> mega_win_coin_text;
  plat::Ref<plat::Text> super_win_coin_text;
  int32_t profile_sprite_index = 1;
  MyInfo* myInfo = nullptr;

  // Fills the popup from the player record (run when the popup starts).
  void Init(const PopupParams& val) override;
  void OnClickToggle(int index);
  void OnClickEditNickNameButton();
  // A name of only spaces gives way to the stored one.
  void EditNickNameEnd(std::string str);
  void OnClickClose();

 protected:
  void Start() override;
};

class GameOption : public CustomPopup {
 public:
  static constexpr std::string_view kWebHost = TIDECROWN_WEB_HOST;

  plat::Ref<plat::Toggle> music_toggle;
  plat::Ref<plat::Toggle> sound_toggle;
  plat::Ref<plat::Toggle> push_toggle;
  plat::Ref<plat::Text> version_text;
  MyInfo* myInfo = nullptr;

  void Init(const PopupParams&) override {}
  void MusicValueChange(bool on);
  void SoundValueChange(bool on);
  void OnClickFaceBook();
  void OnClickServicesWeb();
  void OnClickPrivacyPolicy();
  void OnClickSupport();
  void OnClickClose();

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  void StoreSwitches();
};

// The social-login offer: a successful login is rewarded by the social-login bonus popup.
class FaceBookLogin : public CustomPopup {
 public:
  static constexpr uint64_t kLoginBonus = 1'500'000;

  void Init(const PopupParams&) override {}
  void OnClickConnect();
  void OnClickClose();

 private:
  void OnLoginSuccess();
};

// A yes-or-no question; "se_popup" sounds when it shows.
class ConfirmPopup : public CustomPopup {
 public:
  void Init(const PopupParams&) override {}
  virtual void OnClickYes() = 0;
  virtual void OnClickNo() = 0;

 protected:
  void OnEnable() override;
};

// Asks before quitting (the back key in the lobby).
class GameClose : public ConfirmPopup {
 public:
  void OnClickYes() override;
  void OnClickNo() override;
};

// Asks before leaving the open machine. Placed in a screen's template (hidden, shown by
// activating it; see kReturnLobbyTemplate) or opened as a popup; closing hides it, or closes it
// when it is the open popup.
class ReturnLobby : public ConfirmPopup {
 public:
  void OnClickYes() override;
  void OnClickNo() override;

 private:
  void Close();
};

class DummyPopup : public CustomPopup {
 public:
  plat::Ref<plat::Text> popup_name_text;

  // Shows the first argument, when there is one, as the popup's name.
  void Init(const PopupParams& val) override;
  void OnClickClose();
};

// The lobby's message to the player (UILobby::ShowNotice): what a spin cut off by the last run paid
// when it was settled, a refund, a machine that could not open.
class InterruptedGamePopup : public CustomPopup {
 public:
  plat::Ref<plat::Text> txt_message;
  void Init(const PopupParams&) override {}
  void SetMessage(const std::string& text);
  // The window's title in place of its own ("GAME RESUMED").
  void SetTitle(const std::string& text);
  void OnClickClose();
};

// Popups that only show their template until closed.
class PlaceholderPopup : public CustomPopup {
 public:
  void Init(const PopupParams&) override {}
  void OnClickClose();
};
class CustomerSupport : public PlaceholderPopup {};
class FriendsPopup : public PlaceholderPopup {};
class InBoxPopup : public PlaceholderPopup {};
class MissionPopup : public PlaceholderPopup {};
