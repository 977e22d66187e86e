#pragma once
// S013's fish bonus: a panel above the reels where fish swim across; each tapped fish reveals the
// next prize of the shuffled list (multiples of the total bet) until an empty fish ends the game.
// The total panel, the credit and the slide back are the family's.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ui/ObjectPool.h"
#include "plat/anim.h"
#include "plat/object.h"
#include "plat/template.h"
#include "plat/ui.h"

class S013BonusGame;
class S013FishPool;
class S013ReelMachine;

class S013Fish : public plat::Component {
 public:
  static constexpr float kEdge = 1500;       // fish start beyond this x and leave past the other side
  static constexpr float kLabelAbove = 105;  // the prize label's height over the fish's centre
  bool is_select = false;
  float speed = 0;
  bool direction = true;  // true: swims left
  plat::Ref<plat::Text> result_text;
  plat::Ref<plat::Button> button;
  plat::Ref<plat::Image> picture;
  S013FishPool* pool = nullptr;
  S013BonusGame* bonusgame = nullptr;

  void OnClickSelect();

 protected:
  void Awake() override;
  void Update() override;
};

class S013FishPool : public ObjectPool {
 public:
  plat::Prefab<S013Fish> fish_template;
  std::vector<const plat::Sprite*> arr_fish_sprites;
  S013BonusGame* bonusgame = nullptr;
  // Declared for the pool's template; nothing reads it.
  bool IsPlay = false;
  // The fish handed out and not yet back.
  std::vector<plat::Ref<S013Fish>> out;

  // R(3, 7) fish at once, then one more every R(1, 4) whole seconds until StopEvent.
  void StartEvent();
  // The spawner stops and every fish, swimming or picked, goes back to the pool.
  void StopEvent();
  // One fish from a random side: x +-1500, y -R(0, 440), speed R(100, 500), a random picture.
  void FishSet();
  void Return(S013Fish* fish);
  bool Spawning() const { return spawning_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  bool spawning_ = false;
  float wait_ = 0;
  int named_ = 0;
};

class S013BonusGame : public plat::Component {
 public:
  S013ReelMachine* reelMachine = nullptr;
  plat::Ref<S013FishPool> pool;
  plat::Ref<plat::Animator> bonusgame_ani;
  // The prizes added so far, under the title ("TOTAL WIN n").
  plat::Ref<plat::Text> total_text;
  std::vector<double> arr_win_dividend;
  double dividend = 0;  // nothing reads it
  int click_count = 0;
  bool is_playing = false;
  uint64_t total = 0;

  // The panel is in view: the intro clip ("IsIntro"), whose end starts the game.
  void BonusGameIntro();
  // Prizes shuffled from the result stream, the fish released ("IsBonus").
  void StartBonusGame();
  // A fish tapped: the next prize at once; 0.5 s later it is added, an empty fish ending the game.
  void OnClickSelect(S013Fish& fish);
  // Fish this close to the middle are wholly on screen.
  static constexpr float kOnScreen = 800;
  // Half the screen's width and height: a tapped fish's prize label is kept inside them.
  static constexpr float kHalfScreen = 960;
  static constexpr float kHalfHeight = 540;
  static std::string TotalText(uint64_t total);
  // The path of a swimming fish on screen to tap while the game waits for picks, else empty.
  std::string AnswerPath() const;

 private:
  void End();
  void ShowTotal();
  // Places a tapped fish's prize label above it, moved in from the screen's edges and, where a fish
  // picked before or its label stands there, below the fish or further out.
  void PlaceLabel(S013Fish& fish) const;

  PLAT_EVENTS(S013BonusGame, PLAT_EV(StartBonusGame))
};
