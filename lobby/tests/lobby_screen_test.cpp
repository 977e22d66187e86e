// The lobby screen: tile locks, bonus countdowns from the UTC clock, jackpot tickers, the tile
// click and the parallax.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/Util.h"
#include "core/SoundManager.h"
#include "plat/audio.h"
#include "lobby/LobbyScreens.h"
#include "lobby/UILoading.h"
#include "lobby/UILobbyIntro.h"
#include "lobby/tests/lobby_fixture.h"
#include "plat/clock.h"

namespace lobby_test {
namespace {

// The tile must have a child of this name, since the result of Find is used unchecked. activeSelf
// reads the mark's own switch, whether or not the lobby around it is shown.
bool Shown(plat::Transform* tile, const char* mark) { return tile->Find(mark)->gameObject().activeSelf(); }

// Times on 1 March 2025; the day before is 28 February, which the wheel cases use. The parts must
// form a valid date because the result is dereferenced directly.
plat::DateTimeUtc At(int hour, int minute, int second) {
  return *plat::DateTimeUtc::FromParts(2025, 3, 1, hour, minute, second);
}

TEST_F(LobbyFixture, TileLockMarksFollowTheUnlockRuleAtEachShow) {
  struct Case {
    int level;
    std::vector<bool> locked;
  };
  // Tile 1 opens by reaching level 10; tile 2 is locked by its flag at any level.
  const std::vector<Case> cases = {{5, {false, true, true}}, {9, {false, true, true}}, {10, {false, false, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    me().Level = c.level;
    // The marks are worked out when the lobby is shown, so a new level needs another show to
    // appear.
    Reshow();
    for (int i = 0; i < 3; ++i) {
      plat::Transform* tile = lobby->tfContent->GetChild(i);
      EXPECT_EQ(Shown(tile, "chain"), c.locked[static_cast<size_t>(i)]) << "tile " << i;
      EXPECT_EQ(Shown(tile, "locked_icon"), c.locked[static_cast<size_t>(i)]) << "tile " << i;
      EXPECT_EQ(Tile(i)->slot_index, i);
    }
  }
}

TEST_F(LobbyFixture, TimeBonusCountsDownFromItsClaimAndBecomesReady) {
  // 1,200 - 1,100 leaves 100 s. The first frame takes 1/64 s off, and the rest, 99.98 s, is cut
  // down to whole seconds: 1:39.
  me().time_bonus_last_time = core_test::kNowUnix - 1100;
  Reshow();
  step();
  EXPECT_FALSE(me().time_bonus);
  EXPECT_EQ(lobby->time_bonus_ani->CurrentState(), "button_disable_newUi");
  EXPECT_EQ(lobby->time_bonus_text->text, "1:39");
  EXPECT_EQ(lobby->time_bonus_text2->text, "1M39S");
  EXPECT_TRUE(lobby->time_bonus_text2->gameObject().activeSelf());
  EXPECT_FALSE(lobby->time_bonus_obj2->activeSelf());

  // Together with the frame above this makes exactly 100 s, or 6,400 frames.
  Run(100.0f - 1.0f / 64);  // the countdown has just reached 0
  EXPECT_FALSE(me().time_bonus);
  EXPECT_EQ(lobby->time_bonus_text->text, "0:00");
  // Reaching 0 is not enough: the bonus turns ready on the frame after, when the label gives way
  // to the ready mark.
  step();
  EXPECT_TRUE(me().time_bonus);
  EXPECT_FALSE(lobby->time_bonus_check);
  EXPECT_EQ(lobby->time_bonus_ani->CurrentState(), "button_None_newUi");
  EXPECT_FALSE(lobby->time_bonus_text2->gameObject().activeSelf());
  EXPECT_TRUE(lobby->time_bonus_obj2->activeSelf());

  // A claim 1,200 s or more ago is ready at the refresh itself.
  me().time_bonus_last_time = core_test::kNowUnix - 1200;
  Reshow();
  EXPECT_TRUE(me().time_bonus);
}

// Screen bounds of a graphic (its rect's world corners: the lobby's canvas puts the screen's
// bottom-left corner at the world origin, one unit a pixel).
plat::Rect Bounds(const plat::Graphic& g) {
  // The first corner is taken as the lower left and the third as the upper right, which holds for
  // a graphic that is not rotated.
  plat::Vec3 c[4];
  g.GetWorldCorners(c);
  return plat::Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
}

// Shared edges count as inside, so a label as wide as its button still passes.
bool Within(const plat::Rect& inner, const plat::Rect& outer) {
  return inner.xMin() >= outer.xMin() && inner.xMax() <= outer.xMax() && inner.yMin() >= outer.yMin() &&
         inner.yMax() <= outer.yMax();
}

TEST_F(LobbyFixture, CountdownsSitOnTheirButtonsAndShowOnlyWhileTheyCount) {
  const plat::Graphic* timeButton = lobby->time_bonus_ani->gameObject().GetComponent<plat::Image>();
  const plat::Graphic* wheelButton = lobby->time_wheel_bonus_ani->gameObject().GetComponent<plat::Image>();
  ASSERT_TRUE(timeButton && wheelButton);
  const plat::Rect screen{0, 0, 1920, 1080};
  struct Case {
    const char* name;
    int64_t timeClaimedAgo;
    int64_t wheelClaimedAgo;
    bool timeCounting;
    bool wheelCounting;
  };
  // The time bonus waits 1,200 s, so a claim 1,300 s ago is ready again; the wheel renews with the
  // UTC date, and two days are well past that.
  const std::vector<Case> cases = {
      {"both claimed just now", 1, 1, true, true},
      {"both ready again", 1300, 2 * 86'400, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    me().time_bonus_last_time = core_test::kNowUnix - c.timeClaimedAgo;
    me().SetLastWheelBonusTime(plat::DateTimeUtc::FromUnixSeconds(core_test::kNowUnix - c.wheelClaimedAgo));
    Reshow();
    step(2);
    const plat::Text* counts[] = {lobby->time_bonus_text.get(), lobby->time_bonus_text2.get()};
    for (const plat::Text* t : counts) {
      SCOPED_TRACE(t->gameObject().name);
      EXPECT_EQ(t->gameObject().activeInHierarchy(), c.timeCounting);
      // Checked in both states, because the label's place must not depend on whether it is
      // counting.
      EXPECT_TRUE(Within(Bounds(*t), Bounds(*timeButton)));
    }
    const plat::Text* wheel = lobby->time_wheel_bonus_text.get();
    EXPECT_EQ(wheel->gameObject().activeInHierarchy(), c.wheelCounting);
    EXPECT_TRUE(Within(Bounds(*wheel), Bounds(*wheelButton)));
    EXPECT_TRUE(Within(Bounds(*timeButton), screen));
    EXPECT_TRUE(Within(Bounds(*wheelButton), screen));
  }
}

// The countdown runs on frame time while the lobby is shown, and each show sets it afresh from the
// wall clock. Run() moves only frame time; Advance() moves the clock.
TEST_F(LobbyFixture, HiddenLobbyResumesFromTheClock) {
  me().time_bonus_last_time = core_test::kNowUnix - 1100;
  Reshow();
  Run(10);
  EXPECT_EQ(lobby->time_bonus_text->text, "1:30");
  lobby->gameObject().SetActive(false);
  clock.Advance(50);  // the wall clock goes on while a machine is open
  Run(30);
  EXPECT_EQ(lobby->time_bonus_text->text, "1:30") << "no countdown while hidden";
  lobby->gameObject().SetActive(true);
  step();
  // The clock stands 50 s later, so 1,200 - 1,150 leaves 50 s, and one frame makes it 0:49. The 10
  // s and 30 s of Run() do not count, as they never moved the clock.
  EXPECT_EQ(lobby->time_bonus_text->text, "0:49");
}

TEST_F(LobbyFixture, WheelCountsDownToUtcMidnightAfterAClaimToday) {
  struct Case {
    plat::DateTimeUtc now;
    plat::DateTimeUtc claimed;
    bool available;
    std::string firstFrame;
  };
  // The label shows the time to midnight less one frame, cut to whole seconds. At 21:59:59 there
  // are 7,201 s left, so 7,200.98 shows as 2H:00M:00S; one second later it is 1H:59M:59S. At
  // 23:29:59 the 1,801 s left show as 30:00, without an hours part.
  const std::vector<Case> cases = {
      {At(21, 59, 59), At(8, 0, 0), false, "2H:00M:00S"},
      {At(22, 0, 0), At(8, 0, 0), false, "1H:59M:59S"},
      {At(23, 29, 59), At(0, 0, 0), false, "30:00"},
      {At(23, 30, 0), At(23, 29, 0), false, "29:59"},
      // Claimed yesterday, or on the same day number of the previous month: available.
      {At(10, 0, 0), *plat::DateTimeUtc::FromParts(2025, 2, 28, 23, 59, 59), true, ""},
      {At(10, 0, 0), *plat::DateTimeUtc::FromParts(2025, 2, 1, 10, 0, 0), true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now.ToIso());
    clock.Set(c.now);
    me().SetLastWheelBonusTime(c.claimed);
    // Emptied so that text from the previous case cannot pass for this one; an available wheel
    // must leave it empty.
    lobby->time_wheel_bonus_text->text = "";
    Reshow();
    step();
    EXPECT_EQ(me().wheel_bonus, c.available);
    EXPECT_EQ(lobby->time_wheel_bonus_ani->CurrentState(), c.available ? "bonus_wheel_idle" : "bonus_wheel_disabled");
    EXPECT_EQ(lobby->time_wheel_bonus_text->text, c.firstFrame);
  }
}

// The clock stays at 23:59:58 for the whole test, so it is the countdown of two seconds that makes
// the wheel available, not a new reading of the date.
TEST_F(LobbyFixture, WheelBecomesAvailableAtMidnight) {
  clock.Set(At(23, 59, 58));
  me().SetLastWheelBonusTime(At(9, 0, 0));
  Reshow();
  // Half a second is left, which shows as 0:00 although the wheel is not available yet.
  Run(1.5f);
  EXPECT_EQ(lobby->time_wheel_bonus_text->text, "0:00");
  EXPECT_FALSE(me().wheel_bonus);
  Run(0.5f);
  // The 2 s are used up exactly by now; as with the time bonus, the change comes on the following
  // frame.
  step();
  EXPECT_TRUE(me().wheel_bonus);
  EXPECT_FALSE(lobby->time_wheel_check);
  EXPECT_EQ(lobby->time_wheel_bonus_ani->CurrentState(), "bonus_wheel_idle");
}

TEST_F(LobbyFixture, JackpotTickerStartsInItsRangeAndEndsAtTheTop) {
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Tile(i)->is_jackpot_show);
    EXPECT_GE(Tile(i)->start_jackpot_chip, 100'000'000u);
    EXPECT_LE(Tile(i)->start_jackpot_chip, 149'999'999u);
  }
  UISlot* tile = Tile(0);
  step();
  // The amount climbs by 1e12 over 14,400 s, about 69.4 million a second, so the first frame adds
  // 1,085,069. The sum is done in float to round as the ticker does.
  const uint64_t afterOneFrame = tile->start_jackpot_chip + static_cast<uint64_t>((1.0f / 64) * 1e12f / 14'400.0f);
  EXPECT_EQ(tile->jackpot_txt->text, Util::AddComma(afterOneFrame));

  // The next lobby visit refreshes the tiles: the ticker runs on from where it was.
  const uint64_t start = tile->start_jackpot_chip;
  const float timer = tile->timer;
  lobby->gameObject().SetActive(false);
  lobby->gameObject().SetActive(true);
  EXPECT_EQ(tile->start_jackpot_chip, start);
  EXPECT_EQ(tile->timer, timer);

  // Past a billion the amount is shortened so that it stays inside its pill.
  tile->timer = tile->duration * 0.5f;
  step();
  EXPECT_EQ(tile->jackpot_txt->text.back(), 'B') << tile->jackpot_txt->text;
  EXPECT_LE(tile->jackpot_txt->text.size(), static_cast<size_t>(UISlot::kJackpotLength));

  // Half a frame before the end, so that the next step passes it. The text then stops at the top
  // amount, 999.99B, and the ticker switches itself off.
  tile->timer = tile->duration - 1.0f / 128;
  step();
  EXPECT_EQ(tile->jackpot_txt->text, "999.99B");
  EXPECT_FALSE(tile->is_jackpot_show);
  EXPECT_EQ(tile->timer, 0.0f);
  step();
  EXPECT_EQ(tile->jackpot_txt->text, "999.99B");
  lobby->gameObject().SetActive(false);
  lobby->gameObject().SetActive(true);
  EXPECT_FALSE(tile->is_jackpot_show) << "an ended ticker does not start again";

  // A tile without a jackpot text never runs a ticker.
  UISlot* plain = Tile(2);
  // The text object is kept in a local pointer because the tile's own reference is cleared next.
  // The marker "none" would be overwritten if a ticker still reached it.
  plat::Text* text = plain->jackpot_txt.get();
  plain->jackpot_txt = nullptr;
  text->text = "none";
  plain->StartJackoptShow();
  EXPECT_FALSE(plain->is_jackpot_show);
  Run(1);
  EXPECT_EQ(text->text, "none");
}

TEST_F(LobbyFixture, TileClickOpensThePagerAtItsPosition) {
  UILoading* pager = gui->ui_loading.get();
  ASSERT_FALSE(pager->swap_obj->activeSelf());
  // A negative index names no catalogue position, so the click must leave the pager closed.
  Tile(0)->slot_index = -1;  // a decorative tile
  Tile(0)->GetComponent<plat::Button>()->onClick.Invoke();
  EXPECT_FALSE(pager->swap_obj->activeSelf());

  SoundManager* sound = SoundManager::Instance();
  EXPECT_TRUE(sound->IsPlayingBGM("bgm_lobby"));
  // Tile 2 is the machine locked by its flag. The pager opens for it all the same: the lock stops
  // play, not a look at the page.
  Tile(2)->GetComponent<plat::Button>()->onClick.Invoke();
  EXPECT_TRUE(pager->swap_obj->activeSelf());
  EXPECT_EQ(pager->page_index, 2);
  // The lobby music stops; the click is still heard.
  EXPECT_FALSE(sound->IsPlayingBGM("bgm_lobby"));
  // The click may play on any channel, so all of them are searched for its clip.
  bool clickPlaying = false;
  for (const auto& channel : sound->Channels())
    clickPlaying |= channel->isPlaying() && channel->clip && channel->clip->name == "se_lobbybutton";
  EXPECT_TRUE(clickPlaying);
}

TEST_F(LobbyFixture, IntroSwapsTheBackgroundForTheVideoThenStartsItsAnimation) {
  // The video player keeps this local clip's address, so the objects are destroyed and one more
  // frame is run before the test returns.
  plat::VideoClip clip("intro", 4.0);
  plat::GameObject* root = plat::GameObject::Create("intro", &lobby->transform());
  UILobbyIntro* intro = root->AddComponent<UILobbyIntro>();
  intro->videoPlayer = root->AddComponent<plat::VideoPlayer>();
  intro->videoPlayer->clip = &clip;
  intro->lobby_bg = plat::GameObject::Create("bg", root)->AddComponent<plat::Image>();
  intro->ani = root->AddComponent<plat::Animator>();
  // Starts disabled, so that the intro itself has to switch it on.
  intro->ani->setEnabled(false);
  intro->videoPlayer->Play();
  // Moves the video a second in, so that a position of 0 after ShowLobbyIntro proves a restart.
  Run(1);
  intro->ShowLobbyIntro();
  EXPECT_FALSE(intro->lobby_bg->enabled());
  EXPECT_TRUE(intro->videoPlayer->isPlaying());
  EXPECT_EQ(intro->videoPlayer->time, 0.0) << "played from its start";
  // The checks at 0.25 s and 0.35 s bracket the moment the animator starts, without fixing the
  // exact delay.
  Run(0.25f);
  EXPECT_FALSE(intro->ani->enabled());
  Run(0.1f);
  EXPECT_TRUE(intro->ani->enabled());
  plat::Destroy(root);
  step();
}

TEST_F(LobbyFixture, ScrollMovesTheLayersByTheirParallax) {
  plat::Transform* content = lobby->tfContent.get();
  const float start = content->localPosition.x;
  // A height other than 0 shows that scrolling changes x and leaves y alone.
  lobby->arr_tf_move_building[1]->localPosition.y = 40;
  content->localPosition.x = start - 100;  // scrolled 100 units further left
  lobby->ChangeScroll({});
  // The background moves a quarter of the scroll: -100 gives -25. The building layers move by
  // 0.15, 0.18 and 0.25 of it.
  EXPECT_FLOAT_EQ(lobby->tf_move_bg->localPosition.x, -25);
  const float expected[3] = {-15, -18, -25};
  for (size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(lobby->arr_tf_move_building[k]->localPosition.x, expected[k]) << k;
  EXPECT_FLOAT_EQ(lobby->arr_tf_move_building[1]->localPosition.y, 40);
  // Scrolling back the same distance must return the layers to 0, with no drift left over.
  content->localPosition.x = start;
  lobby->ChangeScroll({});
  EXPECT_FLOAT_EQ(lobby->tf_move_bg->localPosition.x, 0);
  EXPECT_FLOAT_EQ(lobby->arr_tf_move_building[2]->localPosition.x, 0);
}

// The lobby with a catalogue as long as the game's: a row of 21 tiles.
std::string LongCatalogue() {
  std::string text = "[";
  // Doubled braces stand for single ones in a fmt format string. The comma comes before each entry
  // but the first, which keeps the text valid JSON.
  for (int m = 0; m < 21; ++m) text += fmt::format("{}{{\"SI\":{},\"J\":0,\"L\":0,\"LL\":1}}", m ? "," : "", m);
  return text + "]";
}
class LongRowLobbyFixture : public LobbyFixture {
 protected:
  // The catalogue goes in through the base constructor, because that writes the file and loads the
  // scene; setting it afterwards would be too late.
  LongRowLobbyFixture() : LobbyFixture(false, LongCatalogue()) {}
};

// Dragged to the row's far end and pulled past it, every parallax layer (its picture and the copies
// beside it) still covers the screen from edge to edge: no empty sky behind the last tiles.
TEST_F(LongRowLobbyFixture, ParallaxLayersCoverTheScreenAtTheRowsFarEnd) {
  plat::Transform* content = lobby->tfContent.get();
  const float viewport = content->parent()->sizeDelta.x;
  // The furthest normal scroll is the row's width less the viewport's, to the left and so
  // negative; half a viewport more stands for the pull past the end. A row of 5,000 in a viewport
  // of 1,920 would give -3,080 - 960 = -4,040.
  const float rowEnd = -(content->sizeDelta.x - viewport) - viewport * 0.5f;
  // Gets there in 20 equal moves, so the layers follow a series of scroll changes, as in a drag,
  // rather than one jump.
  for (int step = 1; step <= 20; ++step) {
    content->localPosition.x = rowEnd * static_cast<float>(step) / 20;
    lobby->ChangeScroll({});
  }
  std::vector<plat::Transform*> layers = {lobby->tf_move_bg.get()};
  for (const auto& layer : lobby->arr_tf_move_building) layers.push_back(layer.get());
  for (plat::Transform* layer : layers) {
    SCOPED_TRACE(layer->gameObject().name);
    const float half = layer->sizeDelta.x * 0.5f;
    float left = layer->localPosition.x - half;
    float right = layer->localPosition.x + half;
    // A copy's position is relative to its layer, so the layer's own is added. Copies are taken to
    // be as wide as the layer, and left and right end up as the outer edges of the whole group.
    for (int i = 0; i < layer->childCount(); ++i) {
      const plat::Transform* copy = layer->GetChild(i);
      left = std::min(left, layer->localPosition.x + copy->localPosition.x - half);
      right = std::max(right, layer->localPosition.x + copy->localPosition.x + half);
    }
    // The layers' x is measured from the middle of the screen, so covering it means reaching half
    // its width on both sides.
    EXPECT_LE(left, -kScreenWidth * 0.5f);
    EXPECT_GE(right, kScreenWidth * 0.5f);
  }
}

}  // namespace
}  // namespace lobby_test
