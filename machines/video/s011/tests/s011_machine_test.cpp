// S011 entered from the lobby scene on a fixed frame with scripted draws: its handlers' sounds and
// guards, the strip draw, the trigger and its statistics, the free-game timeline with sticky
// wilds and sticks, and a strip table it cannot play.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/GUIManager.h"
#include "core/SlotInfo.h"
#include "engine/paylines/PayLinesPool.h"
#include "engine/ui/UIWin.h"
#include "lobby/UILoading.h"
#include "VideoFixture.h"
#include "VideoViews.h"
#include "S011.h"

namespace {

using video_test::VideoFixture;

constexpr char kStrips[] = "Json/Slot_Reel_Stript_Info/ReelStript_Info_11.json";

class S011Test : public VideoFixture {
 public:
  // What the handler table's cases look at.
  using VideoFixture::data;
  using VideoFixture::gui;
  using VideoFixture::info;
  using VideoFixture::LoadingShown;
  using VideoFixture::log;
  using VideoFixture::machine;
  using VideoFixture::me;

 protected:
  explicit S011Test(const std::function<void()>& change = {})
      : VideoFixture(&video_test::WithScene<RegisterS011>, s011::kNumber, s011::kSlotIndex, 1.0f / 60.0f,
                     [this, change] {
                       Copy(kStrips);
                       if (change) change();
                     }) {}

  S011ReelMachine* Reels() const { return dynamic_cast<S011ReelMachine*>(reels); }
  // Three free-game symbols on reels 1, 3 and 5 (the run of 21 read top down: 21, then, as a
  // second one passes over, the strip's first cells), plain symbols on reels 2 and 4.
  void ScriptTrigger() { ScriptStripWindow({Pos(0, 21), Pos(1, 3), Pos(2, 21), Pos(3, 5), Pos(4, 21)}); }
  // A small win: reel 1 all bells (symbol 8), reel 2 two stars over a bell (the end of the star
  // run), so that the lines through reel 2's bottom row pay two bells.
  void ScriptLineWin() { ScriptStripWindow({Pos(0, 8), Pos(1, 8) - 2, Pos(2, 0), Pos(3, 0), Pos(4, 6)}); }
  // The next free spin: the wild-count draw, the cells (row, reel) drawn for the wilds, then the
  // `cells` cells that are not wild, all `fill`.
  void ScriptFreeSpin(int v, const std::vector<std::pair<int, int>>& wilds, int cells, int fill) {
    results.PushInt(v);
    for (auto [row, reel] : wilds) {
      results.PushInt(row);
      results.PushInt(reel);
    }
    for (int k = 0; k < cells; ++k) results.PushInt(fill);
  }
  bool Played(const char* name) const {
    const std::vector<std::string> p = playing();
    return std::find(p.begin(), p.end(), name) != p.end();
  }
};

// ---- handlers ----

struct HandlerCase {
  const char* name;
  std::function<void(S011Test&)> arrange;  // may be empty
  std::function<void(VideoSlot&)> press;
  const char* sound;  // nullptr: none of the machine's sounds
  std::function<bool(S011Test&)> acted;
};

void PrintTo(const HandlerCase& c, std::ostream* out) { *out << c.name; }

class S011HandlerTest : public S011Test, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(S011HandlerTest, PlaysItsSoundAndActsUnderItsGuard) {
  const HandlerCase& c = GetParam();
  ASSERT_TRUE(WaitReady());
  if (c.arrange) c.arrange(*this);
  resetSounds();
  c.press(*machine);
  step(2);
  if (c.sound) {
    EXPECT_TRUE(Played(c.sound)) << c.sound;
  }
  for (const char* other : {"se_button", "pachi_spin", "se_spin", "se_betting", "pachi_maxbet"}) {
    if (c.sound && std::string(other) == c.sound) continue;
    EXPECT_FALSE(Played(other)) << other;
  }
  EXPECT_TRUE(c.acted(*this));
}

bool Spun(S011Test& t) { return t.data->spinLedger.SpinCount() == 1; }

INSTANTIATE_TEST_SUITE_P(
    Handlers, S011HandlerTest,
    ::testing::Values(HandlerCase{"SpinPress", {}, [](VideoSlot& m) { m.OnClickSpinButton(); }, "pachi_spin", &Spun},
                      HandlerCase{"OutOfChips", [](S011Test& t) { t.me->Chip = t.info->TotalBet - 1; },
                                  [](VideoSlot& m) { m.OnClickSpinButton(); }, "se_spin",
                                  [](S011Test& t) { return t.data->spinLedger.SpinCount() == 0; }},
                      HandlerCase{"BetUp",
                                  {},
                                  [](VideoSlot& m) { m.OnClickBetUpButton(); },
                                  "se_betting",
                                  [](S011Test& t) { return t.info->BetIndex == 1; }},
                      HandlerCase{"BetDown", [](S011Test& t) { t.machine->ChangeBetting(3); },
                                  [](VideoSlot& m) { m.OnClickBetDownButton(); }, "se_betting",
                                  [](S011Test& t) { return t.info->BetIndex == 2; }},
                      HandlerCase{"MaxBet",
                                  {},
                                  [](VideoSlot& m) { m.OnClickMaxBetButton(); },
                                  "pachi_maxbet",
                                  [](S011Test& t) { return t.info->BetIndex > 0; }},
                      // Information button 1: the pay table, without a sound.
                      HandlerCase{"PayTable",
                                  {},
                                  [](VideoSlot& m) { m.uiButton->arrInfoButton[1]->onClick.Invoke(); },
                                  nullptr,
                                  [](S011Test& t) { return t.machine->paytable_obj->activeSelf(); }},
                      HandlerCase{"Lobby",
                                  {},
                                  [](VideoSlot& m) { m.OnClickLobbyButton(); },
                                  nullptr,
                                  [](S011Test& t) { return t.gui->slot_obj.get() == nullptr && t.LoadingShown(); }},
                      // The shop asks only that the spin button is not held: it opens while the machine is not ready.
                      HandlerCase{"ShopWhileNotReady", [](S011Test& t) { t.info->IsReadyPlay = false; },
                                  [](VideoSlot& m) { m.OnClickShopButton(); }, nullptr,
                                  [](S011Test& t) {
                                    return t.gui->popup_obj.get() != nullptr ||
                                           t.log.count(plat::LogLevel::Error, "Shop_popup") > 0;
                                  }},
                      HandlerCase{"ShopWhileHeld", [](S011Test& t) { t.machine->OnSpinButtonDown(); },
                                  [](VideoSlot& m) { m.OnClickShopButton(); }, nullptr,
                                  [](S011Test& t) {
                                    return t.gui->popup_obj.get() == nullptr &&
                                           t.log.count(plat::LogLevel::Error, "Shop_popup") == 0;
                                  }}),
    [](const auto& p) { return std::string(p.param.name); });

// ... and SPIN is drawn greyed until then.
TEST_F(S011Test, APressInTheFirstTwoSecondsIsIgnored) {
  ASSERT_NE(machine, nullptr);
  step(1);
  EXPECT_FALSE(SpinButton()->interactable);
  machine->OnClickSpinButton();
  EXPECT_EQ(data->spinLedger.SpinCount(), 0);
  seconds(1.8f);
  EXPECT_FALSE(SpinButton()->interactable);
  machine->OnClickSpinButton();
  EXPECT_EQ(data->spinLedger.SpinCount(), 0);
  seconds(0.3f);
  EXPECT_TRUE(info->IsReadyPlay);
  EXPECT_TRUE(SpinButton()->interactable) << "live once a press spins";
  machine->OnClickSpinButton();
  EXPECT_EQ(data->spinLedger.SpinCount(), 1);
}

// ---- base game ----

TEST_F(S011Test, ALineWinStopsOnTheStripsAndUnderDottedLines) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  ScriptLineWin();
  machine->OnClickSpinButton();
  EXPECT_GT(info->WinTotalPayout, 0u);
  EXPECT_EQ(me->Chip, chips - info->TotalBet + info->WinTotalPayout);
  EXPECT_EQ(me->GetSpinData().SpinCount, 1);
  EXPECT_EQ(me->GetSpinData().WinCount, 1);
  ASSERT_TRUE(engine().RunUntil([&] { return reels->GetReel(0)->isSpinning; }, 2.0f));
  ASSERT_TRUE(engine().RunUntil([&] { return reels->IsStoppedAllReels(); }, 10.0f));
  EXPECT_EQ(Shown(), reels->record.window);
  EXPECT_EQ(Shown(), (IntGrid{{8, 7, 0, 0, 6}, {8, 7, 0, 0, 6}, {8, 8, 0, 0, 6}}));
  ASSERT_NE(reels->payLinesPool.get(), nullptr);
  EXPECT_FALSE(reels->payLinesPool->dotlineList.empty()) << "dotted lines";
}

// The dots of a shown line win draw over the reel symbols and under the big-win overlay.
TEST_F(S011Test, TheDotsDrawOverTheReelsAndUnderTheOverlay) {
  ASSERT_TRUE(WaitReady());
  ScriptLineWin();
  machine->OnClickSpinButton();
  ASSERT_TRUE(engine().RunUntil([&] { return reels->IsStoppedAllReels(); }, 10.0f));
  // Index in the draw order of the first and last item whose object lies under `root`.
  struct Span {
    int first, last;
  };
  auto span = [](const std::vector<plat::DrawItem>& items, const plat::Transform& root) {
    int first = -1, last = -1;
    for (int k = 0; k < static_cast<int>(items.size()); ++k)
      for (const plat::Transform* t = &items[static_cast<size_t>(k)].component->transform(); t; t = t->parent())
        if (t == &root) {
          if (first < 0) first = k;
          last = k;
          break;
        }
    return Span{first, last};
  };
  const PayLinesPool* pool = reels->payLinesPool.get();
  ASSERT_NE(pool, nullptr);
  ASSERT_TRUE(engine().RunUntil([&] { return span(plat::DrawOrder(), pool->transform()).first >= 0; }, 5.0f))
      << "no dot shown";
  gui->ShowWinPopup(WinType::BigWin, 1000, "", {}, false);
  UIWin* overlay = Overlay();
  ASSERT_NE(overlay, nullptr);
  const std::vector<plat::DrawItem> items = plat::DrawOrder();
  const auto dots = span(items, pool->transform());
  const auto symbols = span(items, reels->GetReel(0)->transform());
  const auto panel = span(items, overlay->transform());
  ASSERT_GE(dots.first, 0);
  ASSERT_GE(symbols.first, 0);
  ASSERT_GE(panel.first, 0);
  EXPECT_GT(dots.first, symbols.last) << "the dots over the reels";
  EXPECT_LT(dots.last, panel.first) << "the overlay over the dots";
}

// Free-game symbols on reels 1 and 3: line effect 2 shows over the last reel while it spins, with
// "se_rwe" once, and hides as it lands; without them no effect shows.
TEST_F(S011Test, TheTeaserShowsEffectTwoWithItsSoundOnceWhileTheLastReelSpins) {
  ASSERT_TRUE(WaitReady());
  VideoReelLineEffect* effects = reels->reelLineEffect.get();
  ASSERT_NE(effects, nullptr);
  ASSERT_EQ(effects->arr_ani.size(), 3u);
  auto shown = [&](size_t k) { return effects->arr_ani[k]->GetBool("IsShow"); };
  resetSounds();
  ScriptStripWindow({Pos(0, 21), Pos(1, 3), Pos(2, 21), Pos(3, 5), Pos(4, 6)});
  machine->OnClickSpinButton();
  ASSERT_FALSE(reels->record.freeGamesWon);
  ASSERT_TRUE(engine().RunUntil([&] { return shown(2); }, 10.0f)) << "no teaser";
  EXPECT_FALSE(shown(0));
  EXPECT_FALSE(shown(1));
  EXPECT_TRUE(Played("se_rwe"));
  EXPECT_TRUE(reels->GetReel(4)->isSpinning) << "while the last reel spins";
  ASSERT_TRUE(engine().RunUntil([&] { return reels->IsStoppedAllReels(); }, 10.0f));
  step(2);
  EXPECT_FALSE(shown(2)) << "hidden as the last reel lands";
  ASSERT_TRUE(engine().RunUntil([&] { return Idle() && !gui->IsPopup(); }, 15.0f));

  resetSounds();
  ScriptLineWin();
  machine->OnClickSpinButton();
  bool ever = false;
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        ever = ever || shown(0) || shown(1) || shown(2);
        return reels->GetReel(0)->isSpinning;
      },
      2.0f));
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        ever = ever || shown(0) || shown(1) || shown(2);
        return reels->IsStoppedAllReels();
      },
      10.0f));
  EXPECT_FALSE(ever);
  EXPECT_FALSE(Played("se_rwe"));
}

TEST_F(S011Test, ATriggerPaysNothingCountsOneFreeSpinCountAndNoSpinCount) {
  ASSERT_TRUE(WaitReady());
  ScriptTrigger();
  machine->OnClickSpinButton();
  EXPECT_TRUE(reels->record.freeGamesWon);
  EXPECT_EQ(info->WinTotalPayout, 0u);
  EXPECT_EQ(me->GetSpinData().FreeSpinCount, 1);
  EXPECT_EQ(me->GetSpinData().SpinCount, 0);
}

TEST_F(S011Test, AMegaBigWinCountsUpWithSuperwin) {
  ASSERT_TRUE(WaitReady());
  machine->is_win_cheat = true;
  machine->win_cheat = WinType::MegaBigWin;
  resetSounds();
  machine->OnClickSpinButton();
  ASSERT_TRUE(engine().RunUntil([&] { return Overlay() != nullptr; }, 15.0f));
  step(2);
  EXPECT_TRUE(Played("se_superwin"));
  EXPECT_FALSE(Played("se_megawin"));
  EXPECT_EQ(me->GetSpinData().SpinCount, 0) << "a test-panel spin";
}

// ---- free games ----

// Trigger, 2 s, the counter at 10, 3 s, the first free spin, ten spins pressed by the machine
// with their wilds kept, the total panel, and the trigger window again with the overlay empty.
TEST_F(S011Test, FreeGamesRunOnTheirTimelineAndKeepEveryWild) {
  ASSERT_TRUE(WaitReady());
  auto* counter = dynamic_cast<S011Animator*>(reels->animator.get());
  ASSERT_NE(counter, nullptr);
  ASSERT_EQ(counter->arr_stick_renderer.size(), 3u);
  ScriptTrigger();
  machine->OnClickSpinButton();
  const IntGrid trigger = reels->record.window;
  const uint64_t afterPress = me->Chip;
  // The first free spin: two wilds; the third: one more on a cell already wild is drawn again.
  ScriptFreeSpin(400, {{0, 1}, {2, 4}}, 13, 1);
  ScriptFreeSpin(5000, {}, 13, 2);
  ScriptFreeSpin(0, {{0, 1}, {1, 2}}, 12, 3);
  ASSERT_TRUE(engine().RunUntil([&] { return reels->IsStoppedAllReels() && info->IsRemainFreeGames; }, 10.0f));
  EXPECT_EQ(info->FreeGamesCount, 10);
  const plat::Animator* counterClip = counter->free_ani.get();
  ASSERT_NE(counterClip, nullptr);
  seconds(1.9f);
  EXPECT_NE(counterClip->CurrentState(), "freespin_count_appear");
  seconds(0.2f);
  EXPECT_EQ(counterClip->CurrentState(), "freespin_count_appear") << "the counter 2 s after the trigger";
  EXPECT_EQ(counter->arr_free_count_img[0]->sprite, counter->arr_free_count_sprites[10]);
  seconds(0.5f);
  EXPECT_EQ(counter->arr_stick_renderer[0]->sprite, counter->arr_free_stick_sprites[0]) << "the sticks lit";
  seconds(2.3f);
  EXPECT_EQ(info->FreeGamesCount, 10);
  seconds(0.2f);
  EXPECT_EQ(info->FreeGamesCount, 9) << "the first free spin 3 s after the counter";
  EXPECT_EQ(me->Chip, afterPress + info->FreeGamesTotalPayout) << "no stake";

  std::vector<int> shown;
  int lastCount = 9;
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        if (UIWin* o = Overlay()) o->OnClickCollect();
        const std::vector<int> now = reels->wild_machine->ShownCells();
        // Every wild shown stays shown, in its order, and none twice.
        EXPECT_TRUE(
            std::equal(shown.begin(), shown.end(), now.begin(), now.begin() + std::min(now.size(), shown.size())));
        EXPECT_EQ(std::set<int>(now.begin(), now.end()).size(), now.size());
        if (now.size() >= shown.size()) shown = now;
        lastCount = std::min(lastCount, info->FreeGamesCount);
        return !info->IsRemainFreeGames;
      },
      200.0f));
  EXPECT_EQ(lastCount, 0);
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ((std::vector<int>(shown.begin(), shown.begin() + 3)), (std::vector<int>{3, 14, 7}));
  for (int cell : shown) EXPECT_GE(cell, 3) << "never on reel 1";
  EXPECT_LE(shown.size(), 12u);
  EXPECT_EQ(Reels()->active_wild_count, static_cast<int>(shown.size()));
  EXPECT_EQ(me->Chip, afterPress + info->FreeGamesTotalPayout);
  ASSERT_TRUE(engine().RunUntil([&] { return Idle(); }, 30.0f));
  EXPECT_EQ(Shown(), trigger);
  EXPECT_TRUE(reels->wild_machine->ShownCells().empty());
  EXPECT_EQ(counter->arr_stick_renderer[0]->sprite, counter->arr_stick_sprites[0]) << "the sticks back";
  EXPECT_EQ(me->GetSpinData().SpinCount, 0) << "free spins change no statistic";
}

// The developer loop plays the maths entry's very spins from the live strips on the source it is
// given, and leaves the live strips, the chips and the result stream as they were.
TEST_F(S011Test, TheDeveloperLoopPlaysTheMathsSpinsAndChangesNothing) {
  ASSERT_TRUE(WaitReady());
  log.clear();
  const IntGrid strips = Strips();
  const uint64_t chips = me->Chip;
  const size_t draws = results.tape().size();
  constexpr int kSpins = 4000;
  plat::Mt19937Source source(7);
  const video::SimulatedSpins tally = static_cast<const S011*>(machine)->testSpin(kSpins, source);
  EXPECT_TRUE(tally == video_test::MathsSpins(s011::kNumber, video::StripsText(strips), info->BetIndex, kSpins, 7));
  EXPECT_EQ(tally.spins, kSpins);
  EXPECT_EQ(tally.stake, kSpins * info->TotalBet);
  EXPECT_GT(tally.freeGames, 0);
  EXPECT_GT(tally.won, 0u);
  EXPECT_EQ(Strips(), strips) << "the live strips keep their order";
  EXPECT_EQ(me->Chip, chips);
  EXPECT_EQ(results.tape().size(), draws) << "no result drawn";
  EXPECT_EQ(log.count(plat::LogLevel::Error), 0) << log.dump();
}

// ---- a strip table it cannot play ----

struct BadStrips {
  const char* name;
  std::string text;  // empty: no table
  std::vector<std::string> said;
};

void PrintTo(const BadStrips& b, std::ostream* out) { *out << b.name; }

std::string Reel(const std::string& si, const std::string& count) {
  return R"({"SI": [)" + si + R"(], "COUNT": [)" + count + "]}";
}
std::string Table(const std::string& fifth) {
  const std::string plain = Reel("0, 1, 2, 21", "300, 300, 300, 100");
  return "[" + plain + "," + plain + "," + plain + "," + plain + "," + fifth + "]";
}

class S011BadStripsTest : public S011Test, public ::testing::WithParamInterface<BadStrips> {
 protected:
  S011BadStripsTest()
      : S011Test([this] {
          if (GetParam().text.empty())
            std::filesystem::remove(resources.path() / kStrips);
          else
            writeResource(kStrips, GetParam().text);
        }) {}
};

TEST_P(S011BadStripsTest, IsRefusedNamingTheReelAndTheLobbyIsShown) {
  seconds(1.0f);
  EXPECT_EQ(gui->slot_obj.get(), nullptr) << "back in the lobby";
  EXPECT_EQ(data->spinLedger.SpinCount(), 0);
  EXPECT_EQ(log.count(plat::LogLevel::Error, "Json/Slot_Reel_Stript_Info/ReelStript_Info_11"), 1) << log.dump();
  for (const std::string& word : GetParam().said) EXPECT_EQ(log.count(plat::LogLevel::Error, word), 1) << word;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, S011BadStripsTest,
    ::testing::Values(BadStrips{"Missing", "", {"the strip table is missing"}},
                      BadStrips{"RunsPastTheStrip", Table(Reel("0, 21", "990, 20")), {"reel 5", "\"COUNT\"[1]"}},
                      BadStrips{"SiAndCountDiffer", Table(Reel("0, 21", "990")), {"reel 5", "\"SI\" has 2"}},
                      BadStrips{"UnknownSymbol", Table(Reel("0, 22", "990, 10")), {"reel 5", "symbol 22"}},
                      BadStrips{"OnlyFreeSymbols", Table(Reel("21", "1000")), {"reel 5", "symbol 21"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
