// Machine 003 entered from the lobby on the fixture's clock with scripted deals: its opening cards
// and intro, the spin's guards and money, lines, covers and bets, the jackpot display, the result
// timelines (line cycle, level-up, auto play, the jackpot), the win display and the cash-out.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "S003.h"
#include "support/ScaledPayLinesCheck.h"
#include "S003ReelMachine.h"
#include "S003Template.h"
#include "S003Views.h"
#include "SpecialFixture.h"
#include "core/MyInfo.h"
#include "core/Util.h"
#include "core/SlotInfo.h"
#include "core/tween/Tweener.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILevelUp.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UISingleJackpot.h"
#include "plat/log.h"
#include "plat/resources.h"
#include "plat/script.h"

namespace {

using Window = std::array<int, 15>;  // row by row, row 0 on top

// Cards by suit and rank (0 spade, 1 club, 2 heart, 3 diamond; rank 0 ace .. 12 king).
constexpr int C(int suit, int rank) { return suit * 13 + rank; }

// No hand on any line: every line mixes ranks without a pair, straight or flush.
constexpr Window kNothing{C(1, 2), C(2, 4), C(3, 6), C(0, 8), C(1, 9),    // 3c 5h 7d 9s 10c
                          C(0, 1), C(1, 3), C(2, 5), C(3, 7), C(0, 11),   // 2s 4c 6h 8d Qs
                          C(2, 2), C(3, 4), C(0, 6), C(1, 8), C(2, 12)};  // 3h 5d 7s 9c Kh
// The middle row a royal straight flush in spades; top and bottom no hand.
constexpr Window kRoyalMiddle{C(1, 2), C(2, 4), C(3, 6),  C(1, 7),  C(1, 1),  // 3c 5h 7d 8c 2c
                              C(0, 0), C(0, 9), C(0, 10), C(0, 11), C(0, 12),
                              C(2, 2), C(3, 4), C(2, 6),  C(1, 8),  C(2, 12)};
// One pair of aces on the middle row (reels 1 and 2) and nothing else.
constexpr Window kPairMiddle{C(1, 2), C(2, 4),  C(3, 6), C(0, 8), C(1, 9), C(0, 0), C(1, 0), C(2, 5),
                             C(3, 7), C(0, 11), C(2, 2), C(3, 4), C(0, 6), C(1, 8), C(2, 12)};

class S003Test : public special_test::SpecialFixture<S003, S003ReelMachine> {
 protected:
  static constexpr const char* kTable = "Json/Poker_SymbolWin_Info.json";

  explicit S003Test(bool open = true) : SpecialFixture(&special_test::WithScene<RegisterS003>, 3, {kTable}, open) {}

  // The next deal's window: the tape that makes the shuffle put these cards first.
  void Deal(const Window& window) {
    std::vector<int> deck(54);
    for (int i = 0; i < 54; ++i) deck[static_cast<size_t>(i)] = i;
    for (int i = 0; i < 54; ++i) {
      int at = i;
      if (i < 15)
        while (deck[static_cast<size_t>(at)] != window[static_cast<size_t>(i)]) ++at;
      results.PushInt(at);
      std::swap(deck[static_cast<size_t>(i)], deck[static_cast<size_t>(at)]);
    }
  }
  bool WaitReady() {
    return Until([&] { return info->IsReadyPlay; }, 10.0f);
  }
  bool Press() {
    const int64_t before = Spins();
    machine->OnClickSpinButton();
    return Spins() == before + 1;
  }
  // A press with the window dealt, run until the result step has run.
  bool SpinTo(const Window& window) {
    Deal(window);
    if (!Press()) return false;
    return Until([&] { return info->IsStartSpin; }, 20.0f);
  }
  void Lines(int n) {
    while (info->RealPaylines < n) machine->ChangePayLines(true);
    while (info->RealPaylines > n) machine->ChangePayLines(false);
  }
  bool Shown(plat::Transform* parent, int k) const {
    return parent && k < parent->childCount() && parent->GetChild(k)->gameObject().activeSelf();
  }
  plat::Transform* Drawings() const { return reels->tf_payline.get(); }
  std::string Credits() const {
    plat::Transform* t = machine->uiNumber->transform().Find("Credits");
    return t ? t->gameObject().GetComponent<plat::Text>()->text : std::string("<none>");
  }
  // The player a spin short of the next level.
  void NearLevelUp() { me->Exp = me->MaxExp > 0 ? me->MaxExp - 1 : 2'000'000'000; }
  bool OverlayOpen() const {
    UILevelUp* levelUp = gui->ui_levelUp_popup.get();
    return levelUp && levelUp->gameObject().activeInHierarchy();
  }
};

// ---- opening and intro ----

TEST_F(S003Test, TheOpeningCardsAreDistinctAndTheMachineIsReadyAfterTheFlips) {
  ASSERT_NE(machine, nullptr);
  std::set<int> cards;
  int cells = 0;
  for (int c = 0; c < 5; ++c)
    for (int k = 0; k < reels->GetReel(c)->GetSymbolCount(); ++k, ++cells)
      cards.insert(reels->GetReel(c)->GetSymbol(k)->Index);
  EXPECT_EQ(cells, 25);
  EXPECT_EQ(cards.size(), 25u) << "strip length " << reels->reelStripsLength;
  EXPECT_EQ(reels->reelStripsLength, kS003Layout.stripLength);
  // The last of fifteen flips starts at 2.8 s; play opens 0.5 s after the last delay, at 3.5 s.
  Seconds(3.40f);
  EXPECT_FALSE(info->IsReadyPlay);
  EXPECT_FALSE(Press());
  Seconds(0.15f);
  EXPECT_TRUE(info->IsReadyPlay);
  EXPECT_EQ(MachineErrors(), 0) << log.dump();
}

// The worst strips for the opening cards: every reel's strip begins with the cards the reels before
// it placed, so the fifth skips twenty cards and takes the last five of its 25.
TEST_F(S003Test, OpeningCardsStayDistinctWhenEachStripStartsWithTheCardsAlreadyPlaced) {
  ASSERT_EQ(reels->reelStripsLength, 25);
  IntGrid strips(5, 25);
  std::vector<int> placed;
  for (int reel = 0; reel < 5; ++reel) {
    // The cards placed so far, then unplaced ones in order.
    std::vector<int> strip = placed;
    for (int code = 0; static_cast<int>(strip.size()) < 25; ++code)
      if (std::find(placed.begin(), placed.end(), code) == placed.end()) strip.push_back(code);
    for (int p = 0; p < 25; ++p) strips(reel, p) = strip[static_cast<size_t>(p)];
    // What the reel will show: the five cards after those already placed.
    const size_t before = placed.size();
    for (size_t k = 0; k < 5; ++k) placed.push_back(strip[before + k]);
  }
  reels->reelStrips = strips;
  std::set<int> cards;
  for (int reel = 0; reel < 5; ++reel)
    for (int row = 0; row < 5; ++row) cards.insert(reels->OpeningSymbol(reel, row));
  EXPECT_EQ(cards.size(), 25u);
}

// ---- set-up ----

class S003TableTest : public S003Test {
 protected:
  S003TableTest() : S003Test(false) {}
};
class S003MissingHandTest : public S003TableTest, public ::testing::WithParamInterface<int> {};

// The shipped table's rows but hand `missing`'s, hand `changed` paying `pay`.
std::string TableRows(int missing, int changed = -1, const char* pay = "") {
  static constexpr const char* kPays[] = {"0.5", "3", "5", "10", "15", "20", "30", "50", "1000"};
  std::string rows = "[";
  for (int code = 0; code < 9; ++code)
    if (code != missing)
      rows += fmt::format("{}{{\"SI\":{},\"WP\":\"{}\"}}", rows.size() > 1 ? "," : "", code,
                          code == changed ? pay : kPays[code]);
  return rows + "]";
}

TEST_P(S003MissingHandTest, ATableWithoutAHandSendsThePlayerBackToTheLobby) {
  const int missing = GetParam();
  writeResource(kTable, TableRows(missing));
  Open();
  EXPECT_EQ(log.count(plat::LogLevel::Error, fmt::format("has no pay for hand {}", missing)), 1) << log.dump();
  EXPECT_EQ(log.count(plat::LogLevel::Error, "Json/Poker_SymbolWin_Info"), 1);
  ExpectRefusedToOpen(s003::kNumber);
}

// A pair paying the jackpot's sum would win the jackpot with a pair: the table is refused.
TEST_F(S003TableTest, APairPayingTheJackpotSumSendsThePlayerBackToTheLobby) {
  writeResource(kTable, TableRows(-1, 0, "9999"));
  Open();
  EXPECT_EQ(log.count(plat::LogLevel::Error, "Json/Poker_SymbolWin_Info hand 0: field 'WP' is 9999"), 1) << log.dump();
  ExpectRefusedToOpen(s003::kNumber);
}

INSTANTIATE_TEST_SUITE_P(EveryHand, S003MissingHandTest, ::testing::Range(0, 9));

// ---- money ----

TEST_F(S003Test, ALosingSpinTakesTheTotalBetAndTheRecordHoldsTheChipsAfterTheClick) {
  ASSERT_TRUE(WaitReady());
  Lines(9);
  const uint64_t chips = me->Chip;
  Deal(kNothing);
  ASSERT_TRUE(Press());
  EXPECT_EQ(me->Chip, chips - info->TotalBet);
  EXPECT_EQ(me->OldChip, me->Chip);
  MyInfo stored;
  EXPECT_EQ(stored.Load().LocalChip, me->Chip);
  EXPECT_TRUE(reels->WinLines().empty());
}

TEST_F(S003Test, AWinIsCreditedInTheClickAndCountedUpOnceTheReelsStand) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  Deal(kPairMiddle);
  ASSERT_TRUE(Press());
  // One pair at 1,000 a line pays 500.
  EXPECT_EQ(me->Chip, chips - 1000 + 500);
  MyInfo stored;
  EXPECT_EQ(stored.Load().LocalChip, me->Chip);
  ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
  Seconds(1.2f);
  EXPECT_EQ(Credits(), Util::Long_ShortFormatNumber(me->Chip, S003::kNumberLength, false, false, false));
}

// ---- spin guards ----

enum class Guard { Popup, Intro, PayTableOpen, PayTableMoving, LevelUpPending, CashedOut, SpinUnderWay };

struct GuardCase {
  const char* name;
  Guard guard;
};

class S003GuardTest : public S003Test, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(S003GuardTest, APressIsRefusedWithoutAStake) {
  const Guard g = GetParam().guard;
  if (g != Guard::Intro) {
    ASSERT_TRUE(WaitReady());
  }
  switch (g) {
    case Guard::Popup:
      gui->panel_popup_obj->SetActive(true);
      break;
    case Guard::Intro:
      break;
    case Guard::PayTableOpen:
      machine->OnClickShowPaytable();
      Seconds(0.7f);
      break;
    case Guard::PayTableMoving:
      machine->OnClickShowPaytable();
      Seconds(0.7f);
      machine->OnClickHidePaytable();
      Seconds(0.2f);
      break;
    case Guard::LevelUpPending:
      NearLevelUp();
      Deal(kNothing);
      ASSERT_TRUE(Press());
      break;
    case Guard::CashedOut:
      machine->OnClickCashOutButton();
      break;
    case Guard::SpinUnderWay:
      Deal(kNothing);
      ASSERT_TRUE(Press());
      Seconds(0.3f);
      break;
  }
  const uint64_t chips = me->Chip;
  const int64_t spins = Spins();
  machine->OnClickSpinButton();
  EXPECT_EQ(Spins(), spins);
  EXPECT_EQ(me->Chip, chips);
  EXPECT_FALSE(gui->IsPopup() && g != Guard::Popup) << "no chips popup";
}

INSTANTIATE_TEST_SUITE_P(Guards, S003GuardTest,
                         ::testing::Values(GuardCase{"popup_open", Guard::Popup}, GuardCase{"intro", Guard::Intro},
                                           GuardCase{"paytable_open", Guard::PayTableOpen},
                                           GuardCase{"paytable_moving", Guard::PayTableMoving},
                                           GuardCase{"level_up_pending", Guard::LevelUpPending},
                                           GuardCase{"after_cash_out", Guard::CashedOut},
                                           GuardCase{"spin_under_way", Guard::SpinUnderWay}),
                         [](const ::testing::TestParamInfo<GuardCase>& p) { return std::string(p.param.name); });

TEST_F(S003Test, TooFewChipsAskForChipsWithNoStakeAlsoDuringASpin) {
  ASSERT_TRUE(WaitReady());
  for (bool spinning : {false, true}) {
    SCOPED_TRACE(spinning ? "during a spin" : "idle");
    if (spinning) {
      Deal(kNothing);
      ASSERT_TRUE(Press());
      Seconds(0.3f);
    }
    const uint64_t chips = info->TotalBet - 1;
    me->Chip = chips;
    const int64_t spins = Spins();
    machine->OnClickSpinButton();
    EXPECT_EQ(Spins(), spins);
    EXPECT_EQ(me->Chip, chips);
    ASSERT_TRUE(gui->IsPopup());
    EXPECT_EQ(gui->popup_obj->gameObject().name.find("All_In_Popup"), 0u) << gui->popup_obj->gameObject().name;
    gui->DestroyPopup();
    me->Chip = 10'000'000;
    ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
  }
}

// ---- lines, covers and bets ----

TEST_F(S003Test, LinesStepWithinOneToNineWithTheirMarkersDrawingsAndCovers) {
  ASSERT_TRUE(WaitReady());
  // Covers shown per line count: top of reels 2-5, bottom of reels 2-5, top of reel 1, bottom of reel 1.
  const std::array<std::array<bool, 4>, 10> covers{{{},
                                                    {true, true, true, true},
                                                    {false, true, true, true},
                                                    {false, false, true, true},
                                                    {false, false, false, true},
                                                    {false, false, false, true},
                                                    {false, false, false, true},
                                                    {false, false, false, false},
                                                    {false, false, false, false},
                                                    {false, false, false, false}}};
  auto expectLines = [&](int n) {
    SCOPED_TRACE(::testing::Message() << n << " lines");
    EXPECT_EQ(info->RealPaylines, n);
    EXPECT_EQ(info->TotalBet, info->Bet * static_cast<uint64_t>(n));
    for (int k = 0; k < 9; ++k) {
      EXPECT_EQ(Shown(machine->tf_paylines.get(), k), k >= n) << "marker " << k;
      EXPECT_EQ(Shown(Drawings(), k), k < n) << "drawing " << k;
    }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Shown(machine->disabel_symbol_panel.get(), k), covers[n][k]) << "cover " << k;
  };
  expectLines(1);
  machine->OnClickPayLinesDownButton();
  expectLines(1);
  for (int n = 2; n <= 9; ++n) {
    machine->OnClickPayLinesUpButton();
    expectLines(n);
  }
  machine->OnClickPayLinesUpButton();
  expectLines(9);
  for (int n = 8; n >= 1; --n) {
    machine->OnClickPayLinesDownButton();
    expectLines(n);
  }
  machine->OnClickMaxPayLinesButton();
  expectLines(9);
}

// The information buttons, SPIN and AUTO are drawn live only while their press acts: none but AUTO
// through the opening and none once Cash Out is pressed; once ready, a bet or line button that
// would change nothing is greyed, except while a result is on show, which its press clears.
TEST_F(S003Test, EachButtonIsLiveOnlyWhileItsPressActs) {
  const char* names[] = {"profile", "lobby", "options", "shop",     "back",   "paytable",
                         "max",     "bet+",  "bet-",    "maxlines", "lines+", "lines-"};
  const auto live = [&] {
    std::string v;
    const auto add = [&](const std::string& name, const plat::Button* b) {
      if (b && b->interactable) v += (v.empty() ? "" : " ") + name;
    };
    for (size_t k = 0; k < std::size(names); ++k) add(names[k], machine->uiButton->arrInfoButton[k].get());
    add("spin", machine->uiButton->arrSpinButton[UIButton::kSpin].get());
    add("auto", machine->uiButton->arrSpinButton[UIButton::kAuto].get());
    return v;
  };
  const std::string open = "profile lobby options shop back paytable";
  struct Step {
    const char* state;
    std::function<bool()> reach;
    std::string live;
  };
  const Step steps[] = {
      // AUTO switches auto play on even here, though the spin it starts is refused.
      {"the opening", [] { return true; }, "auto"},
      {"ready at one line and the lowest bet", [&] { return WaitReady(); },
       open + " max bet+ maxlines lines+ spin auto"},
      {"a win on show",
       [&] {
         if (!SpinTo(kPairMiddle)) return false;
         Seconds(0.1f);
         return !reels->WinLines().empty();
       },
       open + " max bet+ bet- maxlines lines+ lines- spin auto"},
      {"the win cleared by BET -",
       [&] {
         machine->OnClickBetDownButton();
         Seconds(0.05f);
         return reels->WinLines().empty();
       },
       open + " max bet+ maxlines lines+ spin auto"},
      {"every line",
       [&] {
         machine->OnClickMaxPayLinesButton();
         return info->RealPaylines == 9;
       },
       open + " max bet+ lines- spin auto"},
      {"the top bet",
       [&] {
         me->Chip = 2'000'000'000;
         machine->OnClickMaxBetButton();
         return info->BetIndex == 21;
       },
       open + " bet- lines- spin auto"},
      {"Cash Out pressed",
       [&] {
         machine->OnClickCashOutButton();
         Seconds(0.1f);
         return !info->IsReadyPlay;
       },
       ""},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(step.reach()) << step.state;
    EXPECT_EQ(live(), step.live) << step.state;
  }
}

TEST_F(S003Test, BetsStopAtBothEndsAndMaxBetTakesTheLimit) {
  ASSERT_TRUE(WaitReady());
  machine->OnClickBetDownButton();
  EXPECT_EQ(info->BetIndex, 0);
  for (int k = 0; k < 30; ++k) machine->OnClickBetUpButton();
  EXPECT_EQ(info->BetIndex, 21);
  EXPECT_EQ(info->Bet, 15'000'000u);
  Lines(9);
  const struct {
    uint64_t chips;
    int index;
  } cases[] = {{999 * 9, 0}, {1000 * 9, 0}, {25000 * 9, 6}, {25000 * 9 - 1, 5}, {2'000'000'000, 21}};
  for (const auto& c : cases) {
    me->Chip = c.chips;
    machine->ChangeBetting(10);
    machine->OnClickMaxBetButton();
    EXPECT_EQ(info->BetIndex, c.index) << c.chips << " chips";
  }
}

// ---- the jackpot display ----

TEST_F(S003Test, EveryStakeFeedsATenthToThePoolAndTheDisplayFollows) {
  ASSERT_TRUE(WaitReady());
  Lines(9);
  machine->ChangeBetting(7);  // 35,000 a line: 315,000 a spin
  const double pool = info->jackpotList[0];
  UISingleJackpot* display = machine->uiJackpot.get();
  EXPECT_EQ(display->jackpot, S003::JackpotAmount()) << "a bet change shows the new amount at once";
  Deal(kNothing);
  ASSERT_TRUE(Press());
  EXPECT_EQ(info->jackpotList[0], pool + static_cast<double>(static_cast<float>(315000) * 0.1f));
  EXPECT_EQ(display->jackpot, S003::JackpotAmount());
  EXPECT_TRUE(display->isShow) << "the counter counts up to the new amount";
  Seconds(1.1f);
  EXPECT_EQ(display->tjackpot, S003::JackpotAmount());
  machine->ChangeBetting(8);
  EXPECT_EQ(display->jackpot, S003::JackpotAmount());
}

// ---- result timelines ----

TEST_F(S003Test, WinningLinesShowTogetherTwoSecondsThenOneByOneThenTogetherAgain) {
  ASSERT_TRUE(WaitReady());
  Lines(9);
  // The royal on the middle row wins line 0; lines 4 and 7 read the middle of reels 2 to 5 too.
  ASSERT_TRUE(SpinTo(kRoyalMiddle));
  const std::vector<WinPokerLine> lines = reels->WinLines();
  ASSERT_GE(lines.size(), 1u);
  auto allShown = [&] {
    for (int k = 0; k < 9; ++k) {
      const bool won = std::any_of(lines.begin(), lines.end(), [k](const WinPokerLine& w) { return w.Line == k; });
      if (Shown(Drawings(), k) != won) return false;
    }
    return true;
  };
  EXPECT_TRUE(allShown());
  Seconds(1.9f);
  EXPECT_TRUE(allShown());
  Seconds(0.2f);
  // The cycle: each winning line alone for a second.
  for (size_t k = 0; k < lines.size(); ++k) {
    SCOPED_TRACE(::testing::Message() << "line " << lines[k].Line);
    for (int d = 0; d < 9; ++d) EXPECT_EQ(Shown(Drawings(), d), d == lines[k].Line);
    Seconds(1.0f);
  }
  Seconds(0.1f);
  EXPECT_TRUE(allShown()) << "all again";
}

TEST_F(S003Test, APendingLevelUpOpensTheOverlayAfterTheLinesAndBlocksSpinsUntilCollected) {
  ASSERT_TRUE(WaitReady());
  NearLevelUp();
  ASSERT_TRUE(SpinTo(kPairMiddle));
  EXPECT_FALSE(me->LevelUpBonusList.empty());
  Seconds(1.9f);
  EXPECT_FALSE(OverlayOpen());
  Seconds(0.3f);
  ASSERT_TRUE(OverlayOpen());
  EXPECT_FALSE(Press());
  uint64_t bonus = 0;
  for (uint64_t b : me->LevelUpBonusList) bonus += b;
  const uint64_t chips = me->Chip;
  gui->ui_levelUp_popup->OnClickCollect();
  ASSERT_TRUE(Until([&] { return info->IsReadyPlay; }, 5.0f));
  EXPECT_EQ(me->Chip, chips + bonus);
  MyInfo stored;
  EXPECT_EQ(stored.Load().LocalChip, me->Chip);
  Deal(kNothing);
  EXPECT_TRUE(Press());
}

TEST_F(S003Test, AutoPlaySpinsHalfASecondAfterALossTwoAndAHalfAfterAWinAndStopsWhenChipsRunShort) {
  ASSERT_TRUE(WaitReady());
  for (const auto& [window, wait] : {std::pair<Window, float>{kNothing, 0.5f}, {kPairMiddle, 2.5f}}) {
    SCOPED_TRACE(wait);
    Deal(window);
    Deal(kNothing);
    const int64_t spins = Spins();
    if (!info->IsAutoPlay) machine->OnClickAutoButton();
    ASSERT_EQ(Spins(), spins + 1);
    ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
    Seconds(wait - 0.05f);
    EXPECT_EQ(Spins(), spins + 1);
    Seconds(0.1f);
    EXPECT_EQ(Spins(), spins + 2);
    machine->OnClickAutoButton();  // off; the spin under way ends
    ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
    Seconds(3);
  }
  // Too few chips for the next spin: auto play switches off instead.
  Deal(kNothing);
  machine->OnClickAutoButton();
  me->Chip = info->TotalBet - 1;
  ASSERT_TRUE(Until([&] { return !info->IsAutoPlay; }, 10.0f));
  Seconds(1);
  EXPECT_EQ(me->Chip, info->TotalBet - 1);
  EXPECT_FALSE(gui->IsPopup()) << "auto play switches off without the chips popup";
}

// Auto play switched off mid-spin leaves the stop button live in the spin button's place until the
// result; switched off between two spins, the spin button is live at once.
TEST_F(S003Test, AutoPlayOffLeavesOnlyAControlThatCanActLive) {
  ASSERT_TRUE(WaitReady());
  auto live = [&](int k) {
    plat::Button* b = machine->uiButton->arrSpinButton[static_cast<size_t>(k)].get();
    return b->gameObject().activeInHierarchy() && b->interactable;
  };
  for (const bool midSpin : {true, false}) {
    SCOPED_TRACE(midSpin ? "mid-spin" : "between spins");
    Deal(kNothing);
    Deal(kNothing);
    machine->OnClickAutoButton();
    ASSERT_TRUE(info->IsAutoPlay);
    if (!midSpin) {
      ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
    }
    ASSERT_EQ(info->IsStartSpin, !midSpin);
    machine->OnClickAutoButton();
    EXPECT_EQ(live(UIButton::kSpin), !midSpin);
    EXPECT_EQ(live(UIButton::kStop), midSpin);
    ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
    Seconds(1);
    ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
    EXPECT_TRUE(live(UIButton::kSpin));
    EXPECT_FALSE(live(UIButton::kStop));
  }
}

// The developer's simulation deals from the stream it is given and counts every hand by its pay.
TEST_F(S003Test, TheSimulationTalliesSpinsStakesHitsAndHandsOfTheDealtWindows) {
  ASSERT_TRUE(WaitReady());
  Lines(1);
  for (const Window& w : {kNothing, kPairMiddle, kRoyalMiddle, kPairMiddle}) Deal(w);
  machine->Test(results, 4);
  const SlotSpinData& d = machine->data;
  EXPECT_EQ(d.spin_count, 4);
  EXPECT_EQ(d.total_bet, 4.0 * static_cast<double>(info->Bet));
  EXPECT_EQ(d.hitrate, 3);
  EXPECT_EQ(d.O, 2);
  EXPECT_EQ(d.RSF, 1);
  for (int n : {d.TK, d.T, d.S, d.F, d.FOUR, d.FH, d.SF, d.jackpot}) EXPECT_EQ(n, 0);
  // Two pairs at half a bet each and the royal at the bottom bet's 100.
  EXPECT_EQ(d.normal_win,
            2 * std::floor(0.5 * static_cast<double>(info->Bet)) + 100.0 * static_cast<double>(info->Bet));
  // One hand of each pay lands in its own counter; a pay the table does not name is the royal's.
  machine->data = SlotSpinData();
  for (float pay : {0.5f, 3.0f, 5.0f, 10.0f, 15.0f, 20.0f, 30.0f, 50.0f, 100.0f, 0.0f}) machine->CheckPay(pay);
  const SlotSpinData& e = machine->data;
  for (int n : {e.O, e.TK, e.T, e.S, e.F, e.FOUR, e.FH, e.SF}) EXPECT_EQ(n, 1);
  EXPECT_EQ(e.RSF, 2);
}

// With a table whose royal straight flush pays 9999, the royal on one line is the jackpot.
class S003JackpotTest : public S003Test {
 protected:
  S003JackpotTest() : S003Test(false) {
    writeResource(kTable, R"([{"SI":0,"WP":"0.5"},{"SI":1,"WP":"3"},{"SI":2,"WP":"5"},{"SI":3,"WP":"10"},)"
                          R"({"SI":4,"WP":"15"},{"SI":5,"WP":"20"},{"SI":6,"WP":"30"},{"SI":7,"WP":"50"},)"
                          R"({"SI":8,"WP":"9999"}])");
    Open();
  }
};

TEST_F(S003JackpotTest, TheJackpotPaysBaseTimesBetPlusPoolAndGivesTheButtonsBackAfterTwoSeconds) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  Deal(kRoyalMiddle);
  ASSERT_TRUE(Press());
  const uint64_t amount = S003::JackpotAmount();
  EXPECT_EQ(me->Chip, chips - 1000 + amount);
  EXPECT_DOUBLE_EQ(info->WinTotalPayout2, static_cast<double>(amount));
  ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
  plat::Button* spin = machine->uiButton->arrSpinButton[UIButton::kSpin].get();
  EXPECT_FALSE(spin->interactable);
  Seconds(2.1f);
  EXPECT_TRUE(spin->interactable);
  EXPECT_TRUE(info->IsInteractable);
  Deal(kNothing);
  EXPECT_TRUE(Press());
}

TEST_F(S003JackpotTest, AfterTheJackpotAutoPlayGoesOnAndAPendingLevelUpOpensItsOverlay) {
  ASSERT_TRUE(WaitReady());
  Deal(kRoyalMiddle);
  Deal(kNothing);
  const int64_t spins = Spins();
  machine->OnClickAutoButton();
  ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
  Seconds(2.6f);
  EXPECT_EQ(Spins(), spins + 2) << "auto play continues after the jackpot";
  machine->OnClickAutoButton();
  ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
  Seconds(1);

  NearLevelUp();
  Deal(kRoyalMiddle);
  ASSERT_TRUE(Press());
  ASSERT_TRUE(Until([&] { return info->IsStartSpin; }));
  Seconds(2.2f);
  EXPECT_TRUE(OverlayOpen());
}

// ---- the win display ----

TEST_F(S003Test, AHandsCardsWinAndTheLinesOtherCardsTurnOnUnlessAlreadyWinning) {
  ASSERT_TRUE(WaitReady());
  Lines(9);
  ASSERT_TRUE(SpinTo(kNothing));
  reels->ChangeAllSymbolState(Symbol::States::Base);
  // Line 0 (middle row) with a hand of reels 1 and 2; reel 3's middle card already winning.
  reels->VisibleCell(2, 1)->ChangeState(Symbol::States::Win);
  reels->ShowWinSymbol(WinPokerLine(0, {0, 1}, 0.5f), Symbol::States::Win);
  const Symbol::States expected[] = {Symbol::States::Win, Symbol::States::Win, Symbol::States::Win, Symbol::States::On,
                                     Symbol::States::On};
  for (int c = 0; c < 5; ++c) EXPECT_EQ(reels->VisibleCell(c, 1)->GetState(), expected[c]) << "reel " << c;
  // Line 8 reads the bottom of reel 1 and the top of reels 2 to 5: none of those changed before.
  reels->ShowWinSymbol(WinPokerLine(8, {1, 2}, 0.5f), Symbol::States::Win);
  EXPECT_EQ(reels->VisibleCell(0, 2)->GetState(), Symbol::States::On);
  EXPECT_EQ(reels->VisibleCell(1, 0)->GetState(), Symbol::States::Win);
  EXPECT_EQ(reels->VisibleCell(2, 0)->GetState(), Symbol::States::Win);
  EXPECT_EQ(reels->VisibleCell(3, 0)->GetState(), Symbol::States::On);
}

TEST_F(S003Test, TheWinningHandIsLabelledWithItsAmount) {
  ASSERT_TRUE(WaitReady());
  machine->ChangeBetting(6);  // 25,000: the royal pays 1000 a line
  ASSERT_TRUE(SpinTo(kRoyalMiddle));
  plat::GameObject* row = reels->uiInformation->arr_pay_info[0].get();
  ASSERT_TRUE(row->activeSelf());
  EXPECT_EQ(row->transform().GetChild(0)->gameObject().GetComponent<plat::Text>()->text, "Royal\nStraight\nFlush");
  EXPECT_EQ(row->transform().GetChild(1)->gameObject().GetComponent<plat::Text>()->text,
            Util::Long_ShortFormatNumber(uint64_t{25'000'000}, S003UIInformation::kAmountLength, false, false, false));
  for (int k = 1; k < 9; ++k) EXPECT_FALSE(reels->uiInformation->arr_pay_info[static_cast<size_t>(k)]->activeSelf());
}

// ---- cash out ----

TEST_F(S003Test, CashOutCountsTheCreditsDownPlaysTheTicketAndCloses) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  machine->OnClickCashOutButton();
  EXPECT_FALSE(info->IsReadyPlay);
  Seconds(1.1f);
  EXPECT_EQ(Credits(), "0");
  Seconds(0.3f);
  EXPECT_NE(machine->ani_ticket->CurrentState(), "ticket_out_animation");
  Seconds(0.2f);
  EXPECT_EQ(machine->ani_ticket->CurrentState(), "ticket_out_animation");
  Seconds(1.1f);
  EXPECT_EQ(gui->CurrentSlot(), nullptr);
  EXPECT_EQ(me->Chip, chips);
  // Nothing of the machine is left to run: no tween waits, and nothing is called into it later.
  const size_t warnings = static_cast<size_t>(log.warnings());
  Seconds(3);
  for (Tweener* t : plat::FindObjectsOfType<Tweener>())
    EXPECT_TRUE(t->dying() || plat::script::PathOf(t->gameObject()).find("Slot003") == std::string::npos);
  EXPECT_EQ(static_cast<size_t>(log.warnings()), warnings) << log.dump();
  EXPECT_EQ(MachineErrors(), 0) << log.dump();
}

// Nothing in play builds a ribbon pool (the template's line pictures show the lines); asked for
// one, the machine draws its nine lines through the cards at the canvas's size.
TEST_F(S003Test, CreatePayLineDrawsTheNineLinesThroughTheCardsAtTheCanvasSize) {
  ASSERT_TRUE(WaitReady());
  ASSERT_TRUE(SpinTo({0, 1, 2, 3, 4, 13, 14, 15, 16, 17, 26, 27, 28, 29, 30}));
  EXPECT_EQ(reels->GetPayLinesPool(), nullptr) << "a pool built in play";
  reels->CreatePayLine();
  slot_test::ExpectScaledPayLines(*reels, ReelMachine::ScaledPayLinesFor(ReelMachine::CanvasScaleFactor()),
                                  S003::kPayLines);
  EXPECT_EQ(MachineErrors(), 0) << log.dump();
}

}  // namespace
