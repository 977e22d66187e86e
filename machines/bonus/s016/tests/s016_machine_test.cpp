// S016 entered from the lobby scene on a fixed frame with scripted draws: base spins stopping on
// the shuffled base strips, free games whose wild reels show under one overlay a reel, the box
// bonus with S016's prizes credited once, and base strip tables it cannot play.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/GUIManager.h"
#include "core/SlotInfo.h"
#include "engine/UIWin.h"
#include "VideoFixture.h"
#include "VideoViews.h"
#include "S016.h"

namespace {

using video_test::VideoFixture;

constexpr char kStrips[] = "Json/Slot_Reel_Stript_Info/ReelStript_Info_16.json";
constexpr char kFreeStrips[] = "Json/Slot_Reel_Stript_Info/FreeReelStript_Info_16.json";

class S016Test : public VideoFixture {
 protected:
  explicit S016Test(const std::function<void()>& change = {})
      : VideoFixture(&video_test::WithScene<RegisterS016>, s016::kCatalogue, s016::kMachine, 1.0f / 60.0f,
                     [this, change] {
                       Copy(kStrips);
                       Copy(kFreeStrips);
                       if (change) change();
                     }) {}

  const IntGrid& Strips() const { return reels->GetJsonReelStrips(); }
  // The first base strip position of `symbol` on `reel`.
  int Pos(int reel, int symbol) const {
    for (int p = 0; p < Strips().cols(); ++p)
      if (Strips()(reel, p) == symbol) return p;
    return -1;
  }
  // The next base spin: a shuffle that moves nothing, then the window from these positions.
  void ScriptStripWindow(const std::array<int, 5>& positions) {
    for (int r = 0; r < 5; ++r)
      for (int j = 0; j < s016::kStripLength; ++j) results.PushInt(j);
    for (int p : positions) results.PushInt(p);
  }
  // Skips the total panel when it waits and opens a box when the bonus waits for a pick.
  void Answer() {
    if (reels->AnswerPath().empty()) return;
    if (VideoUIWin* panel = reels->free_ui_win.get(); panel && panel->Showing()) {
      panel->Skip();
      return;
    }
    VideoBonusGame* bonus = reels->bonusGame.get();
    if (!bonus) return;
    for (size_t k = 0; k < bonus->arr_select_btn.size(); ++k)
      if (VideoBonusButton* box = bonus->arr_select_btn[k].get(); box && !box->check_show && box->interactable()) {
        bonus->OnClickSelect(static_cast<int>(k));
        return;
      }
  }
  S016ReelMachine* Reels() const { return dynamic_cast<S016ReelMachine*>(reels); }
  std::string Door(size_t k) const {
    const plat::Animator* a = k < Reels()->doors.size() ? Reels()->doors[k].get() : nullptr;
    return a ? std::string(a->CurrentState()) : std::string("no door");
  }
};

// The door intro: "Reel_door_Init" at 1 s, ready at 3 s, presses before then ignored.
TEST_F(S016Test, TheDoorIntroMakesTheMachineReadyAtThreeSeconds) {
  ASSERT_NE(machine, nullptr);
  ASSERT_EQ(Reels()->doors.size(), 2u);
  seconds(0.9f);
  EXPECT_NE(Door(0), "Reel_door_Init");
  seconds(0.2f);
  EXPECT_EQ(Door(0), "Reel_door_Init");
  machine->OnClickSpinButton();
  seconds(1.7f);
  machine->OnClickSpinButton();
  EXPECT_EQ(data->spinLedger.SpinCount(), 0) << "presses before the machine is ready";
  seconds(0.3f);
  EXPECT_TRUE(info->IsReadyPlay);
  machine->OnClickSpinButton();
  EXPECT_EQ(data->spinLedger.SpinCount(), 1);
}

// Press: door 0 closes, the reels start 0.5 s later; the last stop opens it and the result
// follows 0.45 s later.
TEST_F(S016Test, TheReelsSpinBehindTheDoors) {
  ASSERT_TRUE(WaitReady());
  ScriptStripWindow({Pos(0, 8), Pos(1, 8) - 2, Pos(2, 0), Pos(3, 0), Pos(4, 0)});
  machine->OnClickSpinButton();
  step(1);
  EXPECT_EQ(Door(0), "Reel_door_close");
  EXPECT_NE(Door(1), "Reel_door_close") << "the free games' door stays away in base games";
  // The first reel moves its hold after it is started.
  const auto* first = dynamic_cast<const VideoReel*>(reels->GetReel(0));
  ASSERT_NE(first, nullptr);
  seconds(S016ReelMachine::kReelsAfterDoors + first->holdSeconds - 0.05f);
  EXPECT_FALSE(reels->GetReel(0)->isSpinning) << "the reels wait for the doors";
  seconds(0.1f);
  EXPECT_TRUE(reels->GetReel(0)->isSpinning);
  ASSERT_TRUE(engine().RunUntil([&] { return reels->IsStoppedAllReels(); }, 10.0f));
  step(2);
  EXPECT_EQ(Door(0), "Reel_door_open");
  int frames = 0;
  while (Reels()->GetState<S016ReelMachine::States>() != S016ReelMachine::States::Result && frames < 120) {
    step(1);
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0f, S016ReelMachine::kResultAfterDoors, 3.0f / 60.0f) << "the result after the doors open";
}

TEST_F(S016Test, ALineWinStopsOnTheBaseStripsAndCountsAWinButNoSpin) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  // Reel 1 all symbol 8, reel 2 two 7s over an 8 (the end of the 7s' run): the lines through
  // reel 2's bottom row pay two 8s.
  ScriptStripWindow({Pos(0, 8), Pos(1, 8) - 2, Pos(2, 0), Pos(3, 0), Pos(4, 0)});
  machine->OnClickSpinButton();
  EXPECT_GT(info->WinTotalPayout, 0u);
  EXPECT_EQ(me->Chip, chips - info->TotalBet + info->WinTotalPayout);
  EXPECT_EQ(me->GetSpinData().WinCount, 1);
  EXPECT_EQ(me->GetSpinData().SpinCount, 0);
  ASSERT_TRUE(engine().RunUntil([&] { return reels->GetReel(0)->isSpinning; }, 2.0f));
  ASSERT_TRUE(engine().RunUntil([&] { return reels->IsStoppedAllReels(); }, 10.0f));
  EXPECT_EQ(Shown(), reels->record.window);
  EXPECT_EQ(Shown()(0, 0), 8);
  EXPECT_EQ(Shown()(2, 1), 8);
}

// Three free-game symbols: ten free games on the free strips, the wild reels under their
// overlays, the total panel waiting for its skip, and the trigger window again.
TEST_F(S016Test, FreeGamesTurnReelsTwoToFourWildUnderTheirOverlays) {
  ASSERT_TRUE(WaitReady());
  ScriptStripWindow({Pos(0, 21), Pos(1, 3), Pos(2, 21), Pos(3, 5), Pos(4, 21)});
  machine->OnClickSpinButton();
  ASSERT_TRUE(reels->record.freeGamesWon);
  EXPECT_EQ(info->WinTotalPayout, 0u);
  EXPECT_EQ(me->GetSpinData().FreeSpinCount, 1);
  const IntGrid trigger = reels->record.window;
  const uint64_t afterPress = me->Chip;
  int wildSpins = 0;
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        Answer();
        if (info->IsRemainFreeGames && reels->IsStoppedAllReels() && !reels->wild_index_list.empty()) {
          for (int k : reels->wild_index_list) {
            EXPECT_GE(k, 0);
            EXPECT_LE(k, 2);
            for (int row = 0; row < 3; ++row) EXPECT_EQ(reels->record.window(row, k + 1), 20);
          }
          ++wildSpins;
        }
        return !info->IsRemainFreeGames && Idle();
      },
      300.0f));
  EXPECT_GT(wildSpins, 0);
  EXPECT_EQ(me->Chip, afterPress + info->FreeGamesTotalPayout);
  EXPECT_EQ(Shown(), trigger);
  EXPECT_EQ(me->GetSpinData().SpinCount, 0);
}

TEST_F(S016Test, TheBoxBonusPaysItsPrizesOnceAndSavesThem) {
  ASSERT_TRUE(WaitReady());
  ASSERT_NE(reels->bonusGame.get(), nullptr);
  EXPECT_EQ(reels->bonusGame->arr_dividend, s016::kBoxPrizes);
  ScriptStripWindow({Pos(0, 22), Pos(1, 3), Pos(2, 22), Pos(3, 5), Pos(4, 22)});
  const uint64_t before = me->Chip;
  machine->OnClickSpinButton();
  EXPECT_FALSE(reels->record.freeGamesWon);
  EXPECT_EQ(info->WinTotalPayout, 0u);
  EXPECT_EQ(me->GetSpinData().BonusGameCount, 1);
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        Answer();
        return !info->IsRemainBonusGames && info->FreeGamesTotalPayout > 0 && Idle();
      },
      120.0f));
  const uint64_t total = info->FreeGamesTotalPayout;
  EXPECT_GE(total, 4 * info->TotalBet);
  EXPECT_LE(total, 101 * info->TotalBet);
  EXPECT_EQ(me->Chip, before - info->TotalBet + total);
  EXPECT_EQ(data->spinLedger.SpinCount(), 1);
}

// ---- a base strip table it cannot play ----

struct BadStrips {
  const char* name;
  std::string text;
  std::vector<std::string> said;
};

void PrintTo(const BadStrips& b, std::ostream* out) { *out << b.name; }

std::string Reel(const std::string& si, const std::string& count) {
  return R"({"SI": [)" + si + R"(], "COUNT": [)" + count + "]}";
}
std::string Table(const std::string& first, const std::string& second) {
  const std::string plain = Reel("0, 1, 2, 21, 22", "300, 300, 300, 50, 50");
  return "[" + first + "," + second + "," + plain + "," + plain + "," + plain + "]";
}
const std::string kPlain = Reel("0, 1, 2, 21, 22", "300, 300, 300, 50, 50");

class S016BadStripsTest : public S016Test, public ::testing::WithParamInterface<BadStrips> {
 protected:
  S016BadStripsTest() : S016Test([this] { writeResource(kStrips, GetParam().text); }) {}
};

TEST_P(S016BadStripsTest, IsRefusedNamingTheReelAndTheLobbyIsShown) {
  seconds(1.0f);
  EXPECT_EQ(gui->slot_obj.get(), nullptr) << "back in the lobby";
  EXPECT_EQ(data->spinLedger.SpinCount(), 0);
  EXPECT_GE(log.count(plat::LogLevel::Error, "Json/Slot_Reel_Stript_Info/ReelStript_Info_16"), 1) << log.dump();
  for (const std::string& word : GetParam().said) EXPECT_GE(log.count(plat::LogLevel::Error, word), 1) << word;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, S016BadStripsTest,
    ::testing::Values(BadStrips{"Reel1OnlySpecials", Table(Reel("21, 22", "500, 500"), kPlain), {"reel 1"}},
                      BadStrips{"Reel2OnlyFreeSymbols", Table(kPlain, Reel("21", "1000")), {"reel 2"}},
                      BadStrips{"RunsPastTheStrip", Table(Reel("0, 21", "990, 20"), kPlain), {"reel 1", "\"COUNT\"[1]"}},
                      BadStrips{"UnknownSymbol", Table(Reel("0, 23", "990, 10"), kPlain), {"reel 1", "symbol 23"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
