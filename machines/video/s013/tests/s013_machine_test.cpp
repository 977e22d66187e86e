// S013 entered from the lobby scene on a fixed frame with scripted draws: the cell-by-cell draw,
// the wilds revealed after the stop, the two teasers, and free games that take no stake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/GUIManager.h"
#include "core/SlotInfo.h"
#include "engine/paytable/PayTable.h"
#include "engine/ui/UILevelUp.h"
#include "engine/ui/UINumber.h"
#include "engine/ui/UIWin.h"
#include "core/Util.h"
#include "VideoFixture.h"
#include "VideoViews.h"
#include "S013.h"

namespace {

using video_test::VideoFixture;

constexpr int W = 20;  // wild
constexpr int F = s013::kFreeSymbol;
constexpr int B = s013::kBonusSymbol;

class S013Test : public VideoFixture {
 public:
  // For the handler table's cases.
  using VideoFixture::gui;
  using VideoFixture::info;
  using VideoFixture::log;
  using VideoFixture::machine;

 protected:
  explicit S013Test(const std::function<void()>& change = {})
      : VideoFixture(&video_test::WithScene<RegisterS013>, s013::kNumber, s013::kSlotIndex, 1.0f / 60.0f, change) {}

  S013ReelMachine* Reels() const { return dynamic_cast<S013ReelMachine*>(reels); }

  // Scripts the next base draw onto `window` (rows top first) by the draw's rules: reels 1 to 3
  // roll for a free-game symbol until they hold one, reels 1, 3 and 5 for a bonus symbol, reels 2
  // to 5 for a wild, then the cell's symbol.
  void ScriptWindow(const std::vector<std::vector<int>>& window) {
    for (int reel = 0; reel < 5; ++reel) {
      bool free = false;
      bool bonus = false;
      for (int row = 0; row < 3; ++row) {
        const int s = window[static_cast<size_t>(row)][static_cast<size_t>(reel)];
        if (reel <= 2 && !free) {
          results.PushInt(s == F ? 0 : 99);
          if (s == F) {
            free = true;
            continue;
          }
        }
        if (reel % 2 == 0 && !bonus) {
          results.PushInt(s == B ? 0 : 99);
          if (s == B) {
            bonus = true;
            continue;
          }
        }
        if (reel >= 1) {
          results.PushInt(s == W ? 0 : 1);
          if (s == W) continue;
        }
        results.PushInt(s);
      }
    }
  }
  // The reels start, then all stop.
  bool Land() {
    return engine().RunUntil([&] { return reels->GetReel(0)->isSpinning; }, 2.0f) &&
           engine().RunUntil([&] { return reels->IsStoppedAllReels(); }, 15.0f);
  }
  bool Played(const char* name) const {
    const std::vector<std::string> p = playing();
    return std::find(p.begin(), p.end(), name) != p.end();
  }
  bool Collecting() {
    if (UIWin* o = Overlay()) o->OnClickCollect();
    return Idle() && !gui->IsPopup();
  }
};

// Over many seeds: no wild on reel 1, free-game symbols only on reels 1 to 3 and bonus symbols only
// on reels 1, 3 and 5, at most one of each a reel; both triggers at once give free games only, and
// a trigger pays nothing.
TEST_F(S013Test, TheDrawKeepsItsSymbolsOnTheirReels) {
  const video::DrawSettings d = s013::Draw();
  ReelSetInfo info;
  s013::Spin spin;
  int both = 0;
  for (uint32_t seed = 1; seed <= 20000; ++seed) {
    plat::Mt19937Source random(seed);
    s013::BaseSpin(random, d, 100, info, spin);
    const IntGrid& w = spin.record.window;
    int frees = 0;
    int bonuses = 0;
    for (int reel = 0; reel < 5; ++reel) {
      int f = 0;
      int b = 0;
      for (int row = 0; row < 3; ++row) {
        const int s = w(row, reel);
        if (reel == 0) {
          EXPECT_NE(s, W) << "seed " << seed;
        }
        f += s == F;
        b += s == B;
      }
      EXPECT_LE(f, reel <= 2 ? 1 : 0) << "seed " << seed << " reel " << reel;
      EXPECT_LE(b, reel % 2 == 0 ? 1 : 0) << "seed " << seed << " reel " << reel;
      frees += f;
      bonuses += b;
    }
    EXPECT_EQ(spin.record.freeGamesWon, frees == 3);
    EXPECT_EQ(spin.bonusWon, bonuses == 3 && frees < 3);
    both += frees == 3 && bonuses == 3;
    if (spin.record.freeGamesWon || spin.bonusWon) {
      EXPECT_EQ(spin.record.win, 0u) << "seed " << seed;
    }
  }
  (void)both;
  // Both triggers at once, scripted: free games only.
  ScriptWindow({{F, 0, B, 2, 3}, {B, F, 5, 6, B}, {1, 2, F, 3, 4}});
  s013::BaseSpin(results, d, 100, info, spin);
  EXPECT_TRUE(spin.record.freeGamesWon);
  EXPECT_FALSE(spin.bonusWon);
  EXPECT_EQ(spin.record.win, 0u);
}

// The test panel's outcomes put their symbols on the middle row and leave one a reel.
TEST_F(S013Test, TheTestPanelsOutcomesLeaveOneSpecialSymbolAReel) {
  const video::DrawSettings d = s013::Draw();
  struct Case {
    void (*force)(const video::DrawSettings&, ReelSetInfo&, s013::Spin&);
    int symbol;
    std::vector<int> reels;
  };
  for (const Case& k : {Case{&s013::ForceFree, F, {0, 1, 2}}, Case{&s013::ForceBonus, B, {0, 2, 4}}}) {
    ReelSetInfo info;
    s013::Spin spin;
    ScriptWindow({{F, 0, B, 2, 3}, {1, F, 5, 6, 0}, {B, 2, 1, 3, B}});
    s013::BaseSpin(results, d, 100, info, spin);
    k.force(d, info, spin);
    for (int reel : k.reels) {
      int n = 0;
      for (int row = 0; row < 3; ++row) n += spin.record.window(row, reel) == k.symbol;
      EXPECT_EQ(n, 1) << "reel " << reel;
      EXPECT_EQ(spin.record.window(1, reel), k.symbol);
    }
    EXPECT_EQ(spin.record.freeGamesWon, k.symbol == F);
    EXPECT_EQ(spin.bonusWon, k.symbol == B);
    EXPECT_EQ(spin.record.win, 0u);
  }
}

// The reels land on the window with each wild hidden under a plain symbol, the line pay counts the
// wild, the overlay shows 3 s into the reveal and the result follows at 3.5 s; the overlay stays
// until the next spin starts.
TEST_F(S013Test, WildsAreRevealedAfterTheStop) {
  ASSERT_TRUE(WaitReady());
  // Sevens (9) across the middle row, the wild on reel 3's middle.
  ScriptWindow({{0, 1, 2, 3, 4}, {9, 9, W, 9, 1}, {5, 6, 0, 1, 2}});
  machine->OnClickSpinButton();
  ASSERT_GT(reels->reelSetInfo->divided, 0) << "the wild counts in the pay";
  EXPECT_EQ(reels->serverReelStrips(1, 2), W);
  ASSERT_TRUE(Land());
  EXPECT_NE(Shown()(1, 2), W) << "a plain symbol over the wild";
  EXPECT_GE(Shown()(1, 2), 0);
  EXPECT_LT(Shown()(1, 2), 10);
  const VideoWildMachine* overlay = reels->wild_machine.get();
  ASSERT_NE(overlay, nullptr);
  seconds(2.9f);
  EXPECT_TRUE(overlay->ShownCells().empty());
  EXPECT_FALSE(info->IsStartSpin);
  seconds(0.2f);
  EXPECT_EQ(overlay->ShownCells(), (std::vector<int>{7}));
  EXPECT_FALSE(info->IsStartSpin) << "the result waits";
  seconds(0.5f);
  EXPECT_TRUE(info->IsStartSpin) << "the result at 3.5 s";
  ASSERT_TRUE(engine().RunUntil([&] { return Collecting(); }, 20.0f));
  EXPECT_EQ(overlay->ShownCells(), (std::vector<int>{7})) << "kept until the next spin";
  ScriptWindow({{0, 1, 2, 3, 4}, {5, 6, 0, 1, 2}, {0, 1, 2, 3, 4}});
  machine->OnClickSpinButton();
  step(2);
  EXPECT_TRUE(overlay->ShownCells().empty());
}

TEST_F(S013Test, WithoutWildsTheResultFollowsTheLastStop) {
  ASSERT_TRUE(WaitReady());
  ScriptWindow({{0, 1, 2, 3, 4}, {5, 6, 0, 1, 2}, {0, 1, 2, 3, 4}});
  machine->OnClickSpinButton();
  ASSERT_TRUE(Land());
  EXPECT_FALSE(info->IsStartSpin);
  step(2);
  EXPECT_TRUE(info->IsStartSpin);
}

// The two teasers: which reel waits, which effect shows, and a stop press in either leaving no
// effect and "se_rwe" stopped, in the next spin too.
struct Teaser {
  const char* name;
  std::vector<std::vector<int>> window;
  int effect;       // -1: none
  int waitingReel;  // the reel that spins on while the effect shows
};

TEST_F(S013Test, TeasersAsATable) {
  const std::vector<Teaser> cases{
      {"free-game symbols on reels 1 and 2", {{F, F, 0, 1, 2}, {3, 4, 5, 6, 0}, {1, 2, 3, 4, 5}}, 0, 2},
      {"bonus symbols on reels 1 and 3", {{B, 0, B, 1, 2}, {3, 4, 5, 6, 0}, {1, 2, 3, 4, 5}}, 2, 4},
      {"a free-game symbol on reel 1 alone", {{F, 0, 1, 1, 2}, {3, 4, 5, 6, 0}, {1, 2, 3, 4, 5}}, -1, -1},
  };
  ASSERT_TRUE(WaitReady());
  VideoReelLineEffect* effects = reels->reelLineEffect.get();
  ASSERT_NE(effects, nullptr);
  ASSERT_EQ(effects->arr_ani.size(), 3u);
  auto anyShown = [&] {
    for (const auto& a : effects->arr_ani)
      if (a->GetBool("IsShow")) return true;
    return false;
  };
  for (const Teaser& c : cases) {
    SCOPED_TRACE(c.name);
    resetSounds();
    ScriptWindow(c.window);
    machine->OnClickSpinButton();
    ASSERT_TRUE(engine().RunUntil([&] { return reels->GetReel(0)->isSpinning; }, 2.0f));
    bool ever = false;
    bool rwe = false;
    bool whileWaiting = c.effect < 0;
    ASSERT_TRUE(engine().RunUntil(
        [&] {
          ever = ever || anyShown();
          rwe = rwe || Played("se_rwe");
          if (c.effect >= 0 && effects->arr_ani[static_cast<size_t>(c.effect)]->GetBool("IsShow"))
            whileWaiting = whileWaiting || reels->GetReel(c.waitingReel)->isSpinning;
          return reels->IsStoppedAllReels();
        },
        15.0f));
    EXPECT_EQ(ever, c.effect >= 0);
    EXPECT_TRUE(whileWaiting);
    EXPECT_EQ(rwe, c.effect >= 0);
    step(2);
    EXPECT_FALSE(anyShown()) << "hidden as the waiting reel lands";
    ASSERT_TRUE(engine().RunUntil([&] { return Collecting(); }, 20.0f));
  }
  // A stop press while each teaser shows.
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(cases[k].name);
    ScriptWindow(cases[k].window);
    machine->OnClickSpinButton();
    ASSERT_TRUE(engine().RunUntil([&] { return anyShown(); }, 15.0f));
    machine->OnClickStopButton();
    ASSERT_TRUE(engine().RunUntil([&] { return reels->IsStoppedAllReels(); }, 5.0f));
    step(1);
    EXPECT_FALSE(anyShown());
    EXPECT_FALSE(Played("se_rwe"));
    ASSERT_TRUE(engine().RunUntil([&] { return Collecting(); }, 20.0f));
    ScriptWindow({{0, 1, 2, 3, 4}, {5, 6, 0, 1, 2}, {0, 1, 2, 3, 4}});
    machine->OnClickSpinButton();
    ASSERT_TRUE(engine().RunUntil([&] { return reels->GetReel(0)->isSpinning; }, 2.0f));
    ASSERT_TRUE(engine().RunUntil(
        [&] {
          EXPECT_FALSE(anyShown());
          return reels->IsStoppedAllReels();
        },
        15.0f));
    ASSERT_TRUE(engine().RunUntil([&] { return Collecting(); }, 20.0f));
  }
}

// Ten free games from the trigger, each free spin running with chips below the total bet and
// taking no stake; the trigger pays nothing and plays no sound.
// Free games won on a window with a wild: no stake in them, and at their end the reels show the
// trigger window as it landed, the wild under a plain symbol as the overlay is gone.
TEST_F(S013Test, FreeGamesTakeNoStake) {
  ASSERT_TRUE(WaitReady());
  resetSounds();
  ScriptWindow({{F, 0, 1, 2, 3}, {4, F, 5, W, 0}, {1, 2, F, 3, 4}});
  machine->OnClickSpinButton();
  EXPECT_EQ(info->WinTotalPayout, 0u);
  ASSERT_TRUE(Land());
  const IntGrid landed = Shown();
  EXPECT_NE(landed(1, 3), W) << "the wild lands as a plain symbol";
  // The wild's reveal (3.5 s) comes before the result.
  ASSERT_TRUE(engine().RunUntil([&] { return info->IsRemainFreeGames; }, 6.0f));
  EXPECT_EQ(info->FreeGamesCount, 10);
  EXPECT_FALSE(Played("se_specialstop"));
  me->Chip = 1;
  me->OldChip = 1;
  int lowest = 10;
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        if (UIWin* o = Overlay()) o->OnClickCollect();
        lowest = std::min(lowest, info->FreeGamesCount);
        return !info->IsRemainFreeGames;
      },
      300.0f));
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(me->Chip, 1 + info->FreeGamesTotalPayout);
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        if (VideoUIWin* panel = reels->free_ui_win.get(); panel && panel->Showing() && !reels->AnswerPath().empty())
          panel->Skip();
        return Idle();
      },
      30.0f));
  EXPECT_EQ(Shown(), landed);
}

// Scripts the next free draw onto `window` (rows top first): reels 2 to 5 roll for a wild, then
// the cell's symbol.
void ScriptFreeWindow(plat::ScriptedSource& results, const std::vector<std::vector<int>>& window) {
  for (int reel = 0; reel < 5; ++reel)
    for (int row = 0; row < 3; ++row) {
      const int s = window[static_cast<size_t>(row)][static_cast<size_t>(reel)];
      if (reel >= 1) {
        results.PushInt(s == W ? 0 : 9);
        if (s == W) continue;
      }
      results.PushInt(s);
    }
}

const std::vector<std::vector<int>> kFreeTrigger{{F, 0, 1, 2, 3}, {4, F, 5, 6, 0}, {1, 2, F, 3, 4}};

// A free big win collected with the next free spin pressed at once: the chips keep the big win,
// as the free draw adds its win to them rather than counting from the credits shown.
TEST_F(S013Test, AFreeBigWinIsKeptWhenTheNextFreeSpinIsPressedAtOnce) {
  ASSERT_TRUE(WaitReady());
  ScriptWindow(kFreeTrigger);
  machine->OnClickSpinButton();
  ASSERT_TRUE(Land());
  ASSERT_TRUE(engine().RunUntil([&] { return info->IsRemainFreeGames; }, 2.0f));
  const uint64_t before = me->Chip;
  // Crowns on reel 1 and wilds on the others: every line pays five crowns.
  ScriptFreeWindow(results, {{9, W, W, W, W}, {9, W, W, W, W}, {9, W, W, W, W}});
  ASSERT_TRUE(engine().RunUntil([&] { return Overlay() != nullptr; }, 30.0f)) << "no big-win overlay";
  ASSERT_TRUE(info->IsGreaterThanWin);
  const uint64_t bigWin = info->WinTotalPayout;
  EXPECT_EQ(me->Chip, before + bigWin);
  const int left = info->FreeGamesCount;
  Overlay()->OnClickCollect();
  machine->OnClickSpinButton();
  EXPECT_EQ(info->FreeGamesCount, left - 1) << "the next free spin ran";
  EXPECT_EQ(me->Chip, before + bigWin + info->WinTotalPayout);
  ASSERT_TRUE(engine().RunUntil([&] { return Land(); }, 15.0f));
  EXPECT_EQ(me->Chip, before + bigWin + info->WinTotalPayout);
}

// Free games ending with a level-up pending from the trigger spin: the counter's end before the
// total panel, the level-up overlay 0.5 s after the panel closes, and after its collect the spin
// button works in manual play, while in auto play the next spin follows 0.5 s later.
class S013FreeEndTest : public S013Test, public ::testing::WithParamInterface<bool> {};

TEST_P(S013FreeEndTest, FreeGamesEndingWithALevelUpPendingHandBackAfterTheCollect) {
  const bool autoPlay = GetParam();
  ASSERT_TRUE(WaitReady());
  me->Exp = me->MaxExp - 1;  // the trigger spin reaches the next level
  ScriptWindow(kFreeTrigger);
  if (autoPlay) {
    machine->OnSpinButtonDown();
    seconds(1.02f);
    ASSERT_TRUE(info->IsAutoPlay);
  } else {
    machine->OnClickSpinButton();
  }
  ASSERT_FALSE(me->LevelUpBonusList.empty());
  ASSERT_TRUE(engine().RunUntil([&] { return info->IsRemainFreeGames; }, 15.0f));
  UILevelUp* levelUp = gui->ui_levelUp_popup.get();
  ASSERT_NE(levelUp, nullptr);
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        if (UIWin* o = Overlay()) o->OnClickCollect();
        return reels->free_ui_win->Showing();
      },
      300.0f))
      << "no total panel";
  EXPECT_FALSE(info->IsRemainFreeGames);
  EXPECT_FALSE(levelUp->gameObject().activeSelf()) << "no level-up while the panel shows";
  ASSERT_TRUE(engine().RunUntil([&] { return !reels->AnswerPath().empty(); }, 10.0f)) << "the panel waits for its skip";
  reels->free_ui_win->Skip();
  ASSERT_TRUE(engine().RunUntil([&] { return !reels->free_ui_win->Showing(); }, 5.0f));
  EXPECT_EQ(Shown(), reels->free_win_ReelStript) << "the trigger window back";
  seconds(0.4f);
  EXPECT_FALSE(levelUp->gameObject().activeSelf()) << "the hand-back waits 0.5 s";
  ASSERT_TRUE(engine().RunUntil([&] { return levelUp->gameObject().activeSelf(); }, 0.3f));
  EXPECT_EQ(reels->uiInformation->win_text->text, "0");
  const int64_t spins = data->spinLedger.SpinCount();
  levelUp->OnClickCollect();
  EXPECT_TRUE(me->LevelUpBonusList.empty());
  if (autoPlay) {
    seconds(0.45f);
    EXPECT_EQ(data->spinLedger.SpinCount(), spins);
    seconds(0.1f);
    EXPECT_EQ(data->spinLedger.SpinCount(), spins + 1) << "the next spin 0.5 s after the collect";
    return;
  }
  step(2);
  EXPECT_TRUE(info->IsInteractable);
  EXPECT_TRUE(SpinButton()->interactable) << "the spin button works";
  ScriptWindow({{0, 1, 2, 3, 4}, {5, 6, 0, 1, 2}, {0, 1, 2, 3, 4}});
  machine->OnClickSpinButton();
  EXPECT_EQ(data->spinLedger.SpinCount(), spins + 1);
}

INSTANTIATE_TEST_SUITE_P(Play, S013FreeEndTest, ::testing::Values(false, true),
                         [](const auto& p) { return std::string(p.param ? "AutoPlay" : "Manual"); });

// While the spin button is held every one of these refuses, silently; otherwise each acts with
// its sound (none for the lobby, the pay table, the shop and the cash-out).
struct HeldCase {
  const char* name;
  std::function<void(S013Test&)> press;
  const char* sound;  // nullptr: silent
  std::function<bool(S013Test&)> acted;
};

class S013HeldTest : public S013Test, public ::testing::WithParamInterface<std::tuple<HeldCase, bool>> {};

TEST_P(S013HeldTest, RefusesWhileSpinIsHeldElseActsWithItsSound) {
  const auto& [c, held] = GetParam();
  ASSERT_TRUE(WaitReady());
  machine->ChangeBetting(3);
  if (held) machine->OnSpinButtonDown();
  resetSounds();
  c.press(*this);
  step(2);
  EXPECT_EQ(c.acted(*this), !held);
  for (const char* sound : {"se_button", "se_betting", "pachi_maxbet", "pachi_spin", "se_spin"})
    EXPECT_EQ(Played(sound), !held && c.sound && std::string(c.sound) == sound) << sound;
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, S013HeldTest,
    ::testing::Combine(
        ::testing::Values(HeldCase{"BetStep", [](S013Test& t) { t.machine->OnClickBetButton(); }, "se_betting",
                                   [](S013Test& t) { return t.info->BetIndex == 4; }},
                          HeldCase{"BetUp", [](S013Test& t) { t.machine->OnClickBetUpButton(); }, "se_betting",
                                   [](S013Test& t) { return t.info->BetIndex == 4; }},
                          HeldCase{"BetDown", [](S013Test& t) { t.machine->OnClickBetDownButton(); }, "se_betting",
                                   [](S013Test& t) { return t.info->BetIndex == 2; }},
                          HeldCase{"MaxBet", [](S013Test& t) { t.machine->OnClickMaxBetButton(); }, "pachi_maxbet",
                                   [](S013Test& t) { return t.info->BetIndex != 3; }},
                          HeldCase{"Info", [](S013Test& t) { t.machine->OnClickInfoButton(); }, nullptr,
                                   [](S013Test& t) { return t.machine->paytable_obj->activeSelf(); }},
                          HeldCase{"Lobby", [](S013Test& t) { t.machine->OnClickLobbyButton(); }, nullptr,
                                   [](S013Test& t) { return t.gui->slot_obj.get() == nullptr; }},
                          HeldCase{"Shop", [](S013Test& t) { t.machine->OnClickShopButton(); }, nullptr,
                                   [](S013Test& t) {
                                     return t.gui->popup_obj.get() != nullptr ||
                                            t.log.count(plat::LogLevel::Error, "Shop_popup") > 0;
                                   }},
                          HeldCase{"CashOut", [](S013Test& t) { t.machine->OnClickCashOutButton(); }, nullptr,
                                   [](S013Test& t) { return dynamic_cast<S013*>(t.machine)->check_cash_out; }}),
        ::testing::Bool()),
    [](const auto& p) { return std::string(std::get<0>(p.param).name) + (std::get<1>(p.param) ? "Held" : "Free"); });

// An overlay already shown stays as it is; overlays can also stand one over each of reels 2 to 4.
TEST_F(S013Test, TheOverlayShowsAWildOnceAndCanStandOneAReel) {
  ASSERT_TRUE(WaitReady());
  VideoWildMachine* wilds = reels->wild_machine.get();
  ASSERT_NE(wilds, nullptr);
  wilds->ShowWild({4, 7});
  wilds->ShowWild({7, 4, 10});
  EXPECT_EQ(wilds->ShownCells(), (std::vector<int>{4, 7, 10}));
  wilds->HideWild();

  plat::GameObject* go = plat::GameObject::Create("PerReel");
  go->SetActive(false);
  go->transform().SetParent(&wilds->transform(), false);
  auto* perReel = go->AddComponent<VideoWildMachine>();
  perReel->clone_wild_symbol = wilds->clone_wild_symbol;
  perReel->size = wilds->size;
  perReel->reelOverlays = 3;
  perReel->firstReel = 1;
  go->SetActive(true);
  ASSERT_EQ(perReel->wild_symbol_list.size(), 3u);
  for (size_t k = 0; k < 3; ++k)
    EXPECT_FLOAT_EQ(perReel->wild_symbol_list[k]->transform().localPosition.x,
                    (static_cast<float>(k) - 1) * wilds->size.x)
        << "over reel " << k + 2;
  perReel->ShowWild({0, 2});
  perReel->ShowWild({2});
  EXPECT_EQ(perReel->ShownCells(), (std::vector<int>{0, 2}));
  EXPECT_TRUE(perReel->wild_symbol_list[0]->gameObject().activeSelf());
  EXPECT_FALSE(perReel->wild_symbol_list[1]->gameObject().activeSelf());
}

// The family's free-game strip table, read by the base table's reader: the normal symbols and
// the wild only, each refusal naming the resource, the reel and the field.
constexpr const char* kFreeStrips = "Json/Slot_Reel_Stript_Info/FreeReelStript_Info_13.json";

std::string FreeTable(const std::string& fifth) {
  const std::string plain = R"({"SI": [0, 1, 20], "COUNT": [400, 400, 200]})";
  return "[" + plain + "," + plain + "," + plain + "," + plain + "," + fifth + "]";
}

class S013FreeStripsTest : public S013Test {
 protected:
  S013FreeStripsTest()
      : S013Test([this] {
          writeResource(kFreeStrips, FreeTable(R"({"SI": [5, 20], "COUNT": [900, 100]})"));
          writeResource("Json/Slot_Reel_Stript_Info/FreeReelStript_Info_bad.json",
                        FreeTable(R"({"SI": [5, 21], "COUNT": [900, 100]})"));
        }) {}
};

TEST_F(S013FreeStripsTest, TheFreeTableIsReadByTheSameReaderWithoutTheScatter) {
  ASSERT_TRUE(WaitReady());
  ASSERT_TRUE(reels->SetFreeReelStripsJson());
  ASSERT_EQ(reels->jsonFreeReelStrips.rows(), 5);
  EXPECT_EQ(reels->jsonFreeReelStrips(0, 399), 0);
  EXPECT_EQ(reels->jsonFreeReelStrips(0, 999), 20);
  EXPECT_EQ(reels->jsonFreeReelStrips(4, 950), 20);
  EXPECT_TRUE(reels->stripFault.empty());
  EXPECT_FALSE(reels->SetFreeReelStripsJson("bad"));
  EXPECT_EQ(reels->jsonFreeReelStrips(4, 950), 20) << "the table read before is kept";
  EXPECT_EQ(log.count(plat::LogLevel::Error, "FreeReelStript_Info_bad"), 1) << log.dump();
  EXPECT_EQ(log.count(plat::LogLevel::Error, "reel 5"), 1);
  EXPECT_EQ(log.count(plat::LogLevel::Error, "symbol 21"), 1);
  EXPECT_FALSE(reels->stripFault.empty());
}

// ---- cash-out and join ----

class S013CashOutTest : public S013Test {
 protected:
  S013* Machine() const { return dynamic_cast<S013*>(machine); }
  std::string Credits() const { return machine->uiNumber->textCredits->text; }
};

TEST_F(S013CashOutTest, CashOutCountsTheCreditsDownThenLeaves) {
  ASSERT_TRUE(WaitReady());
  const uint64_t chips = me->Chip;
  const std::string shown = Credits();
  machine->OnClickCashOutButton();
  seconds(0.5f);
  EXPECT_NE(Credits(), shown);
  seconds(0.55f);
  EXPECT_EQ(Credits(), "0") << "0 after 1 s";
  EXPECT_EQ(me->Chip, chips) << "the chips are kept";
  machine->OnClickCashOutButton();  // a second press does nothing
  seconds(1.35f);
  EXPECT_TRUE(gui->IsInGame()) << "still open at 2.4 s";
  seconds(0.2f);
  EXPECT_TRUE(gui->IsLobby()) << "the lobby at 2.5 s";
  EXPECT_EQ(me->Chip, chips);
}

TEST_F(S013CashOutTest, AJoinBringsTheCreditsBackAndKeepsTheMachine) {
  ASSERT_TRUE(WaitReady());
  const plat::Button* join = Machine()->btn_join.get();
  ASSERT_NE(join, nullptr);
  EXPECT_FALSE(join->interactable) << "JOIN greyed while there is no cash-out to call off";
  const std::string shown = Credits();
  Machine()->OnClickJoinButton();  // without a cash-out: nothing
  EXPECT_TRUE(info->IsReadyPlay);
  machine->OnClickCashOutButton();
  EXPECT_TRUE(join->interactable) << "JOIN live during the cash-out";
  seconds(0.5f);
  Machine()->OnClickJoinButton();
  EXPECT_FALSE(join->interactable) << "greyed once pressed";
  seconds(1.55f);
  EXPECT_FALSE(info->IsReadyPlay);
  seconds(0.1f);
  EXPECT_TRUE(info->IsReadyPlay) << "ready at 2.1 s";
  EXPECT_EQ(Credits(), shown) << "the credits back";
  EXPECT_FALSE(join->interactable);
  seconds(1.0f);
  EXPECT_TRUE(gui->IsInGame()) << "still open at 3 s";
  EXPECT_FALSE(Machine()->check_cash_out);
}

TEST_F(S013CashOutTest, ACashOutWithALevelUpWaitingDoesNothing) {
  ASSERT_TRUE(WaitReady());
  info->IsReadyPlay = false;  // as while a level-up waits for its collect
  machine->OnClickCashOutButton();
  EXPECT_FALSE(Machine()->check_cash_out);
  seconds(3);
  EXPECT_TRUE(gui->IsInGame());
}

// ---- fish bonus ----

class S013FishTest : public S013Test {
 protected:
  S013BonusGame* Bonus() const { return Reels()->fishBonus.get(); }
  S013FishPool* Pool() const { return Bonus()->pool.get(); }
  // The test panel's bonus, up to its first pick.
  bool StartBonus() {
    if (!WaitReady()) return false;
    machine->is_bonus_cheat = true;
    machine->OnClickSpinButton();
    return engine().RunUntil([&] { return Bonus()->is_playing && !Pool()->out.empty(); }, 20.0f);
  }
  S013Fish* Swimming() const {
    for (const auto& ref : Pool()->out)
      if (S013Fish* f = ref.get(); f && !f->is_select) return f;
    return nullptr;
  }
  // Skips the total panel when it waits; true once the machine is idle after the bonus.
  bool Finish() {
    const std::string path = reels->AnswerPath();
    if (!path.empty()) reels->free_ui_win->Skip();
    return Idle() && !gui->IsPopup() && !info->IsRemainBonusGames;
  }
  // Taps a swimming fish each frame until an empty one ends the game, then collects its total.
  bool PickToTheEnd() {
    return engine().RunUntil(
               [&] {
                 if (S013Fish* f = Swimming()) f->OnClickSelect();
                 return !Bonus()->is_playing;
               },
               60.0f) &&
           engine().RunUntil([&] { return Finish(); }, 60.0f);
  }
};

// Fish start beyond either side, within the panel's height, at their speed, and go back to the
// pool once past the far side.
TEST_F(S013FishTest, FishSwimAcrossAndGoBackToThePool) {
  ASSERT_TRUE(StartBonus());
  EXPECT_TRUE(Pool()->Spawning());
  for (const auto& ref : Pool()->out) {
    const S013Fish* f = ref.get();
    ASSERT_NE(f, nullptr);
    const plat::Vec3 p = f->transform().localPosition;
    EXPECT_LE(std::abs(p.x), S013Fish::kEdge + 10);
    EXPECT_GE(p.y, -439.0f);
    EXPECT_LE(p.y, 0.0f);
    EXPECT_GE(f->speed, 100.0f);
    EXPECT_LT(f->speed, 500.0f);
  }
  S013Fish* first = Pool()->out.front().get();
  const size_t freeBefore = Pool()->obj_list.size();
  // 3,000 units at 100 units a second at the slowest.
  ASSERT_TRUE(engine().RunUntil([&] { return !first->gameObject().activeSelf(); }, 31.0f));
  EXPECT_GE(Pool()->obj_list.size() + 1, freeBefore) << "back in the pool";
}

// Each tap takes the next prize at once, so taps 0.1 s apart pay two different places of the list
// and a burst never pays one twice nor reads past the list; the total is credited once and saved;
// after the collect no spawner runs and every fish is back.
TEST_F(S013FishTest, PicksPayTheListInOrderOnceAndTheTotalIsSaved) {
  ASSERT_TRUE(StartBonus());
  const uint64_t before = me->Chip;
  const std::vector<double> prizes = Bonus()->arr_win_dividend;
  ASSERT_EQ(prizes.size(), 15u);
  EXPECT_GT(prizes[0], 0);
  EXPECT_GT(prizes[1], 0);
  S013Fish* a = Swimming();
  ASSERT_NE(a, nullptr);
  a->OnClickSelect();
  seconds(0.1f);
  S013Fish* b = Swimming();
  ASSERT_NE(b, nullptr);
  b->OnClickSelect();
  EXPECT_EQ(a->result_text->text, Util::AddComma(prizes[0]));
  EXPECT_EQ(b->result_text->text, Util::AddComma(prizes[1]));
  // Bursts: every swimming fish tapped in one frame, until the game ends.
  ASSERT_TRUE(engine().RunUntil(
      [&] {
        while (S013Fish* f = Swimming()) f->OnClickSelect();
        return !Bonus()->is_playing;
      },
      60.0f));
  EXPECT_LE(Bonus()->click_count, 13);
  ASSERT_TRUE(engine().RunUntil([&] { return Finish(); }, 60.0f));
  const uint64_t expected = video::BoxTotal(prizes);
  EXPECT_EQ(Bonus()->total, expected);
  EXPECT_EQ(me->Chip, before + expected) << "credited once";
  EXPECT_FALSE(Pool()->Spawning());
  EXPECT_TRUE(Pool()->out.empty());
  for (const auto& ref : Pool()->obj_list) EXPECT_FALSE(ref->activeSelf());
  EXPECT_EQ(machine->gameObject().transform().localPosition.y, 0.0f) << "slid back";
  // Saved: the stored chips match.
  Restart();
  EnterFromLobby(s013::kNumber, {});
  EXPECT_EQ(me->Chip, before + expected);
}

// The screen's total follows the picks as they are added, and a fish tapped at either edge, or in
// the middle, shows its prize wholly inside the screen, above the fish; the label's next fish
// starts from its own place.
TEST_F(S013FishTest, TheTotalFollowsThePicksAndAPrizeStaysOnScreen) {
  ASSERT_TRUE(StartBonus());
  const std::vector<double> prizes = Bonus()->arr_win_dividend;
  EXPECT_EQ(Bonus()->total_text->text, "TOTAL WIN 0");
  const float halfLabel = Swimming()->result_text->transform().sizeDelta.x / 2;
  uint64_t running = 0;
  const float places[] = {940.0f, -950.0f, 0.0f};
  for (size_t k = 0; k < std::size(places); ++k) {
    SCOPED_TRACE(places[k]);
    S013Fish* f = Swimming();
    ASSERT_NE(f, nullptr);
    f->transform().localPosition.x = places[k];
    f->OnClickSelect();
    const plat::Transform& label = f->result_text->transform();
    const float x = places[k] + label.localPosition.x;
    EXPECT_LE(std::abs(x) + halfLabel, S013BonusGame::kHalfScreen) << "the prize on screen";
    EXPECT_LE(std::abs(label.localPosition.x), std::abs(places[k])) << "moved in, never out";
    if (places[k] == 0.0f) {
      EXPECT_EQ(label.localPosition.x, 0.0f) << "above the fish";
    }
    seconds(0.6f);
    running += static_cast<uint64_t>(prizes[k]);
    EXPECT_EQ(Bonus()->total_text->text, "TOTAL WIN " + Util::AddComma(running));
  }
}

// Fish tapped close together show their prizes apart, each wholly on screen and over no other
// picked fish: the next label goes below its fish, or further out, where one picked before stands.
TEST_F(S013FishTest, PrizesOfFishTappedCloseTogetherStandApart) {
  using Places = std::vector<plat::Vec2>;
  const std::vector<Places> cases = {
      {{0, -200}, {0, -200}, {0, -200}},     // one place three times
      {{0, 0}, {40, -10}, {-40, 0}},         // along the top of the panel
      {{0, -440}, {20, -430}, {930, -440}},  // along the bottom, one at the edge
  };
  for (const Places& places : cases) {
    ASSERT_TRUE(StartBonus());
    std::vector<plat::Vec2> centres;
    plat::Vec2 size{};
    plat::Vec2 fishSize{};
    for (const plat::Vec2& at : places) {
      S013Fish* f = Swimming();
      ASSERT_NE(f, nullptr);
      fishSize = f->transform().sizeDelta;
      f->transform().localPosition = {at.x, at.y, 0};
      f->OnClickSelect();
      const plat::Transform& label = f->result_text->transform();
      size = label.sizeDelta;
      centres.push_back({at.x + label.localPosition.x, at.y + label.localPosition.y});
    }
    for (size_t i = 0; i < centres.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "case from " << places[0].x << "," << places[0].y << " label " << i);
      EXPECT_LE(std::abs(centres[i].x) + size.x / 2, S013BonusGame::kHalfScreen);
      EXPECT_LE(std::abs(centres[i].y) + size.y / 2, S013BonusGame::kHalfHeight);
      for (size_t j = 0; j < i; ++j) {
        EXPECT_TRUE(std::abs(centres[i].x - centres[j].x) >= size.x || std::abs(centres[i].y - centres[j].y) >= size.y)
            << "over the label of fish " << j;
        EXPECT_TRUE(std::abs(centres[i].x - places[j].x) >= (size.x + fishSize.x) / 2 ||
                    std::abs(centres[i].y - places[j].y) >= (size.y + fishSize.y) / 2)
            << "over fish " << j << ", picked before";
      }
    }
    ASSERT_TRUE(PickToTheEnd());
  }
}

// A second bonus in the same visit plays as the first, with one spawner.
TEST_F(S013FishTest, ASecondBonusPlaysAsTheFirst) {
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(StartBonus());
    ASSERT_TRUE(PickToTheEnd());
    EXPECT_FALSE(Pool()->Spawning());
  }
}

// Over many seeds the first two picks pay, a bonus pays 1 to 18 total bets, and it ends by the
// 13th pick.
TEST(S013FishPrizes, FirstTwoPayAndTheTotalIsInItsRange) {
  for (uint32_t seed = 1; seed <= 5000; ++seed) {
    plat::Mt19937Source random(seed);
    const std::vector<double> prizes = s013::FishPrizes(random, 100);
    ASSERT_EQ(prizes.size(), 15u);
    EXPECT_GT(prizes[0], 0) << seed;
    EXPECT_GT(prizes[1], 0) << seed;
    const auto empty = std::find(prizes.begin(), prizes.end(), 0.0);
    EXPECT_LE(empty - prizes.begin(), 12) << seed;
    const uint64_t total = video::BoxTotal(prizes);
    EXPECT_GE(total, 100u);
    EXPECT_LE(total, 1800u);
  }
}

}  // namespace
