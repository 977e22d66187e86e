/*
 * Runs the information bar's win line and free-game counter frame by frame and checks the text,
 * flags and sounds along the way. Frames last 1/64 s, so a one-second count has 64 steps and the
 * expected figures in between can be worked out exactly. The first step of a win count runs inside
 * the starting call, which is why 15 further frames show a quarter of the way. Old totals carry
 * over from one count to the next, so several case tables depend on their order. Other tests skip,
 * restart or start counts on an inactive bar, and then wait past the normal end to show that no
 * old routine still writes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Util.h"
#include "engine/ui/UIInformation.h"
#include "plat/log.h"
#include "plat/template.h"
#include "plat/resources.h"
#include "ui_information_fixture.h"

namespace {

// A machine's bar that shows the free-game counter: records every figure it is given.
class CountingBar : public UIInformation {
 public:
  // Figures in the order they were given, so a repeated or left-out one shows up in a comparison.
  std::vector<int> shown;
  void CountFreeGame(int count) override { shown.push_back(count); }
};

class UIInformationTest : public info_test::InformationFixture {
 protected:
  UIInformationTest() {
    plat::GameObject* root = create("Info");
    text = create("txt_spin_win", root)->AddComponent<plat::Text>();
    bar = root->AddComponent<CountingBar>();
    bar->spin_win_text = text;
  }

  std::string line() const { return text->text; }

  plat::Text* text = nullptr;
  CountingBar* bar = nullptr;
};

TEST_F(UIInformationTest, AWinWithoutCountIsWrittenAtOnce) {
  bar->SpinWin(1'234'567, false, 1.0f, "se_credit");
  EXPECT_EQ(line(), "YOU WON! " + Util::ShortFormatNumber(1'234'567, 9, true, true, true));
  EXPECT_EQ(line(), "YOU WON! $1.23M");
  EXPECT_EQ(bar->winChip, 1'234'567u);
  EXPECT_FALSE(bar->isSpinWin);
  EXPECT_TRUE(playing().empty());
  // Longer than the one-second duration passed in, so a count started by mistake would have
  // changed the line by now.
  step(70);
  EXPECT_EQ(line(), "YOU WON! $1.23M");
}

TEST_F(UIInformationTest, TheSpinWinCountsUpLinearlyAndEndsOnTheExactAmount) {
  struct Case {
    const char* name;
    uint64_t win;
    float duration;
    int frames;  // frames until the count is over (the first step runs inside SpinWin)
  };
  // One second is 64 steps: one inside SpinWin and 63 frames. Half a second is 32, so 31 frames.
  // The third amount has more digits than a float can hold, which tests that rounding never passes
  // the target or misses it at the end.
  const std::vector<Case> cases{
      {"one second", 6'400, 1.0f, 63},
      {"half a second", 12'800, 0.5f, 31},
      {"beyond single precision", 123'456'789'123ull, 1.0f, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetSounds();
    bar->SpinWin(c.win, true, c.duration, "se_credit");
    EXPECT_TRUE(bar->isSpinWin);
    EXPECT_EQ(playing(), std::vector<std::string>{"se_credit"});
    // Digits() drops everything but the digits, so comparing works only on lines written in full;
    // "$1.23M" would read as 123.
    uint64_t last = info_test::InformationFixture::Digits(line());
    // The step inside SpinWin has already written a figure: 6,400 over 64 steps puts 100 on the
    // line.
    EXPECT_GT(last, 0u);
    for (int f = 0; f < c.frames; ++f) {
      step(1);
      const uint64_t now = info_test::InformationFixture::Digits(line());
      EXPECT_GE(now, last);
      EXPECT_LE(now, c.win);
      last = now;
    }
    EXPECT_TRUE(bar->isSpinWin);  // the last value is shown for a frame before the count ends
    step(1);
    EXPECT_FALSE(bar->isSpinWin);
    // The timer must be back at zero, since the next case counts with the same bar.
    EXPECT_EQ(bar->timer, 0.0f);
    EXPECT_EQ(line(), Util::Long_ShortFormatNumber(c.win, 29, true, true, true));
    EXPECT_TRUE(playing().empty());
  }
  // Single precision steps are exact for these amounts: a quarter of the way after 16 frames.
  bar->SpinWin(6'400, true, 1.0f, "");
  step(15);
  EXPECT_EQ(line(), "$1,600");
}

TEST_F(UIInformationTest, SkipStopsTheNamedCountAndItsSound) {
  bar->SpinWin(6'400, true, 1.0f, "se_credit");
  step(10);
  // Makes sure the count is still running; skipping a finished one would prove nothing. Eleven
  // steps of 100 give 1,100 here.
  ASSERT_LT(info_test::InformationFixture::Digits(line()), 6'400u);
  bar->SkipWin();
  EXPECT_EQ(line(), Util::Long_ShortFormatNumber(6'400, 16, false, true, true));
  // SkipWin writes the amount without the currency sign, while a count writes it with one. A
  // routine that still ran would therefore be noticed even on the final figure.
  EXPECT_EQ(line(), "6,400");
  EXPECT_FALSE(bar->isSpinWin);
  EXPECT_EQ(bar->oldWinChip, 6'400u);
  EXPECT_TRUE(playing().empty());
  step(80);  // a stopped routine never writes again
  EXPECT_EQ(line(), "6,400");
  EXPECT_TRUE(playing().empty());
}

TEST_F(UIInformationTest, ANewWinWhileCountingRestartsTheCountAtItsOwnPace) {
  bar->SpinWin(6'400, true, 1.0f, "se_credit");
  step(20);
  bar->SpinWin(64'000, true, 1.0f, "se_credit");
  // The new count starts from zero at 64,000 / 64 = 1,000 a step, so 32 steps make 32,000. Old and
  // new routine both moving the timer would get there in half the time.
  step(31);  // 32 steps of the new count: half way, not twice as far
  EXPECT_EQ(line(), "$32,000");
  EXPECT_EQ(playing(), std::vector<std::string>{"se_credit"});  // one loop, not two
  // 64 frames since the second SpinWin: 63 to reach the last value and one more to end the count
  // and its sound.
  step(33);
  EXPECT_EQ(line(), "$64,000");
  EXPECT_TRUE(playing().empty());
}

TEST_F(UIInformationTest, AnInactiveBarStartsNoCountAndKeepsTheTarget) {
  struct Case {
    const char* name;
    void (*call)(UIInformation&);
  };
  const std::vector<Case> cases{
      {"spin win", [](UIInformation& b) { b.SpinWin(5'000, true, 1.0f, "se_credit"); }},
      {"free win", [](UIInformation& b) { b.FreeWin(5'000, "se_credit"); }},
      {"free games", [](UIInformation& b) { b.CountFreeGames(5, "se_credit", true, 1.0f, 0.0f, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::GameObject* root = create(c.name, nullptr, false);
    plat::Text* label = create("txt", root)->AddComponent<plat::Text>();
    label->text = "before";
    CountingBar* inactive = root->AddComponent<CountingBar>();
    inactive->spin_win_text = label;
    // Capturing starts before the call, so a complaint about starting a routine on an inactive
    // object would be caught.
    plat::LogCapture cap;
    c.call(*inactive);
    seconds(2);
    EXPECT_EQ(label->text, "before");
    EXPECT_TRUE(inactive->shown.empty());
    EXPECT_TRUE(playing().empty());
    EXPECT_EQ(cap.errors(), 0);
    EXPECT_FALSE(cap.contains("could not be started"));
  }
  // The targets are kept for whoever shows them later.
  plat::GameObject* root = create("kept", nullptr, false);
  CountingBar* kept = root->AddComponent<CountingBar>();
  kept->SpinWin(5'000, true, 1.0f, "se_credit");
  EXPECT_EQ(kept->winChip, 5'000u);
  // The flag is set although no routine runs, so on an inactive bar isSpinWin does not mean that
  // the figure is moving. The same goes for isFreeCount below.
  EXPECT_TRUE(kept->isSpinWin);
  kept->CountFreeGames(7, "", false, 1.0f, 0.0f, false);
  EXPECT_EQ(kept->freeCount, 7);
  EXPECT_TRUE(kept->isFreeCount);
}

TEST_F(UIInformationTest, TheFreeGameCounterCountsEachFigureOnceAndEndsExactly) {
  struct Case {
    const char* name;
    int to;
    float duration;
    float startTime;
    bool onlyCountSound;
    std::vector<int> figures;
  };
  // Each case goes on from the figure the one before ended on: 8, then 9 to 12, then 13 to 15.
  // Reordering them or calling InitFreeGames in the loop would change the expected figures. The
  // last duration is 19.2 frames, not a whole number.
  const std::vector<Case> cases{
      {"first award", 8, 1.0f, 0.5f, false, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"retrigger adds on", 12, 0.5f, 0.0f, true, {9, 10, 11, 12}},
      {"an odd duration still ends on the figure", 15, 0.3f, 0.0f, false, {13, 14, 15}},
  };
  bar->InitFreeGames();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetSounds();
    bar->shown.clear();
    bar->CountFreeGames(c.to, "se_credit", true, c.duration, c.startTime, c.onlyCountSound);
    EXPECT_TRUE(bar->isFreeCount);
    if (!c.onlyCountSound) {
      // The looping sound waits for startTime.
      const int before = static_cast<int>(c.startTime * 64.0f) - 2;
      // For a startTime of 0.5 this is 32 - 2 = 30 silent frames, and the three after them cross
      // the start. For 0 it is negative and there is no silence to check.
      if (before > 0) {
        step(before);
        EXPECT_TRUE(playing().empty());
      }
      step(3);
      EXPECT_EQ(playing(), std::vector<std::string>{"se_credit"});
    }
    seconds(c.duration + 0.1f);
    EXPECT_FALSE(bar->isFreeCount);
    EXPECT_EQ(bar->shown, c.figures);
    EXPECT_EQ(bar->oldFreeCount, c.to);
    EXPECT_EQ(bar->oldCount, c.to);
    if (!c.onlyCountSound) {
      EXPECT_TRUE(playing().empty());
    }
  }
  // No new games: no count sound, no figure.
  resetSounds();
  bar->shown.clear();
  // 15 is the figure the last case ended on, so there is nothing to add.
  bar->CountFreeGames(15, "se_credit", true, 1.0f, 0.0f, false);
  EXPECT_TRUE(playing().empty());
  seconds(1.5f);
  EXPECT_TRUE(bar->shown.empty());
}

TEST_F(UIInformationTest, ARetriggerDuringTheCountGoesOnFromTheFigureShown) {
  bar->InitFreeGames();
  bar->CountFreeGames(8, "se_credit", true, 1.0f, 0.0f, false);
  // Eight games over 64 steps is one figure every eight steps, so 32 steps show 4. The second call
  // must go on with 5; starting again from the old total would repeat 1 to 4.
  step(31);  // 32 steps: figure 4
  ASSERT_EQ(bar->shown.back(), 4);
  bar->CountFreeGames(12, "se_credit", true, 1.0f, 0.0f, false);
  seconds(1.2f);
  EXPECT_EQ(bar->shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_TRUE(playing().empty());
}

TEST_F(UIInformationTest, FreeWinsCountFromTheLastShownTotal) {
  // FreeWin takes its duration and sound from the last SpinWin, not from its own argument, which
  // is why the loop can pass "ignored" and still expect "se_credit".
  bar->SpinWin(0, true, 1.0f, "se_credit");  // the duration and sound the free wins use
  seconds(1.2f);
  bar->InitFreeGames();
  resetSounds();
  struct Case {
    const char* name;
    uint64_t total;
    uint64_t quarter;  // shown after 16 frames
  };
  // Each total starts from the previous one: 6,400 + 4,000 / 4 = 7,400, and 10,400 - 8,000 / 4 =
  // 8,400. In the last case, an unsigned 2,400 - 10,400 would wrap to a huge number.
  const std::vector<Case> cases{
      {"first free win", 6'400, 1'600},
      {"running total", 10'400, 7'400},
      {"a lower total counts down, never wraps", 2'400, 8'400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bar->FreeWin(c.total, "ignored");
    EXPECT_TRUE(bar->isFreeWin);
    EXPECT_EQ(playing(), std::vector<std::string>{"se_credit"});
    step(15);
    EXPECT_EQ(line(), Util::ShortFormatNumberZero(c.quarter, 16, true, true, true));
    seconds(1.0f);
    EXPECT_FALSE(bar->isFreeWin);
    EXPECT_EQ(bar->oldWinChip, c.total);
    EXPECT_EQ(line(), Util::ShortFormatNumber(c.total, 16, true, true, true));
    EXPECT_TRUE(playing().empty());
  }
  // A free spin that won nothing changes nothing.
  bar->FreeWin(0, "se_credit");
  EXPECT_FALSE(bar->isFreeWin);
  EXPECT_EQ(bar->winChip, 2'400u);
  EXPECT_TRUE(playing().empty());
}

TEST_F(UIInformationTest, SkipFreeWinShowsTheTotalAndStopsTheCount) {
  bar->SpinWin(0, true, 1.0f, "se_credit");
  seconds(1.2f);
  bar->InitFreeGames();
  resetSounds();
  bar->FreeWin(6'400, "");
  step(10);
  bar->SkipFreeWin();
  // Unlike SkipWin, this skip keeps the currency sign in the line.
  EXPECT_EQ(line(), Util::Long_ShortFormatNumber(6'400, 16, true, true, true));
  EXPECT_EQ(bar->oldWinChip, 6'400u);
  EXPECT_TRUE(playing().empty());
  const std::string shown = line();
  seconds(1.5f);
  EXPECT_EQ(line(), shown);
}

TEST_F(UIInformationTest, TheRegisteredBarFindsItsWinLine) {
  const auto* t = plat::Resources::Load<plat::Template>(kInformationBarTemplate);
  ASSERT_NE(t, nullptr);
  plat::GameObject* go = plat::Instantiate(*t);
  ASSERT_NE(go, nullptr);
  auto* built = go->GetComponent<UIInformation>();
  ASSERT_NE(built, nullptr);
  // The test assigns no text itself, so the line must come with the built object.
  ASSERT_NE(built->spin_win_text.get(), nullptr);
  built->SpinWin(6'400, true, 0.5f, "");
  seconds(0.6f);
  EXPECT_EQ(built->spin_win_text->text, "$6,400");
}

}  // namespace
