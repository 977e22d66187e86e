#pragma once
// The lobby screen: the row of machine tiles, the top bar, the time-bonus and daily-wheel buttons
// with their countdowns, and the buttons that open the popups. Each time it is shown it refreshes
// the top bar, the music, both bonus states (from the UTC clock) and the tiles; the countdowns
// advance only while it is shown.
#include <array>
#include <string>
#include <vector>

#include "plat/anim.h"
#include "plat/math.h"
#include "plat/object.h"
#include "plat/ui.h"

class UIMyInfo;

class UILobby : public plat::Component {
 public:
  static constexpr int64_t kTimeBonusSeconds = 1200;
  static constexpr uint64_t kTimeBonusChips = 500'000;
  static constexpr uint64_t kDoubleUpStake = 100'000;
  static constexpr float kTileWidth = 430;
  static constexpr float kTileMargin = 60;
  static constexpr float kRowHeight = 800;
  // How far each parallax layer moves for a pixel the row moves: the background, then the three
  // foreground layers.
  static constexpr float kParallaxBg = -0.25f;
  static constexpr std::array<float, 3> kParallaxBuildings = {-0.15f, -0.18f, -0.25f};

  // Set when the lobby is created (the scene may build it hidden); null once it is gone.
  static UILobby* Instance() { return instance_.get(); }

  UILobby();

  plat::Ref<plat::Transform> tfContent;  // child i is the tile of catalogue entry i
  plat::Ref<plat::Transform> tf_move_bg;
  std::vector<plat::Ref<plat::Transform>> arr_tf_move_building;  // three foreground layers
  float tfContent_x = 0;
  plat::Ref<plat::GameObject> clone_slot;
  plat::Ref<UIMyInfo> ui_myInfo;

  plat::Ref<plat::Text> time_bonus_text;
  plat::Ref<plat::Text> time_bonus_text2;
  plat::Ref<plat::Animator> time_bonus_ani;
  plat::Ref<plat::GameObject> time_bonus_obj2;
  float time_bonus_timer = 0;
  bool time_bonus_check = false;

  bool time_wheel_check = false;
  plat::Ref<plat::Animator> time_wheel_bonus_ani;
  plat::Ref<plat::Text> time_wheel_bonus_text;
  float next_day_time = 0;

  // Parallax of the background layers, from the content's position (the argument is unused).
  void ChangeScroll(plat::Vec2 value);
  // Builds one tile per catalogue entry from clone_slot under the content.
  void CreateSlotList();
  // The top bar and the tiles' locks from the player record as it is now.
  void ShowPlayerRecord();

  void OnClickShopButton();
  void OnClickBonusWheelButton();
  void OnClickOption();
  void OnClickMisstionButton();
  void OnClickProfileButton();
  void OnClickFriendsButton();
  void OnClickInBoxButton();
  void OnClickDummyPopup(std::string str);
  void OnClickFacebookLogin();
  void OnClickAds();
  // The developer buttons: only with the developer setting (plat::Application::developerMode),
  // else they do nothing (and the scene builds them hidden).
  void OnClickUserInfoReset();
  void OnClickDoubleUp();
  void OnClickTestButton();
  void OnClickTimeBonus();

  // The daily wheel's claim was booked: the wheel button shows claimed, its countdown runs to the
  // next 00:00 UTC, and the top bar shows the new balance.
  void BookWheelClaim();
  // A short message to the player in the lobby (an interrupted game settled or refunded, a machine
  // that could not open): logged, and shown in the message popup unless another popup is up, under
  // `title` when one is given in place of the popup's own.
  static void ShowNotice(const std::string& text, const std::string& title = {});

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Refresh();
  // Each tile's lock from the player's level.
  void RefreshTiles();
  void SetTimeBonusReady(bool ready);
  void SetWheelAvailable(bool available);
  // Seconds from now (UTC seconds) to the next 00:00:00 UTC.
  static float SecondsToNextUtcDay(int64_t now);
  void OnTimeBonusWatched();
  static void PlayState(plat::Animator* animator, std::string_view state);
  static void OpenPopup(std::string_view name);

  static inline plat::Ref<UILobby> instance_;
};
