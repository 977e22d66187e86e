// S021 entered from the lobby scene on a fixed frame with scripted draws: the press and its
// guards, the money of a spin, hold-to-auto, and the feature timeline on the game clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/GUIManager.h"
#include "core/SlotInfo.h"
#include "engine/paytable/PayTable.h"
#include "engine/ui/UILevelUp.h"
#include "engine/ui/UIUserInfo.h"
#include "engine/ui/UINormalWin.h"
#include "engine/ui/UIWin.h"
#include "BoxBonus.h"
#include "VideoViews.h"
#include "VideoFixture.h"
#include "plat/ui.h"
#include "S021.h"

namespace {

using video_test::VideoFixture;

// Three of symbol 9 from the left on the middle row, nothing else lined up.
const std::vector<std::vector<int>> kLineWin{{0, 1, 2, 3, 4}, {9, 9, 9, 5, 6}, {4, 3, 0, 1, 2}};
const std::vector<std::vector<int>> kNoWin{{0, 1, 2, 3, 4}, {5, 6, 0, 1, 2}, {3, 4, 5, 6, 0}};

class S021Test : public VideoFixture {
 protected:
  S021Test() : VideoFixture(&video_test::WithScene<RegisterS021>, s021::kNumber, s021::kSlotIndex) {}

  int64_t Spins() const { return data->spinLedger.SpinCount(); }
};

TEST_F(S021Test, ALineWinIsPaidAtThePressFromTheChipsLessTheStakeAndSaved) {
  ASSERT_NE(machine, nullptr);
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  const uint64_t stake = info->TotalBet;
  ScriptBaseWindow(kLineWin);
  machine->OnClickSpinButton();
  EXPECT_EQ(me->OldChip, chips - stake);
  ReelSetInfo scratch;
  const uint64_t win =
      info->Bet * static_cast<uint64_t>(video::LineDividend(reels->settings.draw, reels->record.window, scratch));
  EXPECT_GT(win, 0u);
  EXPECT_EQ(info->WinTotalPayout, win);
  EXPECT_EQ(me->Chip, chips - stake + win);
  const SpinOutcome* booked = data->spinLedger.Spin(Spins() - 1);
  ASSERT_NE(booked, nullptr);
  EXPECT_EQ(booked->stake, stake);
  EXPECT_EQ(booked->won, win);
  ASSERT_TRUE(engine().RunUntil([&] { return reels->GetReel(0)->isSpinning; }, 2.0f));
  ASSERT_TRUE(engine().RunUntil([&] { return reels->IsStoppedAllReels(); }, 10.0f));
  IntGrid expected(3, 5);
  for (int row = 0; row < 3; ++row)
    for (int reel = 0; reel < 5; ++reel)
      expected(row, reel) = kLineWin[static_cast<size_t>(row)][static_cast<size_t>(reel)];
  EXPECT_EQ(Shown(), expected);
  restartApp();
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, chips - stake + win) << "saved at the press";
}

enum class Guard { Ready, PopupOpen, NotReady, SpinRunning, ChipsBelowTheBet, FreeGames };

struct GuardCase {
  const char* name;
  Guard guard;
  bool spins;
  bool stake;
};

class S021GuardTest : public S021Test, public ::testing::WithParamInterface<GuardCase> {
 protected:
  void Arrange(Guard g) {
    switch (g) {
      case Guard::Ready:
        break;
      case Guard::PopupOpen:
        gui->ShowLevelUpPopup(nullptr);
        break;
      case Guard::NotReady:
        break;
      case Guard::SpinRunning:
        machine->OnClickSpinButton();
        seconds(0.5f);
        break;
      case Guard::ChipsBelowTheBet:
        me->Chip = info->TotalBet - 1;
        break;
      case Guard::FreeGames:
        info->IsRemainFreeGames = true;
        info->FreeGamesCount = 5;
        break;
    }
  }
};

TEST_P(S021GuardTest, ThePressSpinsOnlyWhenTheMachineMayTakeIt) {
  ASSERT_NE(machine, nullptr);
  const GuardCase& c = GetParam();
  if (c.guard == Guard::NotReady) {
    seconds(3.0f);  // the drop-in lasts 3.45 s
  } else {
    ASSERT_TRUE(WaitReady());
  }
  Arrange(c.guard);
  const uint64_t chips = me->Chip;
  const int64_t spins = Spins();
  const bool wasSpinning = reels->GetReel(0)->isSpinning;
  machine->OnClickSpinButton();
  seconds(0.5f);  // the first reel starts 0.2 s after the press
  EXPECT_EQ(!wasSpinning && reels->GetReel(0)->isSpinning, c.spins) << c.name;
  EXPECT_EQ(Spins() - spins, c.stake ? 1 : 0) << c.name;
  if (!c.stake && !c.spins) {
    EXPECT_EQ(me->Chip, chips) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Guards, S021GuardTest,
                         ::testing::Values(GuardCase{"ready", Guard::Ready, true, true},
                                           GuardCase{"popup_open", Guard::PopupOpen, false, false},
                                           GuardCase{"not_ready", Guard::NotReady, false, false},
                                           GuardCase{"spin_running", Guard::SpinRunning, false, false},
                                           GuardCase{"chips_below_the_bet", Guard::ChipsBelowTheBet, false, false},
                                           GuardCase{"free_games", Guard::FreeGames, true, false}),
                         [](const ::testing::TestParamInfo<GuardCase>& p) { return std::string(p.param.name); });

TEST_F(S021Test, TooFewChipsForTheBetAsksForChips) {
  ASSERT_TRUE(WaitReady());
  me->Chip = info->TotalBet - 1;
  machine->OnClickSpinButton();
  step(2);
  EXPECT_EQ(me->Chip, info->TotalBet - 1);
  EXPECT_EQ(log.count(plat::LogLevel::Error, "All_In_Popup"), 1) << "the chips popup was asked for";
}

TEST_F(S021Test, HoldingSpinJustUnderASecondSpinsOnceAndASecondStartsAutoPlay) {
  ASSERT_TRUE(WaitReady());
  const int64_t spins = Spins();
  machine->OnSpinButtonDown();
  seconds(0.99f);
  machine->OnSpinButtonUp();
  machine->OnClickSpinButton();
  EXPECT_FALSE(info->IsAutoPlay);
  ASSERT_TRUE(engine().RunUntil([&] { return Idle(); }, 30.0f));
  EXPECT_EQ(Spins() - spins, 1);

  machine->OnSpinButtonDown();
  seconds(1.02f);
  EXPECT_TRUE(info->IsAutoPlay);
  EXPECT_EQ(Spins() - spins, 2) << "the hold spins at once";
  ASSERT_TRUE(engine().RunUntil([&] { return Spins() - spins >= 4; }, 60.0f)) << "auto play goes on by itself";

  // Chips below the bet: auto play stops, with no popup.
  me->Chip = info->TotalBet - 1;
  ASSERT_TRUE(engine().RunUntil([&] { return !info->IsAutoPlay; }, 60.0f));
  seconds(2.0f);
  EXPECT_FALSE(gui->IsPopup());
  EXPECT_EQ(log.count(plat::LogLevel::Error, "All_In_Popup"), 0);
}

TEST_F(S021Test, FreeGamesRunOnTheGameClockKeepTheirWildsAndPayExactlyTheirTotal) {
  ASSERT_TRUE(WaitReady());
  machine->is_free_cheat = true;
  machine->OnClickSpinButton();
  const IntGrid trigger = reels->record.window;
  const uint64_t afterPress = me->Chip;
  ASSERT_TRUE(engine().RunUntil([&] { return reels->GetReel(0)->isSpinning; }, 2.0f));
  ASSERT_TRUE(engine().RunUntil([&] { return reels->IsStoppedAllReels(); }, 10.0f));
  // The choice comes 2 s after the stop and its slide.
  seconds(1.9f);
  EXPECT_TRUE(reels->AnswerPath().empty());
  ASSERT_TRUE(engine().RunUntil([&] { return !reels->AnswerPath().empty(); }, 3.0f));
  results.PushInt(7);  // the free-games face
  reels->OnClickSelectBonusGame(0);

  // Ten free spins pressed by the machine; every kept wild stays and stays covered.
  std::vector<int> kept;
  int pressed = 0;
  int lastCount = -1;
  bool wasRemain = false;
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        if (info->IsRemainFreeGames) wasRemain = true;
        // Each press takes one from the count the free games start with.
        if (info->IsRemainFreeGames && lastCount >= 0 && info->FreeGamesCount < lastCount) {
          ++pressed;
          for (int cell : kept) EXPECT_EQ(reels->record.window(cell % 3, cell / 3), reels->settings.draw.wild);
          for (int reel = 0; reel < 5; ++reel)
            for (int row = 0; row < 3; ++row)
              if (reels->record.window(row, reel) == reels->settings.draw.wild) kept.push_back(reel * 3 + row);
        }
        if (info->IsRemainFreeGames) lastCount = info->FreeGamesCount;
        return wasRemain && !info->IsRemainFreeGames;
      },
      200.0f));
  EXPECT_EQ(pressed, 10);
  EXPECT_EQ(info->FreeGamesCount, 0);
  const uint64_t total = info->FreeGamesTotalPayout;
  EXPECT_EQ(me->Chip, afterPress + total) << "the free spins raise the chips by their total";
  // The total panel closes by itself and the reels show the trigger window again.
  ASSERT_TRUE(engine().RunUntil([&] { return Idle(); }, 60.0f));
  EXPECT_EQ(Shown(), trigger);
  EXPECT_EQ(me->Chip, afterPress + total);
}

// Every box shows a figure once opened or revealed, the empty ones their zero.
TEST_F(S021Test, EveryOpenedBoxShowsItsPrizeZeroIncluded) {
  ASSERT_TRUE(WaitReady());
  uint64_t afterPress = 0;
  VideoBonusGame* bonus = StartBoxBonus(afterPress);
  ASSERT_NE(bonus, nullptr);
  auto shown = [](const VideoBonusButton& box, const char* path) {
    const plat::Transform* t = box.transform().Find(path);
    return t && t->gameObject().activeSelf();
  };
  auto allOpen = [&] {
    for (const auto& ref : bonus->arr_select_btn)
      if (!ref->check_show) return false;
    return true;
  };
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        if (bonus->WaitingForPick())
          for (size_t i = 0; i < bonus->arr_select_btn.size(); ++i)
            if (!bonus->arr_select_btn[i]->check_show) {
              bonus->OnClickSelect(static_cast<int>(i));
              break;
            }
        return allOpen();
      },
      120.0f));
  seconds(0.5f);  // the last reveal's clip
  int zeros = 0;
  for (size_t i = 0; i < bonus->arr_select_btn.size(); ++i) {
    const VideoBonusButton& box = *bonus->arr_select_btn[i];
    const bool zero = shown(box, "Box/box_open_zero") || shown(box, "Box/box_open_zero_dim");
    zeros += zero ? 1 : 0;
    const int figures = shown(box, "Box/box_open_text") + shown(box, "Box/box_open_text_dim") +
                        shown(box, "Box/box_open_zero") + shown(box, "Box/box_open_zero_dim");
    EXPECT_EQ(figures, 1) << "box " << i;
  }
  EXPECT_EQ(zeros, 3) << "the three empty boxes show 0";
}

// The second choice window opens as the first: both faces back at their places, full size and
// fully drawn, whatever the earlier choice left bright or faded.
TEST_F(S021Test, TheChoiceWindowOpensFreshAfterAnEarlierChoice) {
  ASSERT_TRUE(WaitReady());
  uint64_t afterPress = 0;
  VideoBonusGame* bonus = StartBoxBonus(afterPress);
  ASSERT_NE(bonus, nullptr);
  ASSERT_GE(PickToTheEnd(bonus), 3);
  machine->is_free_cheat = true;
  machine->OnClickSpinButton();
  ASSERT_TRUE(engine().RunUntil([&] { return !reels->AnswerPath().empty(); }, 15.0f)) << "no second choice";
  seconds(1.0f);  // the window's opening clip
  ASSERT_GE(reels->arr_bonus_select_btn.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const plat::Button* face = reels->arr_bonus_select_btn[i].get();
    ASSERT_NE(face, nullptr);
    const plat::Graphic* look = face->gameObject().GetComponent<plat::Graphic>();
    ASSERT_NE(look, nullptr);
    EXPECT_FLOAT_EQ(look->color.a, 1.0f) << "face " << i;
    EXPECT_FLOAT_EQ(face->transform().localScale.x, 1.0f) << "face " << i;
    EXPECT_FLOAT_EQ(face->transform().localPosition.x, i == 0 ? -420.0f : 420.0f) << "face " << i;
    EXPECT_TRUE(face->interactable) << "face " << i;
  }
}

// The draw, not the tap, decides the bonus: before the tap the title says a tap draws it; after
// it the title names the face dealt, which stands under the finger grown by its clip and still
// inside the window.
TEST_F(S021Test, TheChoiceTitleSaysTheBonusIsDealtAndTheDealtFaceStaysInItsWindow) {
  struct Case {
    int tap;
    int draw;  // below 5: the box bonus
    size_t face;
  };
  // The box bonus on either side, played to its end; the free games last, left running.
  for (const Case c : {Case{0, 2, 0}, Case{1, 2, 0}, Case{1, 7, 1}}) {
    SCOPED_TRACE(testing::Message() << "tap " << c.tap << " draw " << c.draw);
    ASSERT_TRUE(WaitReady());
    machine->is_free_cheat = true;
    machine->OnClickSpinButton();
    ASSERT_TRUE(engine().RunUntil([&] { return !reels->AnswerPath().empty(); }, 15.0f));
    EXPECT_EQ(reels->choice_title->text, VideoReelMachine::kChoiceAsk);
    results.PushInt(c.draw);
    reels->OnClickSelectBonusGame(c.tap);
    EXPECT_EQ(reels->choice_title->text,
              std::string(VideoReelMachine::kChoiceDealt) + reels->settings.choice.faceNames[c.face]);
    seconds(0.7f);  // the dealt face's clip
    const plat::Transform& face = reels->arr_bonus_select_btn[c.face]->transform();
    const float window = face.parent()->sizeDelta.x / 2;
    EXPECT_FLOAT_EQ(face.localPosition.x, c.tap == 0 ? -reels->settings.choice.x : reels->settings.choice.x)
        << "under the finger";
    EXPECT_GT(face.localScale.x, 1.0f);
    EXPECT_LE(std::abs(face.localPosition.x) + face.localScale.x * face.sizeDelta.x / 2, window) << "inside the window";
    if (c.face == 0) {
      VideoBonusGame* bonus = reels->bonusGame.get();
      ASSERT_TRUE(engine().RunUntil([&] { return bonus->WaitingForPick(); }, 20.0f));
      ASSERT_GE(PickToTheEnd(bonus), 1);
    }
  }
}

TEST_F(S021Test, TheBoxBonusIsCreditedAndSavedOnce) {
  ASSERT_TRUE(WaitReady());
  uint64_t afterPress = 0;
  VideoBonusGame* bonus = StartBoxBonus(afterPress);
  ASSERT_NE(bonus, nullptr);
  const uint64_t expected = video::BoxTotal(bonus->arr_win_dividend);
  EXPECT_EQ(bonus->arr_win_dividend.size(), 15u);
  const int picks = PickToTheEnd(bonus);
  EXPECT_GE(picks, 3);
  EXPECT_EQ(me->Chip, afterPress + expected);
  seconds(5.0f);
  EXPECT_EQ(me->Chip, afterPress + expected) << "credited once";
  restartApp();
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, afterPress + expected) << "saved";
}

// Free spins whose every window pays a small line win: after each, the machine presses the next
// spin 2.5 s after the win banner came up (0.4 s to the banner, 2 s of it, then 0.5 s), when the
// 2 s banner is already gone, so no press is refused and all ten are played.
TEST_F(S021Test, EachFreeSpinAfterASmallWinIsPressedTwoAndAHalfSecondsAfterTheBanner) {
  ASSERT_TRUE(WaitReady());
  machine->is_free_cheat = true;
  machine->OnClickSpinButton();
  ASSERT_TRUE(engine().RunUntil([&] { return !reels->AnswerPath().empty(); }, 15.0f));
  results.PushInt(7);  // the free-games face
  for (int spin = 0; spin < 10; ++spin)
    for (int reel = 0; reel < 5; ++reel)
      for (int row = 0; row < 3; ++row) results.PushInt(kLineWin[static_cast<size_t>(row)][static_cast<size_t>(reel)]);
  reels->OnClickSelectBonusGame(0);

  plat::GameObject* banner = &gui->ui_normal_win_popup->gameObject();
  constexpr float kFrame = 1.0f / 60.0f;
  int frame = 0;
  int bannerFrame = -1;
  bool bannerWasUp = false;
  int lastCount = -1;
  std::vector<float> waits;
  bool wasRemain = false;
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        ++frame;
        const bool up = banner->activeSelf();
        if (up && !bannerWasUp) bannerFrame = frame;
        bannerWasUp = up;
        if (info->IsRemainFreeGames) wasRemain = true;
        if (info->IsRemainFreeGames && lastCount >= 0 && info->FreeGamesCount < lastCount) {
          EXPECT_FALSE(gui->IsPopup()) << "the banner is gone when the next free spin is pressed";
          if (bannerFrame >= 0) waits.push_back(static_cast<float>(frame - bannerFrame) * kFrame);
          bannerFrame = -1;
        }
        if (info->IsRemainFreeGames) lastCount = info->FreeGamesCount;
        return wasRemain && !info->IsRemainFreeGames;
      },
      200.0f));
  EXPECT_EQ(info->FreeGamesCount, 0) << "no free spin was refused";
  // Nine presses follow a win of the ten; the last win ends the free games.
  ASSERT_EQ(waits.size(), 9u);
  // Each of the two waits (the banner's, then the half second) ends on a frame boundary.
  for (float w : waits) EXPECT_NEAR(w, 2.5f, 3 * kFrame);
  EXPECT_GT(info->FreeGamesTotalPayout, 0u);
}

// The box bonus starts its running total from zero: what earlier free games left in the machine's
// record is not paid again.
TEST_F(S021Test, ABoxBonusAfterFreeGamesPaysOnlyItsBoxes) {
  ASSERT_TRUE(WaitReady());
  info->FreeGamesTotalPayout = 65'400;  // the total of free games played before
  uint64_t afterPress = 0;
  VideoBonusGame* bonus = StartBoxBonus(afterPress);
  ASSERT_NE(bonus, nullptr);
  const uint64_t expected = video::BoxTotal(bonus->arr_win_dividend);
  ASSERT_GE(PickToTheEnd(bonus), 3);
  EXPECT_EQ(me->Chip, afterPress + expected);
  const SpinOutcome* booked = data->spinLedger.Spin(Spins() - 1);
  ASSERT_NE(booked, nullptr);
  EXPECT_EQ(booked->won, expected);
}

// A big win collected, and the level-up overlay it opens at once collected during the win's
// count-up: the chips hold the win and the bonus, and both are saved at once.
TEST_F(S021Test, ABigWinAndALevelUpCollectedAtOnceLoseNoChipAndAreSaved) {
  ASSERT_TRUE(WaitReady());
  me->Exp = me->MaxExp - 1;  // the press reaches the next level
  const uint64_t chips = me->Chip;
  const uint64_t stake = info->TotalBet;
  machine->is_win_cheat = true;
  machine->win_cheat = WinType::BigWin;
  machine->OnClickSpinButton();
  const uint64_t win = info->WinTotalPayout;
  ASSERT_GT(win, 0u);
  ASSERT_FALSE(me->LevelUpBonusList.empty());
  uint64_t bonusChips = 0;
  for (uint64_t b : me->LevelUpBonusList) bonusChips += b;

  UIWin* overlay = gui->arr_ui_win_popup[0].get();
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(engine().RunUntil([&] { return overlay->gameObject().activeSelf(); }, 15.0f)) << "no big-win overlay";
  overlay->WinCountSkip();
  overlay->OnClickCollect();
  UILevelUp* levelUp = gui->ui_levelUp_popup.get();
  ASSERT_NE(levelUp, nullptr);
  ASSERT_TRUE(engine().RunUntil([&] { return levelUp->gameObject().activeSelf(); }, 0.5f))
      << "the level-up overlay opens at once";
  levelUp->OnClickCollect();
  EXPECT_EQ(me->Chip, chips - stake + win + bonusChips);
  ASSERT_TRUE(engine().RunUntil([&] { return Idle(); }, 10.0f));
  seconds(2.0f);  // the count-up has run out
  EXPECT_EQ(me->Chip, chips - stake + win + bonusChips);
  restartApp();
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, chips - stake + win + bonusChips) << "saved";
}

// A pay table S021 cannot play keeps it closed, with one error naming the table, the row and the
// field: the spin button takes no stake.
struct BadTable {
  const char* name;
  std::string text;                // empty: no table at all
  std::vector<std::string> error;  // empty: the table is sound and the machine opens
};

void PrintTo(const BadTable& t, std::ostream* out) { *out << t.name; }

class S021BadTableTest : public VideoFixture, public ::testing::WithParamInterface<BadTable> {
 protected:
  S021BadTableTest()
      : VideoFixture(&video_test::WithScene<RegisterS021>, s021::kNumber, s021::kSlotIndex, 1.0f / 60.0f, [this] {
          const std::string path = fmt::format("Json/Slot_Win_Info/SymbolWin_Info{}.json", s021::kSlotIndex);
          if (GetParam().text.empty())
            std::filesystem::remove(resources.path() / path);
          else
            writeResource(path, GetParam().text);
        }) {}
};

// S021's table with row 0 ("SI" 0, "WL" 3) paying `wp`.
std::string TableWithFirstPay(const std::string& wp) {
  std::ifstream in(std::filesystem::path(SLOT_RESOURCES_DIR) / "Json/Slot_Win_Info/SymbolWin_Info17.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string t = text.str();
  const size_t at = t.find("\"WP\": 4");
  return at == std::string::npos ? t : t.replace(at, 7, "\"WP\": " + wp);
}

TEST_P(S021BadTableTest, SendsThePlayerBackToTheLobbyWithOneErrorNamingTheField) {
  if (GetParam().error.empty()) {
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(WaitReady());
    EXPECT_EQ(log.count(plat::LogLevel::Error, "SymbolWin_Info"), 0) << log.dump();
    return;
  }
  ExpectRefusedToOpen(s021::kNumber);
  EXPECT_FALSE(info->IsReadyPlay);
  int named = 0;
  for (const auto& e : log.entries())
    if (e.level == plat::LogLevel::Error) {
      bool all = e.text.find("stays closed") != std::string::npos;
      for (const std::string& part : GetParam().error) all = all && e.text.find(part) != std::string::npos;
      named += all ? 1 : 0;
    }
  EXPECT_EQ(named, 1) << log.dump();
  EXPECT_EQ(log.count(plat::LogLevel::Error, "SymbolWin_Info"), 1) << "the refusal is the one error\n" << log.dump();
}

const std::string kRes = "Json/Slot_Win_Info/SymbolWin_Info17";
INSTANTIATE_TEST_SUITE_P(
    Tables, S021BadTableTest,
    ::testing::Values(
        BadTable{"AtTheBound", TableWithFirstPay("85899345"), {}}, BadTable{"Zero", TableWithFirstPay("0"), {}},
        BadTable{
            "OverTheBound", TableWithFirstPay("85899346"), {kRes + " row 0: field 'WP' is 85899346", "0 .. 85899345"}},
        BadTable{"IntMax", TableWithFirstPay("2147483647"), {kRes + " row 0: field 'WP'"}},
        BadTable{"Missing", "", {"the pay table " + kRes + " is missing"}},
        BadTable{"Empty", "[]", {kRes + " holds no pay rows"}},
        BadTable{"ARowWithoutWP", R"([{"SI": 0, "WL": 3}])", {kRes + " row 0: field 'WP' is missing"}},
        BadTable{"AReachableRunUnpaid", R"([{"SI": 0, "WL": 3, "WP": 4}])", {kRes + " has no pay for key 0_4"}}),
    [](const ::testing::TestParamInfo<BadTable>& p) { return std::string(p.param.name); });

TEST(S021PayBound, IsTheLargestPayTwentyFiveLinesAtTheTopBetKeepInsideTheIntSum) {
  EXPECT_EQ(PayTable::MaxLinePay(s021::kLines, s021::kBets.back()), 85899345);
}

// The player's badge on the first information button after a spin's response: the level and
// the gauge of the record as the spin left it, before the level-up step and after it.
struct BadgeCase {
  const char* name;
  bool levelsUp;  // the press starts one point short of the next level, else at none
};

class S021BadgeTest : public S021Test, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(S021BadgeTest, TheBadgeShowsTheRecordAfterTheSpin) {
  ASSERT_TRUE(WaitReady());
  UIUserInfo* badge = machine->uiButton->uiUserInfo.get();
  ASSERT_NE(badge, nullptr) << "the first information button carries the badge";
  const plat::Sprite face;
  me->MyFace = &face;
  me->Exp = GetParam().levelsUp ? me->MaxExp - 1 : 0;
  const int level = me->Level;
  ScriptBaseWindow(kNoWin);
  machine->OnClickSpinButton();
  EXPECT_EQ(me->Level, GetParam().levelsUp ? level + 1 : level);
  EXPECT_EQ(badge->textLevel->text, fmt::format("{:02}", me->Level));
  EXPECT_FLOAT_EQ(badge->guageImage->fillAmount(), UIUserInfo::ExpFill(me->Exp, me->MaxExp));
  EXPECT_EQ(badge->picImage->sprite, &face);
  if (!GetParam().levelsUp) return;
  UILevelUp* levelUp = gui->ui_levelUp_popup.get();
  ASSERT_NE(levelUp, nullptr);
  ASSERT_TRUE(engine().RunUntil([&] { return levelUp->gameObject().activeSelf(); }, 15.0f));
  me->Exp = me->MaxExp / 2;  // the record moves on; the level-up step refreshes the badge
  levelUp->OnClickCollect();
  ASSERT_TRUE(engine().RunUntil([&] { return Idle(); }, 10.0f));
  EXPECT_FLOAT_EQ(badge->guageImage->fillAmount(), UIUserInfo::ExpFill(me->Exp, me->MaxExp));
}

INSTANTIATE_TEST_SUITE_P(Spins, S021BadgeTest,
                         ::testing::Values(BadgeCase{"WithinTheLevel", false}, BadgeCase{"ToTheNextLevel", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
