#pragma once
// The pick-a-box bonus of the video machines: a prize list (multiples of the total bet) shuffled so
// that the first two picks always pay; the k-th pick reveals entry k whatever box is tapped; a zero
// ends the game, the unopened boxes then reveal the rest of the list dimmed, the total panel shows
// the sum, which is credited and saved when it closes, and the machine slides back (or, played in
// place over the reels, carries on there).
#include <cstdint>
#include <string>
#include <vector>

#include "plat/anim.h"
#include "plat/object.h"
#include "plat/ui.h"

class MyInfo;
class SlotInfo;
class VideoReelMachine;

class VideoBonusButton : public plat::Component {
 public:
  plat::Ref<plat::Animator> ani;
  plat::Ref<plat::Button> click_btn;
  plat::Ref<plat::Text> multi_text;
  plat::Ref<plat::Text> dis_multi_text;
  plat::Ref<plat::Image> box_img;
  plat::Ref<plat::Image> open_box_img;
  bool check_show = false;
  // A figure's width per character in font sizes (the game font's digits and commas average
  // 0.58, bold a little more), and the share of its text's width the box's opening leaves it
  // with a margin on either side.
  static constexpr float kFigureEm = 0.62f;
  static constexpr float kFigureShare = 0.62f;

  bool interactable() const { return click_btn && click_btn->interactable; }
  void set_interactable(bool on) {
    if (plat::Button* b = click_btn.get()) b->interactable = on;
  }
  // Opened by the player's pick with its prize (0: the pick that ends the game), showing the
  // pictures of its prize class when the machine has them.
  virtual void OnClick(uint64_t multi, const plat::Sprite* box = nullptr, const plat::Sprite* open = nullptr);
  // Revealed at the end, dimmed.
  virtual void ShowResult(uint64_t multi, const plat::Sprite* box = nullptr, const plat::Sprite* open = nullptr);
  void SetMultiText(uint64_t multi);
  void SetDisMultiText(uint64_t multi);

 protected:
  void Awake() override;

 private:
  int multiSize_ = 0;  // the texts' sizes in the template
  int disMultiSize_ = 0;
};

class VideoBonusGame : public plat::Component {
 public:
  plat::Ref<VideoReelMachine> reelMachine;
  plat::Ref<plat::Animator> ani;
  std::vector<plat::Ref<VideoBonusButton>> arr_select_btn;
  // The running total, when the machine shows one.
  plat::Ref<plat::Text> total_text;
  // The closed and opened box pictures by prize class (GetBoxSpriteIndex); empty: the boxes keep
  // the pictures they have.
  std::vector<const plat::Sprite*> arr_box_sprites;
  std::vector<const plat::Sprite*> arr_open_box_sprites;
  // ---- the machine's values ----
  std::vector<double> arr_dividend;  // prizes in multiples of the total bet, the zeros last
  float introWait = 6.0f;            // from the intro clip to the first pick
  float endWait = 4.5f;              // from the end reveal to the total panel
  std::string introClip = "bonus_game_intro";
  std::string doneClip = "bonus_game_Done";
  std::string music = "bgm_bonusgame";
  // Played at each pick (none: silent).
  std::string tapSound = "se_button";
  // Played over the reels: the total panel there, and at its close the machine carries on in place
  // (VideoReelMachine::BoxBonusCreditedInPlace) before the done clip; false: above the reels, with
  // the slide back.
  bool inPlace = false;
  // ---- state ----
  std::vector<double> arr_win_dividend;  // this game's prizes in chips, in reveal order
  uint64_t dividend = 0;
  int click_count = 0;
  MyInfo* myInfo = nullptr;
  SlotInfo* slotInfo = nullptr;

  void StartBonusGame();
  void NextStage();
  void SetWinList();
  void OnClickSelect(int index);
  // True while the boxes wait for a pick.
  bool WaitingForPick() const;
  // The box picture of a prize: 0 below 0.6 of the total bet, 1 below 1.0, else 2.
  static int GetBoxSpriteIndex(double prize, uint64_t totalBet);

 protected:
  void Awake() override;
  // The player's and the machine's records, from the data manager.
  void Bind();
  void Result();
  void End();
  // Opens or reveals a box with its prize and the pictures of its class.
  void Open(VideoBonusButton& box, double prize, bool revealed) const;
  void OnTotalShown();
};
