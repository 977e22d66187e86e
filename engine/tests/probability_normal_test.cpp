// Normal-spin windows: the welcome script, leaving it during its free games, regular windows and
// the forced trigger of each 100-spin cycle.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "probability_fixture.h"

namespace prob_test {
namespace {

class ProbabilityNormalTest : public ProbabilityFixture {};

bool OnlyNormalSymbols(const IntGrid& w) {
  for (int v : w.cells())
    if (v < 0 || v > 7) return false;
  return true;
}

bool NormalExcept(const IntGrid& w, const std::vector<std::pair<int, int>>& cells, int symbol) {
  for (int r = 0; r < w.rows(); ++r) {
    for (int c = 0; c < w.cols(); ++c) {
      const bool listed = std::find(cells.begin(), cells.end(), std::pair{r, c}) != cells.end();
      if (listed ? w(r, c) != symbol : (w(r, c) < 0 || w(r, c) > 7)) return false;
    }
  }
  return true;
}

TEST_F(ProbabilityNormalTest, WelcomeScriptComposesItsTenSpinsAndFiveFreeSpins) {
  for (uint32_t seed : {1u, 11u, 2024u}) {
    SCOPED_TRACE(seed);
    storePrefs({});
    launch(seed);
    player->SetWelcome(true);
    player->SetWelcome_Spin_Count(0);
    const std::string record = storedRecord();

    for (int k = 0; k < 10; ++k) {
      SCOPED_TRACE(k);
      const IntGrid w = normalSpin();
      if (k == 2 || k == 6) {
        EXPECT_TRUE(OnlyNormalSymbols(w));
        EXPECT_GE(Pays(w), 1);
        EXPECT_LT(Pays(w), 51);
      } else if (k == 5) {
        EXPECT_TRUE(NormalExcept(w, {{1, 2}, {1, 3}}, kFree));
        EXPECT_EQ(Pays(w), 0);
      } else if (k == 9) {
        EXPECT_TRUE(NormalExcept(w, {{1, 0}, {1, 1}, {0, 2}, {2, 3}, {1, 4}}, kFree));
        EXPECT_EQ(Pays(w), 0);
      } else {
        EXPECT_TRUE(OnlyNormalSymbols(w));
        EXPECT_EQ(Pays(w), 0);
      }
      EXPECT_EQ(player->Welcome_Spin_Count(), k + 1);
      EXPECT_EQ(storedPlayer().welcome_spin_count, k + 1);
    }

    // The five scripted free spins: every reel of every set filled whole.
    for (int k = 10; k < 15; ++k) {
      SCOPED_TRACE(k);
      pm->FreeGameWinCheck();
      std::vector<IntGrid> sets;
      for (int set = 0; set < 3; ++set) {
        sets.push_back(freeSpin(set));
        for (int reel = 0; reel < kReels; ++reel) ASSERT_NE(ReelSymbol(sets.back(), reel), -1);
      }
      const std::vector<bool> pays = {Pays(sets[0]) > 0, Pays(sets[1]) > 0, Pays(sets[2]) > 0};
      switch (k) {
        case 11:
          for (const IntGrid& w : sets) {
            EXPECT_EQ(ReelSymbol(w, 1), 6);
            EXPECT_NE(ReelSymbol(w, 0), 6);
          }
          break;
        case 12:
          for (int reel = 0; reel < 4; ++reel) EXPECT_EQ(ReelSymbol(sets[1], reel), 1);
          EXPECT_NE(ReelSymbol(sets[1], 4), 1);
          break;
        case 13:
          for (const IntGrid& w : sets) EXPECT_EQ(ReelSymbol(w, 4), kWild);
          break;
        case 14:
          for (int reel = 0; reel < 4; ++reel) {
            EXPECT_EQ(ReelSymbol(sets[0], reel), 7);
            EXPECT_EQ(ReelSymbol(sets[2], reel), 6);
          }
          EXPECT_LT(ReelSymbol(sets[0], 4), 6);
          EXPECT_LT(ReelSymbol(sets[2], 4), 5);
          break;
      }
      const std::vector<bool> expectedPays = k == 12   ? std::vector<bool>{false, true, false}
                                             : k == 14 ? std::vector<bool>{true, false, true}
                                                       : std::vector<bool>{false, false, false};
      EXPECT_EQ(pays, expectedPays);
      EXPECT_EQ(storedPlayer().welcome_spin_count, k + 1);
      EXPECT_EQ(player->Welcome(), k < 14);
    }
    EXPECT_FALSE(storedPlayer().is_welcome);
    // The script leaves the statistics record alone.
    EXPECT_EQ(storedRecord(), record);
    EXPECT_EQ(pm->data.spin_count, 0);
    EXPECT_EQ(pm->data.free_totalbet, 0.0);
  }
}

TEST_F(ProbabilityNormalTest, LeavingTheScriptedFreeGamesEndsTheScript) {
  for (int k : {10, 12, 14, 15}) {
    SCOPED_TRACE(k);
    storePrefs({});
    launch(3);
    pm->rand_spin_index = 50;
    player->SetWelcome(true);
    player->SetWelcome_Spin_Count(k);

    for (int spin = 1; spin <= 2; ++spin) {
      const IntGrid w = normalSpin();
      EXPECT_EQ(Pays(w), 0);
      EXPECT_EQ(pm->data.spin_count, spin);
    }
    EXPECT_FALSE(player->Welcome());
    EXPECT_FALSE(storedPlayer().is_welcome);
    EXPECT_EQ(PlayerPrefsSerializer<ProbabilityData>::Load(ProbabilityManager::kPrefsKey)->spin_count, 2);
  }
}

TEST_F(ProbabilityNormalTest, RegularWindowsNeverPayAndTriggersShowThreeToFiveFreeSymbols) {
  launch(5);
  constexpr int kSpins = 600;
  int triggers = 0;
  for (int i = 0; i < kSpins; ++i) {
    SCOPED_TRACE(i);
    const IntGrid w = normalSpin();
    ASSERT_EQ(Pays(w), 0);
    for (int v : w.cells()) ASSERT_TRUE((v >= 0 && v <= 7) || v == kWild || v == kFree) << v;
    const int frees = Count(w, kFree);
    if (frees >= 3) {
      ++triggers;
      EXPECT_LE(frees, 5);
      EXPECT_EQ(ReelsWith(w, kFree).size(), static_cast<size_t>(frees));
    } else {
      EXPECT_LE(frees, 2);  // a teaser never reaches a trigger
    }
  }
  EXPECT_EQ(pm->data.free_spin_count, triggers);
  EXPECT_EQ(pm->data.spin_count, kSpins);
  EXPECT_EQ(pm->data.totalbet, 250.0 * kSpins);
  // 4 in 10 spins trigger, plus one forced trigger per 100 spins.
  EXPECT_GT(triggers, 190);
  EXPECT_LT(triggers, 310);
  EXPECT_EQ(log.errors(), 0);
}

// Plays two generators side by side: `spins` normal spins, and three free games after each that
// triggers. window(g, set) draws generator g's next window, its normal one for set -1, and gives
// its cells; both generators' windows must be the same. Returns the free games played.
template <class Window>
int PlayTwins(ProbabilityGenerator (&generators)[2], SlotInfo (&slots)[2], int spins, Window&& window) {
  int frees = 0;
  for (int spin = 0; spin < spins; ++spin) {
    const std::vector<int> normal = window(0, -1);
    if (normal != window(1, -1)) {
      ADD_FAILURE() << "spin " << spin << ": the normal windows differ";
      return frees;
    }
    SpinInfo shown;
    shown.symbolList = normal;
    if (Count(WindowOf(shown), kFree) < 3) continue;
    for (int game = 3; game > 0; --game) {
      ++frees;
      for (int g = 0; g < 2; ++g) {
        slots[g].FreeGamesCount = game;
        generators[g].FreeGameWinCheck();
      }
      for (int set = 0; set < 3; ++set)
        if (window(0, set) != window(1, set)) {
          ADD_FAILURE() << "spin " << spin << ", free game " << game << ", set " << set << ": the windows differ";
          return frees;
        }
    }
  }
  return frees;
}

// A source that draws in batches (the seeded generator) and one that hands out each value by its
// own call (a scripted source's seeded fallback) give a generator the same windows, welcome script,
// triggers and free spins alike, and leave the same draws to follow.
TEST_F(ProbabilityNormalTest, BatchedDrawsComposeTheWindowsOfSingleDraws) {
  launch();
  for (const bool welcome : {true, false}) {
    SCOPED_TRACE(welcome ? "welcome script" : "regular spins");
    plat::Mt19937Source batched(31);
    plat::ScriptedSource single(plat::ScriptedSource::Fallback::Seeded, 31);
    MyInfo players[2];
    SlotInfo slots[2];
    ProbabilityGenerator generators[2];
    plat::RandomSource* sources[2] = {&batched, &single};
    for (int g = 0; g < 2; ++g) {
      players[g].SetWelcome(welcome);
      players[g].SetWelcome_Spin_Count(0);
      generators[g].Detached(sources[g], &players[g], &slots[g]);
      generators[g].Set(kRows, kReels, 25, 1, 3);
    }
    SpinInfo windows[2];
    const int frees = PlayTwins(generators, slots, 400, [&](int g, int set) {
      if (set < 0) {
        windows[g].symbolList.clear();
        generators[g].NormalGameStrip(windows[g]);
      } else {
        generators[g].FreeGameStrip(windows[g], set);
      }
      return windows[g].symbolList;
    });
    EXPECT_GT(frees, 100);
    EXPECT_EQ(batched.State(), single.State());
  }
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

// A window composed in the generator's grid is the window its list is given, draw for draw,
// through the welcome script, its free spins and regular spins; a generator with no machine
// prepared composes nothing and says so.
TEST_F(ProbabilityNormalTest, AComposedWindowIsTheListedWindow) {
  launch();
  for (const bool welcome : {true, false}) {
    SCOPED_TRACE(welcome ? "welcome script" : "regular spins");
    plat::Mt19937Source sources[2] = {plat::Mt19937Source(41), plat::Mt19937Source(41)};
    MyInfo players[2];
    SlotInfo slots[2];
    ProbabilityGenerator generators[2];
    for (int g = 0; g < 2; ++g) {
      players[g].SetWelcome(welcome);
      players[g].SetWelcome_Spin_Count(0);
      generators[g].Detached(&sources[g], &players[g], &slots[g]);
      generators[g].Set(kRows, kReels, 25, 1, 3);
    }
    // Generator 0 hands its windows over in a list, generator 1 composes them in its grid.
    SpinInfo list;
    const int frees = PlayTwins(generators, slots, 300, [&](int g, int set) {
      if (g == 0) {
        list.symbolList.clear();
        if (set < 0)
          generators[0].NormalGameStrip(list);
        else
          generators[0].FreeGameStrip(list, set);
        return list.symbolList;
      }
      EXPECT_TRUE(set < 0 ? generators[1].ComposeNormalWindow() : generators[1].ComposeFreeWindow(set));
      return generators[1].probability_strips.cells();
    });
    EXPECT_GT(frees, 100);
    EXPECT_EQ(sources[0].State(), sources[1].State());
    EXPECT_EQ(players[0].Welcome_Spin_Count(), players[1].Welcome_Spin_Count());
    EXPECT_EQ(generators[0].spin_count, generators[1].spin_count);
    EXPECT_EQ(generators[0].rand_spin_index, generators[1].rand_spin_index);
  }
  EXPECT_EQ(log.errors(), 0) << log.dump();

  ProbabilityGenerator unprepared;
  plat::Mt19937Source source(1);
  MyInfo player;
  SlotInfo slot;
  unprepared.Detached(&source, &player, &slot);
  EXPECT_FALSE(unprepared.ComposeNormalWindow());
  EXPECT_FALSE(unprepared.ComposeFreeWindow(0));
  EXPECT_TRUE(unprepared.probability_strips.empty());
  EXPECT_EQ(log.errors(), 2) << log.dump();
}

// A generator pointed at another source between spins (as a maths run hands each block of spins
// its own) draws from that source from the next draw on, whichever kind it is, and leaves the
// first one alone.
TEST_F(ProbabilityNormalTest, AGeneratorDrawsFromTheSourceItWasLastGiven) {
  launch();
  plat::Mt19937Source first(8);
  MyInfo player;
  SlotInfo slot;
  ProbabilityGenerator generator;
  generator.Detached(&first, &player, &slot);
  generator.Set(kRows, kReels, 25, 1, 3);
  for (int spin = 0; spin < 20; ++spin) {
    SpinInfo window;
    generator.NormalGameStrip(window);
  }
  const std::string firstLeft = first.State();
  // Each later source, and the windows the same generator state draws from its twin.
  plat::Mt19937Source twister(9), twisterTwin(9);
  plat::ScriptedSource scripted(plat::ScriptedSource::Fallback::Seeded, 10);
  plat::Mt19937Source scriptedTwin(10);
  const std::pair<plat::RandomSource*, plat::RandomSource*> turns[] = {
      {&twister, &twisterTwin}, {&scripted, &scriptedTwin}, {&twister, &twisterTwin}};
  for (const auto& [next, twin] : turns) {
    ProbabilityGenerator copy = generator;
    copy.source = twin;
    generator.source = next;
    for (int spin = 0; spin < 50; ++spin) {
      SpinInfo windows[2];
      generator.NormalGameStrip(windows[0]);
      copy.NormalGameStrip(windows[1]);
      ASSERT_EQ(windows[0].symbolList, windows[1].symbolList) << spin;
    }
    EXPECT_EQ(next->State(), twin->State());
  }
  EXPECT_EQ(first.State(), firstLeft);
  EXPECT_EQ(log.errors(), 0) << log.dump();
}

TEST_F(ProbabilityNormalTest, ForcedTriggerComesOncePerCycleWithoutARollOrASave) {
  launch(9);
  pm->WIN_PROBABILITY = 0;  // no random triggers
  pm->rand_spin_index = 37;
  std::vector<int> triggerSpins;
  int nextCycleIndex = 0;
  for (int spin = 1; spin <= 200; ++spin) {
    SCOPED_TRACE(spin);
    rng->clearTape();
    const std::string before = storedRecord();
    const IntGrid w = normalSpin();
    const bool trigger = Count(w, kFree) >= 3;
    if (trigger) triggerSpins.push_back(spin);
    bool rolled = false;
    for (const auto& d : rng->tape()) rolled = rolled || (d.lo == 0 && d.hi == 1000);
    EXPECT_EQ(rolled, !trigger);
    EXPECT_EQ(storedRecord() == before, trigger);
    if (spin == 37) nextCycleIndex = pm->rand_spin_index;
  }
  ASSERT_GE(nextCycleIndex, 1);
  ASSERT_LE(nextCycleIndex, 100);
  EXPECT_EQ(triggerSpins, (std::vector<int>{37, 100 + nextCycleIndex}));
  EXPECT_EQ(pm->data.free_spin_count, 2);
}

TEST_F(ProbabilityNormalTest, DebugSimulationRunsOnTheLiveRecord) {
  launch(12);
  pm->TestProbability();
  EXPECT_EQ(pm->data.spin_count, 1000);
  // 10 series of 3 to 5 free spins, three reel sets each.
  const double freeWindows = pm->data.free_totalbet / 250.0;
  EXPECT_GE(freeWindows, 90.0);
  EXPECT_LE(freeWindows, 150.0);
  EXPECT_EQ(static_cast<int>(freeWindows) % 3, 0);
  EXPECT_EQ(log.count(plat::LogLevel::Error, "ProbabilityManager."), 0);
}

TEST_F(ProbabilityNormalTest, NoWindowBeforeAMachineIsPrepared) {
  launch();
  shutdown();
  restartApp();
  Slot::AddNormalSymbol(8);
  SpinInfo spin;
  ProbabilityManager::Instance()->NormalGameStrip(spin);
  ProbabilityManager::Instance()->FreeGameStrip(spin, 0);
  EXPECT_TRUE(spin.symbolList.empty());
  EXPECT_EQ(log.count(plat::LogLevel::Error, "Set has not run"), 2);
}

}  // namespace
}  // namespace prob_test
