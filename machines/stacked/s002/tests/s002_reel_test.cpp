// S002's base reels over scripted windows: the waits and stop sounds after special symbols, the
// rainbow teaser, the opening's idle animation and blind, and the first free spin's longer reels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/SpinInfo.h"
#include "engine/doubleup/DoubleUpJoin.h"
#include "engine/paytable/PayTable.h"
#include "engine/ui/UINormalWin.h"
#include "S002.h"
#include "StackedFixture.h"
#include "s002_fixture.h"
#include "StackedViews.h"
#include "plat/anim.h"
#include "plat/device.h"
#include "plat/object.h"
#include "plat/time.h"

namespace {

using stacked_test::Window;
constexpr int F = stacked::kFreeSymbol;
constexpr int J = stacked::kJackpotSymbol;

// Base windows from a queue (a window that pays nothing once it runs out); free windows that pay
// nothing.
class ScriptedWindows : public S002Windows {
 public:
  std::deque<Window> base;
  void NormalGameStrip(SpinInfo& spin) override {
    const Window w = base.empty() ? stacked_test::kNoWin : base.front();
    if (!base.empty()) base.pop_front();
    for (const auto& row : w) spin.symbolList.insert(spin.symbolList.end(), row.begin(), row.end());
  }
  void FreeGameWinCheck() override {}
  void FreeGameStrip(SpinInfo& spin, int machine) override {
    (void)machine;
    spin.symbolList.clear();
    for (const auto& row : stacked_test::kNoWin) spin.symbolList.insert(spin.symbolList.end(), row.begin(), row.end());
  }
};

// The no-win window with `symbol` in the top row of the given reels (1 to 5).
Window With(int symbol, std::vector<int> reelNumbers) {
  Window w = stacked_test::kNoWin;
  for (int n : reelNumbers) w[0][static_cast<size_t>(n - 1)] = symbol;
  return w;
}

class S002ReelTest : public s002_test::S002Fixture {
 protected:
  S002ReelTest() {
    if (auto* s = dynamic_cast<S002*>(machine)) s->windows = &windows;
    me->SetWelcome(false);
  }
  S002ReelMachine* Base() const { return dynamic_cast<S002ReelMachine*>(reels); }
  plat::Animator* Effect(size_t k) const { return reels->arrReelLineEffect[k]->animator.get(); }
  std::string_view Creature() const { return machine->uiAnimator->ani->CurrentState(); }
  // Back to an idle base game, answering the offer after free games.
  bool Settle() {
    return engine().RunUntil(
        [&] {
          if (auto* offer = plat::FindObjectOfType<DoubleUpJoin>(); offer && offer->IsOfferOpen())
            offer->arr_btn[1]->onClick.Invoke();
          return !info->IsRemainFreeGames && info->IsReadyPlay && info->IsStartSpin && !gui->IsPopup() &&
                 SpinButton()->interactable;
        },
        400.0f);
  }
  void Press(const Window& w) {
    windows.base.push_back(w);
    SpinButton()->onClick.Invoke();
  }
  // A spin from an idle base game with its sounds listened to afresh, stopped by the stop button
  // as soon as it may be when `stopPress`.
  void Spin(const Window& w, bool stopPress) {
    ASSERT_TRUE(Settle());
    resetSounds();
    Press(w);
    if (stopPress) {
      ASSERT_TRUE(engine().RunUntil([&] { return reels->isReadyToStopReels; }, 2.0f));
      machine->OnClickStopButton();
    }
  }
  // Runs until the base reels stand, calling `each` every frame.
  template <class Each>
  bool UntilStopped(Each each) {
    if (!engine().RunUntil([&] { return !reels->IsStoppedAllReels(); }, 2.0f)) return false;
    return engine().RunUntil(
        [&] {
          each();
          return reels->IsStoppedAllReels();
        },
        40.0f);
  }

  ScriptedWindows windows;
};

// Each reel's wait once the reel before it hands the stop over, and the stop sounds.
TEST_F(S002ReelTest, SpecialsMakeTheNextReelsWaitAndSoundTheirOwnStop) {
  struct Case {
    const char* name;
    Window window;
    bool stopPress;
    std::array<float, 4> waits;  // reels 2 to 5
    std::vector<std::string> heard, unheard;
  };
  const std::string stop = "se_reelstop";
  const std::vector<Case> cases{
      {"free on reel 1", With(F, {1}), false, {3, 3, 3, 0.4f}, {S002Reel::LineEffectSound(1), stop}, {}},
      {"free on reels 1 and 2",
       With(F, {1, 2}),
       false,
       {3, 3.5f, 3.5f, 3.5f},
       {S002Reel::LineEffectSound(1), S002Reel::LineEffectSound(2)},
       {S002Reel::LineEffectSound(3)}},
      {"jackpots on reels 1 to 3",
       With(J, {1, 2, 3}),
       false,
       {3, 3.5f, 4, 0.4f},
       {S002Reel::LineEffectSound(1), S002Reel::LineEffectSound(2), S002Reel::LineEffectSound(3)},
       {}},
      {"free on reel 5 alone", With(F, {5}), false, {0.4f, 0.4f, 0.4f, 0.4f}, {stop}, {S002Reel::LineEffectSound(5)}},
      {"free on reels 1, 2 and 5",
       With(F, {1, 2, 5}),
       false,
       {3, 3.5f, 3.5f, 3.5f},
       {S002Reel::LineEffectSound(2)},
       {S002Reel::LineEffectSound(5)}},
      {"free on reels 1, 2, 3 and 5",
       With(F, {1, 2, 3, 5}),
       false,
       {3, 3.5f, 4, 4},
       {S002Reel::LineEffectSound(5)},
       {}},
      {"a stop press",
       With(F, {1, 2}),
       true,
       {0, 0, 0, 0},
       {stop},
       {S002Reel::LineEffectSound(1), S002Reel::LineEffectSound(2)}},
  };
  ASSERT_TRUE(WaitReady());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Spin(c.window, c.stopPress));
    std::array<float, 4> waits{-1, -1, -1, -1};
    std::vector<std::string> heard;
    ASSERT_TRUE(UntilStopped([&] {
      for (int r = 1; r < 5; ++r)
        if (Reel* reel = reels->GetReel(r); reel->isStopReady && waits[static_cast<size_t>(r - 1)] < 0)
          waits[static_cast<size_t>(r - 1)] = reel->spinDuration;
      for (const std::string& name : playing())
        if (std::find(heard.begin(), heard.end(), name) == heard.end()) heard.push_back(name);
    }));
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(waits[k], c.waits[k], 0.02f) << "reel " << k + 2;
    for (const std::string& name : c.heard) EXPECT_NE(std::find(heard.begin(), heard.end(), name), heard.end()) << name;
    for (const std::string& name : c.unheard)
      EXPECT_EQ(std::find(heard.begin(), heard.end(), name), heard.end()) << name;
  }
}

// The teaser as the reels land: which frames lit, whether the rainbow ran, and what is left at
// the end of the spin.
TEST_F(S002ReelTest, TheRainbowTeaserFollowsTheSpecialsAndResetsWhenItRunsOut) {
  struct Case {
    const char* name;
    Window window;
    bool stopPress;
    std::array<bool, 5> freeLit;     // "IsFree" seen on each reel's frame
    std::array<bool, 5> rainbowLit;  // "IsRainbow" seen
    std::array<bool, 5> freeAtEnd;   // "IsFree" left when the reels stand
    bool creatureStays;              // the creature still shows at the result
  };
  const std::vector<Case> cases{
      {"free on reels 1 and 2 fails at reel 5", With(F, {1, 2}), false, {1, 1, 0, 0, 0}, {0, 1, 1, 1, 1}, {}, false},
      {"free on reels 1 to 3 wins", With(F, {1, 2, 3}), false, {1, 1, 1, 0, 0}, {0, 1, 1, 1, 1}, {1, 1, 1, 0, 0}, true},
      {"free on reel 4 only", With(F, {4}), false, {}, {}, {}, false},
      {"free on reel 5 only", With(F, {5}), false, {}, {}, {}, false},
      {"a stop press shows the won feature at once",
       With(F, {1, 2, 3}),
       true,
       {1, 1, 1, 0, 0},
       {},
       {1, 1, 1, 0, 0},
       false},
      {"jackpots on reels 1 and 2 end at reel 3", With(J, {1, 2}), false, {}, {0, 1, 1, 0, 0}, {}, false},
  };
  ASSERT_TRUE(WaitReady());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Spin(c.window, c.stopPress));
    std::array<bool, 5> freeLit{}, rainbowLit{};
    bool rainbowSound = false;
    ASSERT_TRUE(UntilStopped([&] {
      for (size_t k = 0; k < 5; ++k) {
        freeLit[k] = freeLit[k] || Effect(k)->GetBool("IsFree");
        rainbowLit[k] = rainbowLit[k] || Effect(k)->GetBool("IsRainbow");
      }
      const std::vector<std::string> now = playing();
      rainbowSound = rainbowSound || std::find(now.begin(), now.end(), "se_rainbow") != now.end();
    }));
    // The result step.
    ASSERT_TRUE(engine().RunUntil([&] { return info->IsStartSpin; }, 2.0f));
    EXPECT_EQ(freeLit, c.freeLit);
    EXPECT_EQ(rainbowLit, c.rainbowLit);
    const bool rainbow = std::find(c.rainbowLit.begin(), c.rainbowLit.end(), true) != c.rainbowLit.end();
    EXPECT_EQ(rainbowSound, rainbow) << "the rainbow's sound";
    for (size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(Effect(k)->GetBool("IsFree"), c.freeAtEnd[k]) << "frame " << k;
      // A reel that landed a special under its rainbow keeps it beneath the free frame.
      if (c.freeAtEnd[k]) {
        EXPECT_EQ(Effect(k)->CurrentState(), "free") << "frame " << k;
      } else {
        EXPECT_FALSE(Effect(k)->GetBool("IsRainbow")) << "rainbow " << k;
      }
    }
    const std::vector<std::string> now = playing();
    EXPECT_EQ(std::find(now.begin(), now.end(), "se_rainbow"), now.end()) << "the rainbow's sound outlived the reels";
    if (c.creatureStays) {
      EXPECT_EQ(Creature(), "zombie-anime-strong");
      // Free games are won: the creature stays into the intro.
      ASSERT_TRUE(engine().RunUntil([&] { return info->IsRemainFreeGames; }, 10.0f));
      EXPECT_NE(Creature(), "none");
    } else {
      EXPECT_EQ(Creature(), "none");
    }
    // A failed teaser leaves no cell held or dimmed.
    if (!info->IsWinFreeGames && !info->IsWinJackpot) {
      for (int r = 0; r < 5; ++r)
        for (int row = 0; row < 3; ++row) EXPECT_EQ(reels->VisibleCell(r, row)->state, Symbol::States::Base);
    }
  }
}

// The opening: the blind covers the bottom bar and the machine idles still until the block ends;
// then the idle animation runs until the first spin, which stops it for good. No filler cell of a
// spinning base reel shows the wild.
TEST_F(S002ReelTest, TheOpeningsBlindAndIdleAnimationAndAFillerWithoutTheWild) {
  plat::Transform* blind = machine->normal_game_obj->transform().Find("bottom/blind");
  ASSERT_NE(blind, nullptr);
  plat::Animator* idle = Base()->ani.get();
  ASSERT_NE(idle, nullptr);
  EXPECT_TRUE(blind->gameObject().activeSelf());
  EXPECT_FALSE(idle->GetBool("IsSpin"));
  ASSERT_TRUE(WaitReady(8.0f));
  EXPECT_FALSE(blind->gameObject().activeSelf());
  EXPECT_TRUE(idle->GetBool("IsSpin"));
  step(30);
  EXPECT_EQ(idle->CurrentState(), "idle");
  for (int spin = 0; spin < 3; ++spin) {
    ASSERT_TRUE(Settle());
    Press(stacked_test::kNoWin);
    EXPECT_FALSE(idle->GetBool("IsSpin")) << "spin " << spin;
    // Once every cell has wrapped round, the reels show the filler and then the window.
    seconds(1.0f);
    bool wild = false;
    ASSERT_TRUE(UntilStopped([&] {
      for (int r = 0; r < 5; ++r)
        for (const auto& cell : reels->GetReel(r)->symbolList) wild = wild || cell->Index == PayTable::WILD_SYMBOL;
    }));
    EXPECT_FALSE(wild) << "spin " << spin;
  }
}

// A base win flashes the machine; the first free spin's reels spin 9.5 s longer, the later ones not.
TEST_F(S002ReelTest, ABaseWinFlashesTheMachineAndTheFirstFreeSpinRunsLonger) {
  ASSERT_TRUE(WaitReady());
  Press(stacked_test::kLineWin);
  ASSERT_TRUE(UntilStopped([] {}));
  bool banner = false;
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        const UINormalWin* popup = gui->ui_normal_win_popup.get();
        banner = banner || (popup && popup->gameObject().activeInHierarchy());
        return Base()->ani->CurrentState() == "win";
      },
      2.0f));
  EXPECT_GT(info->WinTotalPayout, 0u);
  EXPECT_FALSE(banner) << "S002 shows no normal-win banner";
  ASSERT_TRUE(Settle());
  Press(With(F, {1, 2, 3}));
  ASSERT_TRUE(engine().RunUntil([&] { return info->IsRemainFreeGames; }, 40.0f));
  auto firstReels = [&] {
    std::vector<float> out;
    for (int k = 0; k < 3; ++k) out.push_back(Free(k)->GetReel(0)->spinDuration);
    out.push_back(Big()->GetReel(0)->spinDuration);
    return out;
  };
  const int left = info->FreeGamesCount;
  ASSERT_TRUE(engine().RunUntil([&] { return info->FreeGamesCount < left; }, 20.0f));
  std::vector<float> first = firstReels();
  const std::vector<float> expectFirst{15.6f, 17.1f, 18.6f, 10.7f};
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(first[k], expectFirst[k], 0.02f) << "first spin, machine " << k;
  ASSERT_TRUE(engine().RunUntil([&] { return info->FreeGamesCount < left - 1; }, 60.0f));
  std::vector<float> later = firstReels();
  const std::vector<float> expectLater{6.1f, 7.6f, 9.1f, 1.2f};
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(later[k], expectLater[k], 0.02f) << "later spin, machine " << k;
}

}  // namespace

namespace {

// From the free symbols on show to the first free spin: 8.3 s, gravity turned sideways and two
// vibrations on the way; leaving in the middle of the series puts gravity back for the lobby.
TEST_F(S002ReelTest, TheFreeGameIntroTakesItsTimeAndLeavingPutsGravityBack) {
  using States = StackedReelMachine::States;
  ASSERT_TRUE(WaitReady());
  Press(With(F, {1, 2, 3}));
  ASSERT_TRUE(engine().RunUntil([&] { return reels->GetState<States>() == States::WinFree; }, 40.0f));
  const double shown = plat::Time::timeAsDouble();
  const int vibrations = plat::DeviceLog::Current().count(plat::DeviceEventKind::Vibrate);
  const int games = info->FreeGamesCount;
  ASSERT_TRUE(engine().RunUntil([&] { return info->IsRemainFreeGames && info->FreeGamesCount < games; }, 20.0f));
  // Each of the ten steps on the way may end a frame late.
  EXPECT_NEAR(plat::Time::timeAsDouble() - shown, 8.3, 10.0 / 60);
  EXPECT_EQ(plat::DeviceLog::Current().count(plat::DeviceEventKind::Vibrate) - vibrations, 2);
  EXPECT_FLOAT_EQ(plat::Physics::gravity.x, 9.81f);
  EXPECT_FLOAT_EQ(plat::Physics::gravity.y, 0);
  EXPECT_EQ(Creature(), "door-anime2-opening-height");
  EXPECT_EQ(Big()->ani->CurrentState(), "Intro_Video");
  EXPECT_TRUE(gui->panel_fence_obj->activeSelf()) << "the fence is back once the view has turned";
  seconds(5);
  gui->panel_fence_obj->SetActive(false);  // as mid-turn
  machine->OnClickLobbyButton();
  seconds(3);
  EXPECT_TRUE(gui->panel_fence_obj->activeSelf()) << "leaving left the fence hidden";
  EXPECT_FLOAT_EQ(plat::Physics::gravity.x, 0);
  EXPECT_FLOAT_EQ(plat::Physics::gravity.y, -9.81f);
}

}  // namespace

namespace {

// The bonus press gives five free games; the counter turns first 6 s after the first free draw
// and then only from three games left; its picture is the count's, the last spin's banner at 0.
// A bonus press during free games waits for the next base spin.
TEST_F(S002ReelTest, TheBonusPressGivesFiveGamesAndTheCounterTurnsFromThreeLeft) {
  ASSERT_TRUE(WaitReady());
  machine->OnClickBonus();
  ASSERT_TRUE(engine().RunUntil([&] { return info->IsRemainFreeGames; }, 40.0f));
  EXPECT_EQ(info->FreeGamesCount, 5);
  auto* panel = dynamic_cast<S002UIInformation*>(machine->uiInformation.get());
  ASSERT_NE(panel, nullptr);
  plat::Animator* counter = panel->count_ani.get();
  ASSERT_NE(counter, nullptr);
  std::vector<int> turns;  // the count left at each turn
  std::vector<plat::Vec2> sizes;
  std::string state(counter->CurrentState());
  bool pressedInFree = false;
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        const std::string now(counter->CurrentState());
        if (now != state && now != "idle") turns.push_back(info->FreeGamesCount);
        if (now == "idle" && state != "idle") sizes.push_back(panel->free_game_count->transform().sizeDelta);
        state = now;
        if (!pressedInFree && info->FreeGamesCount == 2) {
          pressedInFree = true;
          machine->OnClickBonus();
        }
        return !info->IsRemainFreeGames;
      },
      200.0f));
  EXPECT_EQ(turns, (std::vector<int>{4, 3, 2, 1, 0}));
  ASSERT_EQ(sizes.size(), 5u);
  EXPECT_FLOAT_EQ(sizes[0].x, 214);
  EXPECT_FLOAT_EQ(sizes[0].y, 307);
  EXPECT_FLOAT_EQ(sizes[4].x, 616);
  EXPECT_FLOAT_EQ(sizes[4].y, 264);
  EXPECT_EQ(panel->free_game_count->sprite, panel->arr_free_count_img[0]);
  EXPECT_TRUE(panel->free_win_text->gameObject().activeSelf()) << "the free total came back into view";
  ASSERT_TRUE(engine().RunUntil([&] { return machine->normal_game_obj->activeSelf(); }, 20.0f));
  EXPECT_FLOAT_EQ(machine->normal_game_obj->transform().Find("bg")->gameObject().GetComponent<plat::Image>()->color.a,
                  1)
      << "the base view came back faded";
  EXPECT_FLOAT_EQ(plat::Physics::gravity.y, -9.81f);
  // The request pressed in free games gives the next base spin its free games.
  EXPECT_TRUE(machine->bouns);
  ASSERT_TRUE(Settle());
  SpinButton()->onClick.Invoke();
  ASSERT_TRUE(engine().RunUntil([&] { return info->IsRemainFreeGames; }, 40.0f));
  EXPECT_EQ(info->FreeGamesCount, 5);
}

}  // namespace
