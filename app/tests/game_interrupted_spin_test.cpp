// A spin cut off by a quit at any frame after the press leaves the player, after the next start,
// with the chips the uninterrupted spin leaves, paid once; and credits saturate at the chips
// type's largest value.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <map>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/Util.h"
#include "core/GUIManager.h"
#include "support/TestBudget.h"
#include "engine/doubleup/DoubleUp.h"
#include "engine/machine/MachineMaths.h"
#include "engine/machine/Slot.h"
#include "StackedReelMachine.h"
#include "VideoReelMachine.h"
#include "every_machine.h"
#include "game_driver.h"
#include "game_registry.h"
#include "machine_player.h"

namespace {

using machine_play::MachinePlayer;

MyInfo& Me() { return *DataManager::Player(); }

uint64_t PendingLevelUpBonuses() {
  uint64_t sum = 0;
  for (uint64_t bonus : Me().LevelUpBonusList) sum += bonus;
  return sum;
}

struct Cut {
  int machine;
  uint32_t seed;
  int frames;  // frames after the press at which the game is quit
  // The test panel's outcome armed for the spin, and the feature the spin must start; none: the
  // first winning spin is cut.
  void (Slot::*force)() = nullptr;
  std::string_view feature;
  // Spins played before a forced one (what they carry into it: a jackpot pool they fed).
  int spinsBefore = 0;
};

// The chips the spin after `before` spins leaves when played to the end, and its stake.
struct Uninterrupted {
  uint64_t chipsBefore = 0;
  SpinOutcome outcome;
};

Uninterrupted PlayWhole(const Cut& c, int before) {
  MachinePlayer player(&RegisterGame, {.machine = c.machine, .seed = c.seed, .developer = true});
  std::string why;
  Uninterrupted u;
  if (!player.Start(why) || !player.Enter(why)) {
    ADD_FAILURE() << why;
    return u;
  }
  for (int i = 0; i < before; ++i)
    if (!player.Spin(why)) ADD_FAILURE() << why;
  if (c.force) (player.machine()->*c.force)();
  const std::optional<machine_play::SpinReport> spin = player.Spin(why);
  if (!spin) {
    ADD_FAILURE() << why;
    return u;
  }
  u.chipsBefore = spin->chipsBefore;
  u.outcome = spin->outcome;
  return u;
}

// The first spin (of the first 40, from spin `from` on) that pays, so that a cut-off loses something
// when it is not settled; with `overStake`, one that pays more than its stake.
int FirstWinningSpin(int machine, uint32_t seed, bool overStake = false, int from = 0) {
  MachinePlayer player(&RegisterGame, {.machine = machine, .seed = seed, .developer = true});
  std::string why;
  if (!player.Start(why) || !player.Enter(why)) return -1;
  for (int i = 0; i < 40; ++i) {
    const std::optional<machine_play::SpinReport> spin = player.Spin(why);
    if (!spin) return -1;
    if (i >= from && spin->outcome.won > (overStake ? spin->outcome.stake : 0)) return i;
  }
  return -1;
}

// The spin ledger's lines of a spin cut by a quit: logged as interrupted at the quit, then its
// settlement on the next start, and from those lines alone the account follows (the chips at the
// cut, with the level-up bonuses the start paid, plus what the settlement paid less what it took,
// are the chips after).
void ExpectTheLedgerFollowsTheCut(const std::vector<plat::LogEntry>& log, uint64_t pending, uint64_t chipsAfter) {
  int cuts = 0, settlements = 0, settledLines = 0;
  unsigned long long atCut = 0, paid = 0, taken = 0, left = 0;
  for (const plat::LogEntry& entry : log) {
    const char* text = entry.text.c_str();
    if (const char* at = std::strstr(text, "SpinLedger:: interrupted spin (serial")) {
      unsigned long long serial = 0, stake = 0, won = 0;
      char machine[32] = {};
      ++settlements;
      EXPECT_EQ(std::sscanf(at,
                            "SpinLedger:: interrupted spin (serial %llu) settled on %31[^:]: stake %llu, won %llu, "
                            "paid %llu, taken %llu, chips %llu",
                            &serial, machine, &stake, &won, &paid, &taken, &left),
                7)
          << entry.text;
    } else if (const char* cut = std::strstr(text, "SpinLedger:: interrupted spin ")) {
      long long number = 0;
      unsigned long long serial = 0, stake = 0, won = 0, bonus = 0;
      char machine[32] = {};
      ++cuts;
      EXPECT_EQ(std::sscanf(cut,
                            "SpinLedger:: interrupted spin %lld (serial %llu) on %31[^:]: stake %llu, won so far %llu, "
                            "level-up bonus %llu, chips %llu",
                            &number, &serial, machine, &stake, &won, &bonus, &atCut),
                7)
          << entry.text;
    } else if (std::strstr(text, "SpinLedger:: spin ")) {
      ++settledLines;
    }
  }
  EXPECT_EQ(cuts, 1);
  EXPECT_EQ(settlements, 1);
  EXPECT_EQ(settledLines, 0) << "the cut spin logged as settled";
  EXPECT_EQ(left, chipsAfter);
  EXPECT_EQ(atCut + pending + paid - taken, left);
}

TEST(InterruptedSpinTest, AQuitAtAnyFrameAfterThePressIsSettledOnceOnTheNextStart) {
  // Spins that pay in the base game, cut at the press and while the reels turn and stop.
  std::vector<Cut> cuts;
  for (const auto& [machine, seed] : {std::pair{0, 3u}, {14, 3u}, {6, 5u}, {20, 5u}, {3, 3u}})
    for (const int n : {1, 30, 120, 180, 240}) cuts.push_back({machine, seed, n, nullptr, {}});

  // Features forced by the test panel, cut at the press, while the reels turn, and early, midway
  // and late in the feature.
  const int frames[] = {1, 30, 120, 180, 240, 600, 1200, 2400};
  const struct {
    int machine;
    uint32_t seed;
    void (Slot::*force)();
    std::string_view feature;
    int spinsBefore = 0;
  } features[] = {
      {21, 15, &Slot::FreeCheat, VideoReelMachine::kFreeGames},
      {21, 12, &Slot::FreeCheat, VideoReelMachine::kBoxBonus},
      {12, 5, &Slot::FreeCheat, StackedReelMachine::kFreeGames},
      {12, 5, &Slot::BonusCheat, StackedReelMachine::kBonus},
      // The jackpot pays the base drawn for the run and the pool as the press leaves it.
      {12, 5, &Slot::JackpotCheat, StackedReelMachine::kJackpot},
      {12, 9, &Slot::JackpotCheat, StackedReelMachine::kJackpot, 3},
  };
  for (const auto& f : features)
    for (const int n : frames) cuts.push_back({f.machine, f.seed, n, f.force, f.feature, f.spinsBefore});
  std::map<int, int> winning;
  for (const Cut& c : cuts) {
    SCOPED_TRACE(fmt::format("machine {} seed {} {} after {} spins, cut {} frames after the press", c.machine, c.seed,
                             c.feature.empty() ? "a winning spin" : c.feature, c.spinsBefore, c.frames));
    if (!c.force && !winning.count(c.machine)) winning[c.machine] = FirstWinningSpin(c.machine, c.seed);
    const int before = c.force ? c.spinsBefore : winning[c.machine];
    ASSERT_GE(before, 0) << "no winning spin in 40";
    const Uninterrupted whole = PlayWhole(c, before);
    ASSERT_GT(whole.outcome.won, 0u);
    if (!c.feature.empty()) {
      ASSERT_EQ(whole.outcome.features.count(c.feature), 1u) << "the spin did not start " << c.feature;
    }

    // The developer setting: the test panel's outcome armed on the spin is honoured at the settling.
    MachinePlayer player(&RegisterGame, {.machine = c.machine, .seed = c.seed, .developer = true});
    std::string why;
    ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
    for (int i = 0; i < before; ++i) ASSERT_TRUE(player.Spin(why)) << why;
    ASSERT_EQ(Me().Chip, whole.chipsBefore) << "the spins before the cut differ from the uninterrupted run";
    if (c.force) (player.machine()->*c.force)();
    ASSERT_TRUE(player.PressSpin(why)) << why;
    for (int f = 0; f < c.frames; ++f) {
      player.driver().frames(1);
      player.AnswerOnce();
    }
    const uint64_t pending = PendingLevelUpBonuses();
    const uint64_t credited = Me().OpenSpin() ? Me().OpenSpin()->credited : whole.outcome.won;
    const bool cut = Me().OpenSpin().has_value();
    player.driver().log().clear();
    player.Restart();
    const uint64_t expected = whole.chipsBefore - whole.outcome.stake + whole.outcome.won + pending;
    EXPECT_EQ(Me().Chip, expected) << "stake " << whole.outcome.stake << ", won " << whole.outcome.won;
    if (cut) ExpectTheLedgerFollowsTheCut(player.driver().log().entries(), pending, Me().Holdings());
    // The lobby tells the player what the settled spin paid, when it paid anything.
    const std::string told =
        fmt::format("Your interrupted game on {} paid {}", MachineMathsRegistry::Find(c.machine)->name,
                    Util::AddComma(whole.outcome.won - credited));
    EXPECT_EQ(player.driver().log().count(plat::LogLevel::Info, told), credited < whole.outcome.won ? 1 : 0) << told;
    EXPECT_EQ(player.driver().log().errors(), 0) << player.driver().log().dump();
    EXPECT_FALSE(Me().InterruptedSpin().has_value());
    player.Restart();
    EXPECT_EQ(Me().Chip, expected) << "a second start paid again";
  }
}

// Every machine, each of its features: spin n + 1 (n >= 1, so that what the machine carries into
// it counts) cut by a quit or a kill one frame after the press, midway, at its last frame, after
// 21 s without an answer once a feature is under way, and right after each of the player's first
// answers (a medal machine's stop presses, a pick). And a quit 21 s after the first answer with the
// result stream reseeded just before it, as a play script's seed line before a choice does (the
// stream the spin was pressed on no longer deals what follows; the journaled answer must). The
// next start leaves the chips the spin played through leaves, and a second start pays nothing more.
namespace every_cut {

// The panel's features are played on two seeds: a machine whose feature starts with a choice
// (S021's free games or box bonus) reaches each of its sides on one of them.
constexpr uint32_t kSeeds[] = {11, 3};
constexpr int kAwayFrames = 21 * 60;
constexpr uint32_t kReseed = 2;

enum class End { Quit, Kill };

struct Point {
  std::string name;
  int frame = 0;        // frames after the press, the player answering each frame
  bool away = false;    // once a feature is booked (or the answers reached), no answer for kAwayFrames
  size_t answers = 0;   // as soon as the journal holds this many answers
  bool reseed = false;  // the result stream reseeded with kReseed just before the first answer
};

struct Whole {
  uint64_t chipsBefore = 0;
  SpinOutcome outcome;
  int frames = 0;
  size_t answers = 0;  // the player's answers its journal held
};

// The panel's outcome `name` armed on the open machine ("": nothing).
bool ArmByName(const std::string& name) {
  if (name.empty()) return true;
  for (const every_machine::PanelOutcome& o : every_machine::PanelOutcomes())
    if (o.name == name) {
      every_machine::Arm(o);
      return true;
    }
  return false;
}

std::optional<Whole> PlayThrough(int machine, uint32_t seed, int before, const std::string& armed, std::string& why,
                                 bool reseed = false) {
  MachinePlayer player(&RegisterGame, {.machine = machine, .seed = seed, .developer = true});
  if (!player.Start(why) || !player.Enter(why)) return std::nullopt;
  for (int i = 0; i < before; ++i)
    if (!player.Spin(why)) return std::nullopt;
  if (!ArmByName(armed)) return why = "the panel does not offer " + armed, std::nullopt;
  if (reseed) player.ReseedBeforeNextAnswer(kReseed);
  const std::optional<machine_play::SpinReport> spin = player.Spin(why);
  if (!spin) return std::nullopt;
  return Whole{spin->chipsBefore, spin->outcome, spin->frames, spin->journalAnswers};
}

bool FeatureBooked() {
  const SpinLedger& ledger = DataManager::Instance()->spinLedger;
  const SpinOutcome* spin = ledger.Spin(ledger.SpinCount() - 1);
  return spin && !spin->features.empty();
}

// Plays to the cut and ends the game there; empty when the restart settled the spin exactly.
// `reached` is false when the spin never came to the point (it ended first).
std::string Cut(int machine, uint32_t seed, int before, const std::string& armed, const Whole& whole, const Point& at,
                End end, bool& reached) {
  reached = true;
  MachinePlayer player(&RegisterGame, {.machine = machine, .seed = seed, .developer = true});
  std::string why;
  if (!player.Start(why) || !player.Enter(why)) return why;
  for (int i = 0; i < before; ++i)
    if (!player.Spin(why)) return why;
  if (Me().Holdings() != whole.chipsBefore) return "the spins before the cut differ from the uninterrupted run";
  ArmByName(armed);
  if (at.reseed) player.ReseedBeforeNextAnswer(kReseed);
  if (!player.PressSpin(why)) return why;
  plat::testing::GameDriver& d = player.driver();
  if (at.answers > 0) {
    reached = d.waitUntil(
                  [&] {
                    const std::optional<SpinJournal>& open = Me().OpenSpin();
                    if (open && open->answers.size() >= at.answers) return true;
                    player.AnswerOnce();
                    return !open;
                  },
                  600.0f) &&
              Me().OpenSpin() && Me().OpenSpin()->answers.size() >= at.answers;
    if (!reached) return {};
    if (at.away) d.frames(kAwayFrames);
  } else if (at.away) {
    d.waitUntil(
        [&] {
          if (FeatureBooked()) return true;
          player.AnswerOnce();
          return false;
        },
        600.0f);
    d.frames(kAwayFrames);
  } else {
    for (int f = 0; f < at.frame; ++f) {
      d.frames(1);
      player.AnswerOnce();
    }
  }
  const uint64_t pending = PendingLevelUpBonuses();
  d.log().clear();
  end == End::Kill ? player.Kill() : player.Restart();
  const uint64_t expected = whole.chipsBefore - whole.outcome.stake + whole.outcome.won + pending;
  std::string failures;
  if (Me().Holdings() != expected)
    failures += fmt::format("{} chips after the restart, the spin played through leaves {} (stake {}, won {}); ",
                            Me().Holdings(), expected, whole.outcome.stake, whole.outcome.won);
  if (d.log().errors() != 0) failures += "errors logged: " + d.log().dump() + "; ";
  player.Restart();
  if (Me().Holdings() != expected) failures += fmt::format("a second start left {} chips; ", Me().Holdings());
  return failures;
}

class EveryMachineCut : public ::testing::TestWithParam<int> {};

TEST_P(EveryMachineCut, IsSettledToTheChipsOfTheSpinPlayedThrough) {
  const int machine = GetParam();
  // What the machine's panel offers, read on the machine itself.
  std::vector<std::string> features{""};
  {
    MachinePlayer player(&RegisterGame, {.machine = machine, .seed = kSeeds[0], .developer = true});
    std::string why;
    ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
    for (const every_machine::PanelOutcome& o : every_machine::PanelFeatures(every_machine::PanelOutcomes()))
      features.push_back(o.name);
  }
  if (test_budget::kSanitized) features.resize(std::min<size_t>(features.size(), 2));
  for (const uint32_t seed : kSeeds)
    for (const std::string& armed : features) {
      // The winning spin's rows on the first seed only; none under the sanitizers' budget.
      if (seed != kSeeds[0] && (armed.empty() || test_budget::kSanitized)) continue;
      const int before = armed.empty() ? FirstWinningSpin(machine, seed, false, 1) : 1;
      if (armed.empty() && before < 0) continue;  // no spin of 40 pays: nothing a cut could lose
      if (test_budget::kSanitized && armed.empty() && features.size() > 1) continue;
      std::string why;
      const std::optional<Whole> whole = PlayThrough(machine, seed, before, armed, why);
      ASSERT_TRUE(whole) << (armed.empty() ? "a winning spin" : armed) << ": " << why;
      if (!armed.empty()) {
        ASSERT_FALSE(whole->outcome.features.empty()) << armed << " started no feature";
      }
      std::vector<Point> points{{"1 frame after the press", 1},
                                {"midway", whole->frames / 2},
                                {"at the last frame", std::max(1, whole->frames - 1)},
                                {"21 s without an answer", 0, true}};
      // Only the answers the spin played through journaled: a cut waiting for more never comes.
      for (size_t k = 1; k <= std::min<size_t>(3, whole->answers); ++k)
        points.push_back({fmt::format("after answer {}", k), 0, false, k});
      if (test_budget::kSanitized) points = {points[1]};
      bool answered = true;  // the spin reached the answers asked for so far
      for (const Point& at : points)
        for (const End end : {End::Quit, End::Kill}) {
          if ((test_budget::kSanitized && end == End::Kill) || (at.answers > 0 && !answered)) continue;
          bool reached = true;
          const std::string failures = Cut(machine, seed, before, armed, *whole, at, end, reached);
          EXPECT_EQ(failures, "") << "seed " << seed << ", " << (armed.empty() ? "a winning spin" : armed) << " after "
                                  << before << " spins, " << (end == End::Kill ? "killed " : "quit ") << at.name;
          if (!reached) answered = false;
        }
      if (test_budget::kSanitized || armed.empty() || whole->answers == 0) continue;
      const std::optional<Whole> reseeded = PlayThrough(machine, seed, before, armed, why, true);
      ASSERT_TRUE(reseeded) << armed << ", the stream reseeded before the first answer: " << why;
      bool reached = true;
      const Point at{"21 s after the first answer, the stream reseeded just before it", 0, true, 1, true};
      EXPECT_EQ(Cut(machine, seed, before, armed, *reseeded, at, End::Quit, reached), "")
          << "seed " << seed << ", " << armed << " after " << before << " spins, quit " << at.name;
      EXPECT_TRUE(reached) << at.name;
    }
}

std::vector<int> CatalogueMachines() {
  std::vector<int> machines = every_machine::Machines();
  std::erase_if(machines, [](int m) { return m == 900; });
  return machines;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryMachineCut, ::testing::ValuesIn(CatalogueMachines()),
                         [](const ::testing::TestParamInfo<int>& info) { return fmt::format("S{:03}", info.param); });

}  // namespace every_cut

// The lobby's double-up cut off before its first colour (void: the stake back), after the right
// colour (collected: twice the stake), after the wrong one (lost), after a colour changed before
// the card turned (the round played with the last one), and in the second round before its colour
// (the first round's win collected); settled once on the next start, as the round played through
// pays.
TEST(InterruptedSpinTest, ADoubleUpCutOffIsSettledOnTheNextStart) {
  enum class Cut { BeforeAColour, RightColour, WrongColour, ChangedToRight, ChangedToWrong, SecondRound };
  const struct {
    Cut cut;
    int64_t net;  // chips after the settling less the chips before the game, in stakes
    const char* name;
  } cases[] = {{Cut::BeforeAColour, 0, "before a colour"},
               {Cut::RightColour, 1, "after the right colour"},
               {Cut::WrongColour, -1, "after the wrong colour"},
               {Cut::ChangedToRight, 1, "after the wrong colour changed to the right one"},
               {Cut::ChangedToWrong, -1, "after the right colour changed to the wrong one"},
               {Cut::SecondRound, 1, "in the second round before its colour"}};
  constexpr uint64_t kStake = 100'000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MachinePlayer player(&RegisterGame, {.machine = 0, .seed = 3});
    std::string why;
    ASSERT_TRUE(player.Start(why)) << why;
    plat::testing::GameDriver& d = player.driver();
    const uint64_t before = Me().Chip;
    GUIManager* gui = GUIManager::Instance();
    gui->ShowDoubleUp();
    auto* game = dynamic_cast<DoubleUp*>(gui->DoubleUpGame());
    ASSERT_NE(game, nullptr);
    game->StartDoubleUp(kStake, nullptr);
    ASSERT_EQ(Me().Chip, before - kStake);
    auto choose = [&](bool right) {
      ASSERT_TRUE(d.waitUntil([&] { return game->is_check; }, 15.0f));
      const bool black = DoubleUp::IsBlack(game->arr_card_symbol[static_cast<size_t>(game->questCount)]);
      ASSERT_TRUE(d.click(black == right ? "**/btn_black" : "**/btn_red").invoked);
      d.frames(2);
    };
    if (c.cut == Cut::BeforeAColour) d.frames(30);
    if (c.cut == Cut::RightColour || c.cut == Cut::SecondRound) choose(true);
    if (c.cut == Cut::WrongColour) choose(false);
    if (c.cut == Cut::ChangedToRight || c.cut == Cut::ChangedToWrong) {
      choose(c.cut == Cut::ChangedToWrong);
      choose(c.cut == Cut::ChangedToRight);
    }
    if (c.cut == Cut::SecondRound) {
      ASSERT_TRUE(d.waitUntil([&] { return d.shown("**/win_popup/content/btn_doubleup"); }, 15.0f));
      ASSERT_TRUE(d.click("**/win_popup/content/btn_doubleup").invoked);
      d.frames(30);
    }
    d.log().clear();
    player.Restart();
    const uint64_t expected =
        static_cast<uint64_t>(static_cast<int64_t>(before) + c.net * static_cast<int64_t>(kStake));
    EXPECT_EQ(Me().Chip, expected);
    EXPECT_EQ(d.log().errors(), 0) << d.log().dump();
    player.Restart();
    EXPECT_EQ(Me().Chip, expected) << "a second start paid again";
  }
}

// Chips at the largest value less delta: a win above delta leaves the largest value, never a
// wrapped balance.
TEST(InterruptedSpinTest, CreditsSaturateAtTheLargestBalance) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  const int before = FirstWinningSpin(6, 5, true);
  ASSERT_GE(before, 0) << "no spin in 40 pays more than its stake";
  const Uninterrupted whole = PlayWhole({6, 5, 0, nullptr, {}}, before);
  const uint64_t stake = whole.outcome.stake;
  const uint64_t win = whole.outcome.won;
  ASSERT_GT(win, stake) << "the spin must win more than its stake";
  for (const uint64_t delta : {uint64_t{0}, stake, win}) {
    SCOPED_TRACE(fmt::format("chips = max - {}", delta));
    MachinePlayer player(&RegisterGame, {.machine = 6, .seed = 5, .chips = kMax - delta});
    std::string why;
    ASSERT_TRUE(player.Start(why) && player.Enter(why)) << why;
    // The spins before lose or win; the balance stays saturated or below it.
    for (int i = 0; i < before; ++i) player.Spin(why);
    Me().SetChipsAndSave(kMax - delta);
    // The player's check of chips before - stake + won does not hold at the top; the balance is
    // the saturated sum (with the level-up bonuses the spin paid).
    player.Spin(why);
    player.driver().seconds(10.0f);
    const SpinLedger& ledger = DataManager::Instance()->spinLedger;
    const uint64_t credits = win + ledger.Spin(ledger.SpinCount() - 1)->levelUpBonus;
    const uint64_t after = kMax - delta - stake;
    const uint64_t expected = credits > kMax - after ? kMax : after + credits;
    EXPECT_EQ(Me().Chip, expected);
    player.Restart();
    EXPECT_EQ(Me().Chip, expected) << "the saved balance";
  }
}

}  // namespace
