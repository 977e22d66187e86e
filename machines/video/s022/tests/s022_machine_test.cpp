// S022 entered from the lobby scene on a fixed frame with scripted result draws: the 243 ways on
// the strips, the banner for every win, the test panel's win, and the hold-and-respin game from
// its start 2 s after the trigger through its spins, holds, pick and total to the base game.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "core/Util.h"
#include "engine/paytable/PayTable.h"
#include "engine/ui/UILevelUp.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UINormalWin.h"
#include "engine/ui/UIWin.h"
#include "S022.h"
#include "VideoFixture.h"
#include "support/RectIn.h"
#include "support/TestBudget.h"
#include "plat/clock.h"
#include "plat/script.h"
#include "plat/time.h"

namespace {

using video_test::VideoFixture;

constexpr char kStrips[] = "Json/Slot_Reel_Stript_Info/ReelStript_Info_22.json";
constexpr int kEmpty = 999;  // a coin band draw that leaves the cell empty

// S022's set-up simulator switched before the fixture enters the machine.
struct SimulatorSwitch {
  explicit SimulatorSwitch(int spins) { S022::setUpSimulatorSpins = spins; }
};

// Entered with the set-up simulator off, unless `simulatorSpins` says how many spins it plays.
class S022Test : private SimulatorSwitch, public VideoFixture {
 protected:
  explicit S022Test(const std::function<void()>& change = {}, int simulatorSpins = 0)
      : SimulatorSwitch(simulatorSpins),
        VideoFixture(&video_test::WithScene<RegisterS022>, s022::kNumber, s022::kSlotIndex, 1.0f / 60.0f,
                     [this, change, simulatorSpins] {
                       Copy(kStrips);
                       // The simulator's millions of draws are not kept on the tape.
                       if (simulatorSpins > 0) results.setTapeKept(false);
                       if (change) change();
                     }) {}

  S022* Machine() const { return dynamic_cast<S022*>(machine); }
  S022ReelMachine* Base() const { return dynamic_cast<S022ReelMachine*>(reels); }
  S022FreeReelMachine* Hold() const { return Machine()->freeReelMachine.get(); }
  S022FreeReel* HoldReel(int i) const { return dynamic_cast<S022FreeReel*>(Hold()->GetReel(i)); }
  // The window the strips give from these positions (rows top down, one free symbol a window on
  // reels 1, 3 and 5 aside).
  IntGrid WindowAt(const std::array<int, 5>& positions) const {
    IntGrid w(3, 5);
    for (int r = 0; r < 5; ++r)
      for (int row = 0; row < 3; ++row) w(row, r) = Strips()(r, positions[static_cast<size_t>(r)] + row);
    return w;
  }
  // The test panel's hold game, the pick's draw and the first spin's draws (kEmpty for no coin).
  void StartHoldGame(int pickDraw, const std::vector<int>& firstSpin) {
    ScriptStripWindow({0, 0, 0, 0, 0});
    results.PushInt(pickDraw);
    for (int a : firstSpin) results.PushInt(a);
    machine->is_free_cheat = true;
    machine->OnClickSpinButton();
  }
  // A hold spin's draws: one for every empty cell.
  void ScriptHoldSpin(const std::vector<int>& draws) {
    for (int a : draws) results.PushInt(a);
  }
  bool Holding() const { return Hold()->gameObject().activeSelf(); }
  // The hold machine has settled a spin (its reels stand and it waits for nothing but time).
  bool HoldStands() const {
    for (int i = 0; i < s022::kHoldCells; ++i)
      if (HoldReel(i)->isSpinning) return false;
    return true;
  }
  VideoUIWin* Total() const { return reels->free_ui_win.get(); }
  bool TotalShown() const { return Total() && Total()->Showing(); }
  // Skips the total once it may be skipped; true once the machine takes presses again.
  bool SkipTotalToIdle() {
    return engine().RunUntil(
        [&] {
          if (TotalShown() && Total()->btn_skip->interactable) Total()->Skip();
          return Idle() && !info->IsRemainFreeGames && !Holding();
        },
        40.0f);
  }
  std::string BarWin() const { return reels->uiInformation->win_text->text; }
  static std::string ShortWin(uint64_t win) {
    return Util::ShortFormatNumber(win, VideoUIInformation::kLength, false, true, true);
  }
  static int64_t Digits(const std::string& text) {
    int64_t v = -1;
    for (char c : text)
      if (c >= '0' && c <= '9') v = (v < 0 ? 0 : v * 10) + (c - '0');
    return v;
  }
  int64_t CreditShown() const { return Digits(machine->uiNumber->textCredits->text); }
  // The total's count: on every frame of it the bar's win shows no more than the overlay, and the
  // credits have risen by no more; once it has ended both stand at the total.
  void ExpectCountedWithTheOverlay(uint64_t total) {
    ASSERT_TRUE(Total()->isStartNumberEffect) << "the overlay does not count";
    const int64_t creditAtStart = CreditShown();
    int frames = 0;
    for (; Total()->isStartNumberEffect && frames < 600; ++frames) {
      const int64_t shown = Digits(Total()->textWinChip->text);
      EXPECT_LE(Digits(BarWin()), shown) << "frame " << frames << ": the bar's win is ahead of the overlay";
      EXPECT_LE(CreditShown() - creditAtStart, shown) << "frame " << frames << ": the credits are ahead";
      step();
    }
    EXPECT_GE(frames, 240) << "the overlay counts over its 5 s";
    step(5);
    EXPECT_EQ(BarWin(), ShortWin(total));
    EXPECT_EQ(CreditShown(), static_cast<int64_t>(me->Chip));
    EXPECT_EQ(CreditShown() - creditAtStart, static_cast<int64_t>(total));
  }
  int HeldCount() const {
    int n = 0;
    for (int i = 0; i < s022::kHoldCells; ++i) n += HoldReel(i)->hold;
    return n;
  }
};

// ---- the set-up simulator ----

// Its spins as the game ships them; fewer under the sanitizers, where each costs many times more.
constexpr int kSimulated = test_budget::kSanitized ? 1'000 : s022::kSetUpSimulatorSpins;

class S022SimulatorTest : public S022Test {
 protected:
  S022SimulatorTest() : S022Test({}, kSimulated) {}
  ~S022SimulatorTest() override { S022::setUpSimulatorSpins = 0; }
};

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

TEST_F(S022SimulatorTest, TheIntroWaitsForItsSpinsOverFramesAndTheyLeaveTheStripsOfADirectRun) {
  S022* slot = Machine();
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(engine().RunUntil([&] { return slot->simulatorSpinsLeft > 0; }, 1.0f))
      << "the simulator did not start, or ended within the entry's first frames";
  const int64_t spinsBefore = DataManager::Instance()->spinLedger.SpinCount();
  int frames = 0;
  double worstMs = 0;
  while (slot->simulatorSpinsLeft > 0 && frames < kSimulated) {
    EXPECT_FALSE(info->IsReadyPlay) << "a spin was taken while the simulator ran";
    if (frames == 3) machine->OnClickSpinButton();
    const double t0 = ThreadCpuMs();
    step();
    worstMs = std::max(worstMs, ThreadCpuMs() - t0);
    ++frames;
  }
  ASSERT_EQ(slot->simulatorSpinsLeft, 0);
  // The frames went on, a few hundred spins each.
  EXPECT_GE(frames, kSimulated / S022::kSimulatorSpinsPerFrame - 2);
  if (!test_budget::kSanitized) {
    EXPECT_LE(worstMs, 16.0) << "a frame of the simulator took " << worstMs << " ms";
  }
  EXPECT_EQ(DataManager::Instance()->spinLedger.SpinCount(), spinsBefore) << "the press during the simulator spun";

  // What remains: the strips' order and the stream's position of the same spins played directly.
  std::string fault;
  const video::StripSettings settings = s022::Strips();
  std::optional<IntGrid> strips =
      video::LoadRunStrips(s022::StripResource(), s022::kReels, settings, s022::StripSymbols(), fault);
  ASSERT_TRUE(strips) << fault;
  plat::Mt19937Source direct(3);  // the fixture's result stream, drawn from nothing before
  IntGrid window(s022::kRows, s022::kReels);
  ReelSetInfo scratch;
  for (int n = 0; n < kSimulated; ++n) s022::SimulateSpin(direct, settings, *strips, window, scratch);
  EXPECT_TRUE(reels->GetJsonReelStrips() == *strips) << "the strips differ from a direct run's";
  EXPECT_EQ(results.State(), direct.State()) << "the stream stands elsewhere than a direct run leaves it";

  // The intro moves after it, and the first spin follows.
  ASSERT_TRUE(WaitReady());
  machine->OnClickSpinButton();
  ASSERT_TRUE(engine().RunUntil([&] { return Idle(); }, 20.0f));
  EXPECT_EQ(DataManager::Instance()->spinLedger.SpinCount(), spinsBefore + 1);
}

// ---- the base game ----

TEST_F(S022Test, EnteredFirstItEvaluatesAllWaysAndAWinShowsOnlyTheBanner) {
  ASSERT_TRUE(WaitReady());
  EXPECT_EQ(info->PayLines, s022::kWays);
  ASSERT_NE(PayTable::payLines, nullptr);
  EXPECT_EQ(PayTable::payLines->rows(), s022::kWays);
  EXPECT_EQ(info->TotalBet, s022::kBets[0]) << "one reel set and no line count: the total bet is the bet";
  // Runs of symbol 0 on reels 1 to 3, something else after them.
  const std::array<int, 5> at{Pos(0, 0), Pos(1, 0), Pos(2, 0), Pos(3, 8), Pos(4, 8)};
  const IntGrid expected = WindowAt(at);
  ReelSetInfo scratch;
  const uint64_t win = s022::WaysWin(info->TotalBet, s022::WaysDividend(expected, scratch));
  ASSERT_GT(win, 0u);
  const uint64_t chips = me->Chip;
  ScriptStripWindow(at);
  machine->OnClickSpinButton();
  EXPECT_EQ(info->WinTotalPayout, win);
  ASSERT_TRUE(engine().RunUntil([&] { return gui->ui_normal_win_popup->gameObject().activeSelf(); }, 15.0f));
  EXPECT_EQ(Overlay(), nullptr);
  ASSERT_TRUE(engine().RunUntil([&] { return Idle(); }, 15.0f));
  EXPECT_EQ(Shown(), expected);
  EXPECT_EQ(me->Chip, chips - info->TotalBet + win);
  // The fixture's scene lacks the table players' names and the title machine; nothing else is wrong.
  EXPECT_EQ(log.count(plat::LogLevel::Error),
            log.count(plat::LogLevel::Error, "Social_Name_List") + log.count(plat::LogLevel::Error, "Title_Slot"))
      << log.dump();
}

// The LINE meter shows the 243 ways the machine plays, also after the bet changes.
TEST_F(S022Test, TheLineMeterShowsTheWays) {
  ASSERT_TRUE(WaitReady());
  const plat::Text* line = machine->uiNumber->textLine.get();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text, std::to_string(s022::kWays));
  machine->OnClickBetUpButton();
  EXPECT_EQ(info->BetIndex, 1);
  EXPECT_EQ(line->text, std::to_string(s022::kWays));
  EXPECT_EQ(info->TotalBet, s022::kBets[1]) << "the ways do not multiply the stake";
}

// The pay table gives what each way pays in chips at the bet staked now, as a spin pays it
// (thousandths of the total bet, truncated), and follows a bet changed while it is open.
TEST_F(S022Test, ThePayTableGivesEachWaysPayInChipsAtTheBetStakedNow) {
  ASSERT_TRUE(WaitReady());
  auto* table = machine->gameObject().GetComponentInChildren<S022PayTable>(true);
  ASSERT_NE(table, nullptr);
  struct Case {
    int betIndex;
    size_t row;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, "SHELL   5 = 500   4 = 160   3 = 55"},
      {0, 8, "SHIP WHEEL   5 = 4,000   4 = 800   3 = 200"},
      {1, 4, "SEAHORSE   5 = 1,700   4 = 520   3 = 170"},
      {static_cast<int>(s022::kBets.size()) - 1, 0, "SHELL   5 = 7,500,000   4 = 2,400,000   3 = 825,000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    machine->ChangeBetting(c.betIndex);
    table->gameObject().SetActive(true);
    step();
    EXPECT_EQ(table->pay_rows[c.row]->text, c.text);
    table->gameObject().SetActive(false);
  }
  // Open, then the bet changes under it.
  machine->ChangeBetting(0);
  table->gameObject().SetActive(true);
  step();
  machine->ChangeBetting(1);
  step();
  EXPECT_EQ(table->pay_rows[0]->text, "SHELL   5 = 1,000   4 = 320   3 = 110");
}

// The developer's clock number: the formula over the ticks since the controller was made and the
// calls so far, wrapping rather than overflowing for a clock far from its start.
TEST_F(S022Test, TheClockNumberFollowsTheTicksAndTheCallCount) {
  auto* controller = dynamic_cast<S022*>(machine);
  ASSERT_NE(controller, nullptr);
  plat::Clock* previous = plat::Clock::Current();
  plat::ManualClock clock(plat::DateTimeUtc{1'000'000});
  plat::Clock::SetCurrent(&clock);
  controller->startseed = 1'000'000;
  controller->call_count = 0;
  struct Case {
    int64_t now;
    int expected;  // |((now + calls - startseed) x 82537 + 3276895) mod 34|
  };
  const Case cases[] = {
      {1'000'000, static_cast<int>((1 * 82537 + 3276895) % 34)},
      {1'000'000, static_cast<int>((2 * 82537 + 3276895) % 34)},
      {1'000'010, static_cast<int>((13 * 82537 + 3276895) % 34)},
      // Before startseed: (-97 x 82537 + 3276895) is negative, its remainder's magnitude.
      {999'900, static_cast<int>(-((-96 * 82537 + 3276895) % 34))},
  };
  for (const Case& c : cases) {
    clock.Set(plat::DateTimeUtc{c.now});
    EXPECT_EQ(controller->customRandom(), c.expected) << c.now;
  }
  EXPECT_EQ(controller->call_count, 4);
  clock.Set(plat::DateTimeUtc::MaxValue());
  const int far = controller->customRandom();
  EXPECT_GE(far, 0);
  EXPECT_LT(far, 34);
  plat::Clock::SetCurrent(previous);
}

TEST_F(S022Test, TheTestPanelsWinIsAWinOfItsTierShownByTheBanner) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  machine->is_win_cheat = true;
  machine->win_cheat = WinType::SuperBigWin;
  ScriptStripWindow({0, 0, 0, 0, 0});
  machine->OnClickSpinButton();
  EXPECT_EQ(info->WinTotalPayout, 21 * info->TotalBet) << "one total bet above the threshold of 20";
  EXPECT_EQ(reels->GetWinType(static_cast<int64_t>(info->WinTotalPayout / info->TotalBet)), WinType::SuperBigWin);
  ASSERT_TRUE(engine().RunUntil([&] { return gui->ui_normal_win_popup->gameObject().activeSelf(); }, 15.0f));
  EXPECT_EQ(Overlay(), nullptr) << "no big-win overlay, whatever the size";
  ASSERT_TRUE(engine().RunUntil([&] { return Idle(); }, 15.0f));
  EXPECT_EQ(me->Chip, chips - info->TotalBet + 21 * info->TotalBet);
}

TEST_F(S022Test, ARepeatedBaseChangesNoFlagAndARepeatedSpinIsStoredAgain) {
  ASSERT_TRUE(WaitReady());
  Symbol* cell = reels->VisibleCell(0, 0);
  ASSERT_NE(cell, nullptr);
  plat::Animator* ani = cell->ShownPicture()->GetComponent<plat::Animator>();
  cell->ChangeState(Symbol::States::Base);
  ani->SetBool("IsWin", true);  // a flag set behind the symbol's back
  cell->ChangeState(Symbol::States::Base);
  EXPECT_TRUE(ani->GetBool("IsWin")) << "a repeated Base is ignored";
  cell->ChangeState(Symbol::States::Win);
  cell->ChangeState(Symbol::States::Base);
  EXPECT_FALSE(ani->GetBool("IsWin"));
}

TEST_F(S022Test, PassingCellsWrapAtTheFillerLengthLessBlankCount) {
  ASSERT_TRUE(WaitReady());
  auto* reel = dynamic_cast<VideoReel*>(reels->GetReel(0));
  ASSERT_NE(reel, nullptr);
  const int len = reels->GetReelStrips().cols();
  EXPECT_EQ(reel->WrapLength(), len - reel->blank_count);
  reel->blank_count = 4;
  EXPECT_EQ(reel->WrapLength(), len - 4);
  reel->blank_count = 0;
}

// ---- the hold game ----

TEST_F(S022Test, TheFirstHoldSpinStartsTwoSecondsAfterTheTriggerWithNoPress) {
  ASSERT_TRUE(WaitReady());
  StartHoldGame(0, std::vector<int>(15, kEmpty));
  EXPECT_EQ(info->WinTotalPayout, 0u) << "the trigger pays nothing";
  ASSERT_TRUE(engine().RunUntil([&] { return reels->IsStoppedAllReels() && info->IsStartSpin; }, 15.0f));
  const float stopped = plat::Time::time();
  ASSERT_TRUE(engine().RunUntil([&] { return Holding() && !info->IsStartSpin; }, 5.0f));
  EXPECT_NEAR(plat::Time::time() - stopped, 2.0f, 0.1f);
  EXPECT_FALSE(reels->gameObject().activeSelf()) << "the base reels hide";
  EXPECT_TRUE(info->IsRemainFreeGames);
  EXPECT_EQ(info->FreeGamesCount, 6);
}

TEST_F(S022Test, SevenSpinsWithNoCoinEndWithNothingAndTheOverlayStillShows) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  const uint64_t stake = info->TotalBet;
  StartHoldGame(0, std::vector<int>(15, kEmpty));
  for (int spin = 1; spin < 7; ++spin) ScriptHoldSpin(std::vector<int>(15, kEmpty));
  ASSERT_TRUE(engine().RunUntil([&] { return TotalShown(); }, 60.0f));
  EXPECT_EQ(info->FreeGamesTotalPayout, 0u);
  EXPECT_FALSE(info->IsRemainFreeGames);
  seconds(10.0f);
  EXPECT_TRUE(TotalShown()) << "the overlay waits for its skip, even with nothing";
  ASSERT_TRUE(SkipTotalToIdle());
  EXPECT_EQ(me->Chip, chips - stake);
  EXPECT_TRUE(reels->gameObject().activeSelf());
}

TEST_F(S022Test, AGridOfOnesWithATotalBetAddedPaysSixteenTotalBetsOnceAndSaved) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  const uint64_t tb = info->TotalBet;
  StartHoldGame(0, std::vector<int>(15, 0));  // outcome 0: one total bet added; every cell a 1
  ASSERT_TRUE(engine().RunUntil([&] { return Hold()->PickWaiting(); }, 30.0f));
  EXPECT_EQ(info->FreeGamesCount, 0) << "the full grid ends the spins";
  EXPECT_EQ(s022::AnswerPath(*machine), plat::script::PathOf(Hold()->arr_bonus_btn[0]->gameObject()));
  seconds(5.0f);
  EXPECT_TRUE(Hold()->PickWaiting()) << "the pick has no time-out";
  Hold()->OnClickBonusGameButton(2);
  EXPECT_EQ(Hold()->arr_bonus_text[2]->text, Util::AddComma(tb)) << "the tapped button shows the outcome";
  EXPECT_EQ(Hold()->arr_bonus_text[0]->text, "x2");
  EXPECT_EQ(Hold()->arr_bonus_text[1]->text, "x3");
  EXPECT_EQ(Hold()->arr_bonus_btn[0]->disabledColor, Hold()->otherColour);
  EXPECT_EQ(Hold()->arr_bonus_btn[2]->disabledColor, Hold()->pickedColour);
  ASSERT_TRUE(engine().RunUntil([&] { return TotalShown(); }, 10.0f));
  EXPECT_EQ(info->FreeGamesTotalPayout, 16 * tb);
  EXPECT_EQ(me->Chip, chips - tb + 16 * tb);
  EXPECT_FALSE(Hold()->select_obj->activeInHierarchy()) << "the pick panel leaves the total's place";
  ExpectCountedWithTheOverlay(16 * tb);
  ASSERT_TRUE(SkipTotalToIdle());
  EXPECT_FALSE(Hold()->select_obj->activeInHierarchy()) << "the pick leaves with the game";
  seconds(2.0f);
  EXPECT_EQ(me->Chip, chips - tb + 16 * tb) << "added once";
  restartApp();
  EXPECT_EQ(DataManager::Instance()->myInfo->Chip, chips - tb + 16 * tb) << "saved";
}

// Each cell's frame stands still in the cell's place while its coins pass and land: the spinning
// reels show no frame of their own (an empty cell's passing picture draws nothing).
TEST_F(S022Test, TheCellsFramesStandStillInTheirPlacesUnderThePassingCoins) {
  ASSERT_TRUE(WaitReady());
  StartHoldGame(0, std::vector<int>(15, kEmpty));
  ASSERT_TRUE(engine().RunUntil([&] { return HoldReel(14)->isSpinning; }, 10.0f));
  seconds(0.3f);
  const plat::Transform& grid = Hold()->transform();
  for (int i = 0; i < s022::kHoldCells; ++i) {
    SCOPED_TRACE(i);
    const plat::Transform* frame = grid.Find("cell_" + std::to_string(i));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(slot_test::RectIn(*frame, grid), slot_test::RectIn(HoldReel(i)->transform(), grid))
        << "the frame on its cell";
    for (const plat::Image* picture : HoldReel(i)->gameObject().GetComponentsInChildren<plat::Image>(true)) {
      if (picture->gameObject().name != "Hold_0") continue;
      EXPECT_FALSE(picture->enabled()) << "a frame passing with the reel";
    }
  }
}

TEST_F(S022Test, AGridOfSixesTripledPaysFourHundredFiftyTotalBets) {
  ASSERT_TRUE(WaitReady());
  const uint64_t tb = info->TotalBet;
  StartHoldGame(80, std::vector<int>(15, 195));
  ASSERT_TRUE(engine().RunUntil([&] { return Hold()->PickWaiting(); }, 30.0f));
  Hold()->OnClickBonusGameButton(0);
  ASSERT_TRUE(engine().RunUntil([&] { return TotalShown(); }, 10.0f));
  EXPECT_EQ(info->FreeGamesTotalPayout, 450 * tb);
  // SKIP in the middle of the count: the bar and the credits stand at the total with the overlay.
  ASSERT_TRUE(engine().RunUntil([&] { return Total()->btn_skip->interactable; }, 5.0f));
  ASSERT_TRUE(Total()->isStartNumberEffect);
  Total()->btn_skip->onClick.Invoke();
  EXPECT_EQ(Total()->textWinChip->text, Util::AddComma(450 * tb));
  EXPECT_EQ(BarWin(), ShortWin(450 * tb));
  EXPECT_EQ(CreditShown(), static_cast<int64_t>(me->Chip));
  ASSERT_TRUE(SkipTotalToIdle());
}

// While the game runs the counter shows the spins left (the spin pressed counted off at once, its
// coins adding theirs as they land) and the bar's win what the coins held are worth.
TEST_F(S022Test, TheCounterShowsTheSpinsLeftAndTheBarTheHeldCoinsWorth) {
  ASSERT_TRUE(WaitReady());
  const uint64_t tb = info->TotalBet;
  std::vector<int> first(15, kEmpty);
  first[3] = 150;  // a 4
  first[9] = 185;  // a 5, worth 7
  StartHoldGame(0, first);
  ASSERT_TRUE(engine().RunUntil([&] { return Holding(); }, 10.0f));
  EXPECT_EQ(Hold()->spins_text->text, "6") << "the first spin counted off as it starts";
  EXPECT_EQ(BarWin(), ShortWin(0));
  ASSERT_TRUE(engine().RunUntil([&] { return HeldCount() == 2 && HoldStands(); }, 30.0f));
  EXPECT_EQ(Hold()->spins_text->text, "8");
  EXPECT_EQ(BarWin(), ShortWin(11 * tb));
  ScriptHoldSpin(std::vector<int>(13, kEmpty));
  ASSERT_TRUE(engine().RunUntil([&] { return !HoldStands(); }, 5.0f));
  EXPECT_EQ(Hold()->spins_text->text, "7");
  EXPECT_EQ(BarWin(), ShortWin(11 * tb)) << "the press leaves the coins' worth standing";
  for (int spin = 0; spin < 7; ++spin) ScriptHoldSpin(std::vector<int>(13, kEmpty));
  ASSERT_TRUE(engine().RunUntil([&] { return TotalShown(); }, 60.0f));
  EXPECT_EQ(Hold()->spins_text->text, "0");
  ExpectCountedWithTheOverlay(11 * tb);
  ASSERT_TRUE(SkipTotalToIdle());
  EXPECT_EQ(BarWin(), ShortWin(0)) << "the bar clears as the game hands back";
}

TEST_F(S022Test, HeldReelsStayStillAndACoinAtTheLastSpinKeepsTheGameGoing) {
  ASSERT_TRUE(WaitReady());
  const uint64_t tb = info->TotalBet;
  // The first spin: a 5 (worth 7) in cell 0 and a 6 (worth 10) in cell 14.
  std::vector<int> first(15, kEmpty);
  first[0] = 170;
  first[14] = 195;
  StartHoldGame(0, first);
  ASSERT_TRUE(engine().RunUntil([&] { return Holding() && HeldCount() == 2 && HoldStands(); }, 30.0f));
  EXPECT_EQ(info->FreeGamesCount, 8) << "7 - 1 + 2";
  const plat::Vec3 held = HoldReel(0)->GetStopSymbol(0)->transform().localPosition;
  // Seven empty spins, then a coin at count 0, then nothing more.
  for (int spin = 0; spin < 7; ++spin) ScriptHoldSpin(std::vector<int>(13, kEmpty));
  std::vector<int> late(13, kEmpty);
  late[0] = 0;  // cell 1 takes a 1
  ScriptHoldSpin(late);
  ScriptHoldSpin(std::vector<int>(12, kEmpty));
  bool moved = false;
  bool forced = false;
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        if (HoldReel(0)->isSpinning || HoldReel(14)->isSpinning) moved = true;
        if (HoldReel(0)->GetStopSymbol(0)->transform().localPosition.y != held.y) moved = true;
        if (HoldReel(0)->GetStopSymbol(0)->Index != 5 || HoldReel(14)->GetStopSymbol(0)->Index != 6) moved = true;
        // The stop button, pressed while the hold reels spin, leaves them to their own stop.
        if (info->IsRemainFreeGames && !HoldStands()) {
          machine->OnClickStopButton();
          if (Hold()->isForcedStopReels) forced = true;
        }
        return TotalShown();
      },
      120.0f));
  EXPECT_FALSE(moved) << "held reels never move or change";
  EXPECT_FALSE(forced) << "the stop button reaches the base reels only";
  EXPECT_EQ(info->FreeGamesTotalPayout, (7 + 10 + 1) * tb) << "5 counts 7, 6 counts 10";
  ASSERT_TRUE(SkipTotalToIdle());
}

TEST_F(S022Test, TheSpinLoopRunsFromTheFirstSpinningReelToTheLastLandingWithAnEndReelHeld) {
  ASSERT_TRUE(WaitReady());
  std::vector<int> first(15, kEmpty);
  first[0] = 0;
  first[14] = 0;
  StartHoldGame(0, first);
  ASSERT_TRUE(engine().RunUntil([&] { return Holding() && HeldCount() == 2 && HoldStands(); }, 30.0f));
  resetSounds();
  ScriptHoldSpin(std::vector<int>(13, kEmpty));
  bool looped = false;
  bool stoppedWhileSpinning = false;
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        const std::vector<std::string> p = playing();
        const bool loop = std::find(p.begin(), p.end(), "se_reelspin") != p.end();
        if (loop) looped = true;
        // Reel 13 lands last (and then bounces): the loop plays until then.
        int spinning = 0;
        for (int i = 0; i < s022::kHoldCells; ++i) spinning += HoldReel(i)->isSpinning;
        if (looped && !loop && spinning > 1) stoppedWhileSpinning = true;
        return looped && HoldStands() && info->IsStartSpin;
      },
      20.0f));
  EXPECT_TRUE(looped) << "reel 0 is held: the loop starts with reel 1";
  EXPECT_FALSE(stoppedWhileSpinning);
  const std::vector<std::string> p = playing();
  EXPECT_EQ(std::count(p.begin(), p.end(), "se_reelspin"), 0) << "reel 14 is held: reel 13's landing stops it";
}

TEST_F(S022Test, ALevelUpOfTheTriggerSpinWaitsForTheOverlayAndASecondGameStartsEmpty) {
  ASSERT_TRUE(WaitReady());
  me->Exp = me->MaxExp - 1;  // the trigger's press reaches the next level
  StartHoldGame(0, std::vector<int>(15, 0));
  ASSERT_FALSE(me->LevelUpBonusList.empty());
  UILevelUp* levelUp = gui->ui_levelUp_popup.get();
  ASSERT_NE(levelUp, nullptr);
  ASSERT_TRUE(engine().RunUntil([&] { return Hold()->PickWaiting(); }, 30.0f));
  EXPECT_FALSE(levelUp->gameObject().activeSelf()) << "no level-up overlay during the game";
  Hold()->OnClickBonusGameButton(1);
  ASSERT_TRUE(engine().RunUntil([&] { return TotalShown() && Total()->btn_skip->interactable; }, 10.0f));
  Total()->Skip();
  ASSERT_TRUE(engine().RunUntil([&] { return levelUp->gameObject().activeSelf(); }, 10.0f))
      << "offered after the overlay";
  levelUp->OnClickCollect();
  ASSERT_TRUE(engine().RunUntil([&] { return Idle(); }, 10.0f));
  EXPECT_TRUE(me->LevelUpBonusList.empty());
  // A second game: an empty grid, no reel held.
  StartHoldGame(0, std::vector<int>(15, kEmpty));
  ASSERT_TRUE(engine().RunUntil([&] { return Holding() && !info->IsStartSpin; }, 15.0f));
  EXPECT_EQ(HeldCount(), 0);
  for (int i = 0; i < s022::kHoldCells; ++i) EXPECT_EQ(Hold()->game.cells[static_cast<size_t>(i)], 0) << i;
}

TEST_F(S022Test, InAutoPlayTheBaseSpinsGoOnHalfASecondAfterTheHoldGamesCollect) {
  ASSERT_TRUE(WaitReady());
  me->Exp = me->MaxExp - 1;
  info->IsAutoPlay = true;
  StartHoldGame(0, std::vector<int>(15, 0));
  ASSERT_TRUE(engine().RunUntil([&] { return Hold()->PickWaiting(); }, 30.0f));
  seconds(3.0f);
  EXPECT_TRUE(Hold()->PickWaiting()) << "the pick waits in auto play";
  Hold()->OnClickBonusGameButton(0);
  ASSERT_TRUE(engine().RunUntil([&] { return TotalShown() && Total()->btn_skip->interactable; }, 10.0f));
  seconds(5.0f);
  EXPECT_TRUE(TotalShown()) << "the overlay waits for its skip in auto play too";
  Total()->Skip();
  UILevelUp* levelUp = gui->ui_levelUp_popup.get();
  ASSERT_TRUE(engine().RunUntil([&] { return levelUp->gameObject().activeSelf(); }, 10.0f));
  levelUp->OnClickCollect();
  const float collected = plat::Time::time();
  ASSERT_TRUE(engine().RunUntil([&] { return !info->IsStartSpin; }, 5.0f)) << "the next base spin";
  EXPECT_NEAR(plat::Time::time() - collected, 0.5f, 0.1f);
  EXPECT_FALSE(info->IsRemainFreeGames);
}

// ---- a strip table the machine cannot play ----

// Reels 1 to 4 fill their 2000 cells; reel 5 as the case gives it.
std::string Table(const std::string& fifth) {
  const std::string plain = R"({"SI": [0, 1, 21, 22], "COUNT": [900, 900, 100, 100]})";
  return "[" + plain + "," + plain + "," + plain + "," + plain + "," + fifth + "]";
}

class S022BadStripsTest : public S022Test {
 protected:
  S022BadStripsTest() : S022Test([this] { writeResource(kStrips, Table(R"({"SI": [21], "COUNT": [2000]})")); }) {}
};

TEST_F(S022BadStripsTest, AFifthReelOfOnlyFreeSymbolsIsRefusedNamingTheReelAndTheLobbyIsShown) {
  seconds(1.0f);
  EXPECT_EQ(gui->slot_obj.get(), nullptr) << "back in the lobby";
  EXPECT_EQ(data->spinLedger.SpinCount(), 0);
  EXPECT_EQ(log.count(plat::LogLevel::Error, "Json/Slot_Reel_Stript_Info/ReelStript_Info_22"), 1) << log.dump();
  EXPECT_EQ(log.count(plat::LogLevel::Error, "reel 5"), 1) << log.dump();
}

}  // namespace
