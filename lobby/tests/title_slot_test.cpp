// The title screen's decorative reel machine: set-up, the staggered spin, the landing on one
// symbol, the rolling sound, the logo, the extras and the title music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/DataManager.h"
#include "core/MyInfo.h"
#include "core/SoundManager.h"
#include "core/tests/core_fixture.h"
#include "engine/reels/Reel.h"
#include "engine/reels/ReelSetInfo.h"
#include "engine/reels/Symbol.h"
#include "lobby/title/TitleReel.h"
#include "lobby/title/TitleReelMachine.h"
#include "lobby/title/TitleSlot.h"
#include "lobby/title/TitleSlotTemplate.h"
#include "plat/audio.h"
#include "plat/random.h"
#include "plat/resources.h"
#include "plat/template.h"

namespace {

constexpr float kFrame = 1.0f / 64.0f;
constexpr const char* kTwoReels = "Prefab/Title_Slot_Two";
constexpr const char* kOneReel = "Prefab/Title_Slot_One";
constexpr const char* kBroken = "Prefab/Title_Slot_Broken";

// Three reels configured over a template that holds two.
plat::GameObject* BuildBroken(plat::Builder& b) {
  plat::GameObject* root = BuildTitleSlot(b, 2);
  root->GetComponent<TitleSlot>()->reelMachine->reelCols = 3;
  return root;
}

void RegisterTitleTemplates(plat::Registries& r) {
  RegisterTitleSlot(r);
  r.templates.add(
      kTwoReels, +[](plat::Builder& b) { return BuildTitleSlot(b, 2); });
  r.templates.add(
      kOneReel, +[](plat::Builder& b) { return BuildTitleSlot(b, 1); });
  r.templates.add(kBroken, &BuildBroken);
}

class TitleSlotTest : public core_test::CoreFixture {
 protected:
  TitleSlotTest() {
    writeResource("Sounds/local/clips.json", "[]");
    writeResource("Sounds/000/clips.json", R"([{"name":"se_title_rolling","length":2,"kind":"loop"},)"
                                           R"({"name":"se_reelstop","length":0.2,"kind":"blip"},)"
                                           R"({"name":"bgm_title","length":12,"kind":"loop"}])");
    Launch();
  }

  // (Re)starts the game over a scripted random source; unscripted draws come from a seeded one.
  void Launch() {
    plat::EngineConfig cfg = config();
    auto source = std::make_unique<plat::ScriptedSource>(plat::ScriptedSource::Fallback::Seeded, 11);
    random = source.get();
    cfg.random = std::move(source);
    cfg.registerGame = &RegisterTitleTemplates;
    restart(std::move(cfg));
    sound = SoundManager::Instance();
    sound->IsEffectOn = true;
    DataManager::Instance()->myInfo->SlotIndex = 0;  // no machine has been entered at the title
  }

  // The draws of the set-up, in order: per reel the strip (reel 0 takes the 30 % branch and its
  // extra draw), then per reel the resting offset, then the landing symbol.
  void ScriptSetUp(int reelCols, int symbol) {
    for (int i = 0; i < reelCols; ++i) {
      if (i == 0) {
        random->PushInts({10, 7});
      } else {
        random->PushInt(99);
      }
      for (int j = 0; j < kStrip; ++j) random->PushInt((i + j) % 3);
    }
    for (int i = 0; i < reelCols; ++i) random->PushInt(300 + 50 * i);
    random->PushInt(symbol);
  }

  // The machine from its template, after its first frame (which sets it up).
  void Build(const char* path) {
    const plat::Template* t = plat::Resources::Load<plat::Template>(path);
    ASSERT_NE(t, nullptr) << path;
    root = plat::Instantiate(*t);
    slot = root->GetComponent<TitleSlot>();
    machine = slot->reelMachine.get();
    step(1);
  }

  bool RollingPlays() const {
    for (const auto& c : sound->Channels())
      if (c && c->isPlaying() && c->clip && c->clip->name == TitleReelMachine::kRollingSound) return true;
    return false;
  }
  int RollingChannels() const {
    int n = 0;
    for (const auto& c : sound->Channels())
      n += (c && c->isPlaying() && c->clip && c->clip->name == TitleReelMachine::kRollingSound) ? 1 : 0;
    return n;
  }
  Reel* ReelAt(int i) const { return machine->GetReel(i); }
  // The reel has landed its rows and the slot above (its bounce has begun).
  bool Landed(int i) const { return ReelAt(i)->stopSymbolCount == machine->reelRows + 1; }
  bool AnySpinning() const { return !machine->IsStoppedAllReels(); }
  bool LogoShown() const { return machine->gamelogo_obj->activeSelf(); }

  static constexpr int kStrip = 20;
  plat::ScriptedSource* random = nullptr;
  SoundManager* sound = nullptr;
  plat::GameObject* root = nullptr;
  TitleSlot* slot = nullptr;
  TitleReelMachine* machine = nullptr;
};

TEST_F(TitleSlotTest, SetUpFillsTheStripsAndRestsTheReelsShiftedDown) {
  ScriptSetUp(5, 1);
  Build(kTitleSlotPath);
  EXPECT_EQ(random->remaining(), 0u);
  EXPECT_EQ(log.errors(), 0);
  ASSERT_EQ(machine->reels.size(), 5u);
  EXPECT_EQ(machine->SymbolIndex, 1);
  EXPECT_TRUE(machine->EqualsState(TitleReelMachine::State::None));
  EXPECT_TRUE(root->activeInHierarchy());
  EXPECT_TRUE(machine->gameObject().activeSelf());
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Reel* reel = ReelAt(i);
    EXPECT_EQ(reel->gameObject().name, "Reel" + std::to_string(i + 1));
    EXPECT_EQ(reel->stopIndex, i);
    ASSERT_EQ(reel->GetSymbolCount(), 5);
    for (int j = 0; j < kStrip; ++j) EXPECT_EQ(machine->reelStrips(i, j), (i + j) % 3);
    // Moved down by the offset; a cell past the strip's end comes round at its beginning with
    // the strip's next symbol (cells 0 to 4 took strip symbols 0 to 4).
    const ReelSetInfo& set = *machine->GetReelSetInfo();
    int next = 5;
    std::vector<float> rows;
    for (int j = 0; j < 5; ++j) {
      const Symbol* cell = reel->GetSymbol(j);
      float y = machine->GetSymbolPosition(i, j).y - static_cast<float>(300 + 50 * i);
      int symbol = (i + j) % 3;
      if (y <= set.EndPos) {
        y = set.BeginPos + (y - set.EndPos);
        symbol = (i + next++) % 3;
      }
      EXPECT_FLOAT_EQ(cell->transform().localPosition.y, y) << j;
      EXPECT_EQ(cell->Index, symbol) << j;
      EXPECT_EQ(cell->ShownPicture(), cell->arrGoSymbols[static_cast<size_t>(cell->Index)].get());
      EXPECT_EQ(cell->transform().localPosition.x, machine->GetSymbolPosition(i, j).x);
      rows.push_back(y);
    }
    EXPECT_EQ(reel->stopIndexCount, next % kStrip);
    // The window (three rows of 180 around the machine's centre) is covered without a gap.
    std::sort(rows.begin(), rows.end());
    const float half = machine->symbolSize.y * 0.5f;
    float coveredTo = -270;
    for (float y : rows)
      if (y - half <= coveredTo + 0.01f) coveredTo = std::max(coveredTo, y + half);
    EXPECT_GE(coveredTo, 270.0f) << "a part of the window stands empty";
  }
  EXPECT_FALSE(LogoShown());
  EXPECT_FALSE(machine->etc->activeSelf());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(machine->ReelLineEffect(i)->activeSelf());
}

TEST_F(TitleSlotTest, EveryVisibleCellShowsTheDrawnSymbolAfterTheStop) {
  for (int symbol : {0, 1, 2}) {
    SCOPED_TRACE(symbol);
    Launch();
    ScriptSetUp(5, symbol);
    Build(kTitleSlotPath);
    slot->OnClickSpinButton();
    for (int f = 0; f < 64 * 10 && (AnySpinning() || !LogoShown()); ++f) step(1);
    ASSERT_FALSE(AnySpinning());
    ASSERT_TRUE(LogoShown());

    int others = 0;  // strip symbols that are not the landing one: the landing is not a strip accident
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < kStrip; ++j) others += machine->reelStrips(i, j) != symbol ? 1 : 0;
    EXPECT_GT(others, 0);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      const Reel* reel = ReelAt(i);
      EXPECT_EQ(reel->transform().localPosition.y, 0.0f) << "the bounce comes back";
      for (int r = 0; r < 3; ++r) {
        const Symbol* cell = machine->VisibleCell(i, r);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->Index, symbol);
        EXPECT_EQ(cell->ShownPicture(), cell->arrGoSymbols[static_cast<size_t>(symbol)].get());
        EXPECT_TRUE(cell->ShownPicture()->activeSelf());
        // Row r (0 on top) rests on slot 3 - r.
        EXPECT_EQ(cell->transform().localPosition.y, machine->GetSymbolPosition(i, 3 - r).y);
      }
      // Whatever the row table says, the cells standing in the window show the symbol.
      int inWindow = 0;
      for (int k = 0; k < reel->GetSymbolCount(); ++k) {
        const Symbol* cell = reel->GetSymbol(k);
        const float y = cell->transform().localPosition.y;
        for (int s = 1; s <= 3; ++s)
          if (y == machine->GetSymbolPosition(i, s).y) {
            ++inWindow;
            EXPECT_EQ(cell->Index, symbol) << "slot " << s;
          }
      }
      EXPECT_EQ(inWindow, 3);
    }
    EXPECT_EQ(log.errors(), 0);
  }
}

struct Layout {
  const char* path;
  int reels;
  int rollingStopReel;
};
void PrintTo(const Layout& l, std::ostream* os) { *os << l.path; }

class TitleSlotTimelineTest : public TitleSlotTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(TitleSlotTimelineTest, ReelsStartApartRollingStopsOnItsReelAndTheLogoFollowsTheLastBounce) {
  const Layout layout = GetParam();
  ScriptSetUp(layout.reels, 2);
  Build(layout.path);
  ASSERT_EQ(static_cast<int>(machine->reels.size()), layout.reels);
  EXPECT_EQ(machine->RollingSoundStopReel(), layout.rollingStopReel);

  slot->OnClickSpinButton();
  // Reel 0 starts within the press, with the rolling sound.
  EXPECT_TRUE(machine->ReelLineEffect(0)->activeSelf());
  EXPECT_TRUE(RollingPlays());
  EXPECT_EQ(RollingChannels(), 1);

  std::vector<int> started(static_cast<size_t>(layout.reels), -1);
  std::vector<int> landed(static_cast<size_t>(layout.reels), -1);
  started[0] = 0;
  int rollingStopped = -1, logo = -1, allStopped = -1, extras = -1, music = -1;
  for (int f = 1; f <= 64 * 12 && extras < 0; ++f) {
    step(1);
    for (int i = 0; i < layout.reels; ++i) {
      const size_t k = static_cast<size_t>(i);
      if (started[k] < 0 && machine->ReelLineEffect(i)->activeSelf()) started[k] = f;
      if (landed[k] < 0 && Landed(i)) landed[k] = f;
    }
    if (rollingStopped < 0 && !RollingPlays()) rollingStopped = f;
    if (allStopped < 0 && !AnySpinning()) allStopped = f;
    if (logo < 0 && LogoShown()) {
      logo = f;
      EXPECT_FALSE(AnySpinning()) << "the logo waits for the last bounce";
    }
    if (extras < 0 && machine->etc->activeSelf()) extras = f;
    if (music < 0 && sound->IsPlayingBGM(TitleReelMachine::kTitleMusic)) music = f;
  }

  for (int i = 1; i < layout.reels; ++i) {
    SCOPED_TRACE(i);
    ASSERT_GE(started[static_cast<size_t>(i)], 0);
    EXPECT_NEAR(static_cast<float>(started[static_cast<size_t>(i)] - started[static_cast<size_t>(i - 1)]) * kFrame,
                0.7f, kFrame + 1e-4f);
    EXPECT_GT(landed[static_cast<size_t>(i)], landed[static_cast<size_t>(i - 1)]) << "reels land in order";
  }
  // The rolling sound goes quiet in the very frame its reel lands, not before, and not later.
  ASSERT_GE(rollingStopped, 0);
  EXPECT_EQ(rollingStopped, landed[static_cast<size_t>(layout.rollingStopReel)]);
  if (layout.rollingStopReel + 1 < layout.reels) {
    EXPECT_GT(landed[static_cast<size_t>(layout.rollingStopReel + 1)], rollingStopped);
  }

  ASSERT_GE(allStopped, 0);
  EXPECT_GT(allStopped, landed.back()) << "the last reel bounces before it ends";
  EXPECT_GE(logo, allStopped);
  EXPECT_LE(logo, allStopped + 1);
  ASSERT_GE(extras, 0);
  EXPECT_NEAR(static_cast<float>(extras - logo) * kFrame, 3.0f, kFrame + 1e-4f);
  EXPECT_EQ(music, extras);
  EXPECT_EQ(sound->BgmSource()->clip->name, TitleReelMachine::kTitleMusic);
  EXPECT_TRUE(sound->BgmSource()->loop);
  for (int i = 0; i < layout.reels; ++i) EXPECT_FALSE(machine->ReelLineEffect(i)->activeSelf());
  EXPECT_TRUE(machine->EqualsState(TitleReelMachine::State::None));
  EXPECT_EQ(log.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Templates, TitleSlotTimelineTest,
                         ::testing::Values(Layout{kTitleSlotPath, 5, 2}, Layout{kTwoReels, 2, 1},
                                           Layout{kOneReel, 1, 0}));

TEST_F(TitleSlotTest, AOneReelMachineStopsAfterItsOwnSpinTime) {
  ScriptSetUp(1, 0);
  Build(kOneReel);
  slot->OnClickSpinButton();
  int released = -1;  // the frame the reel gives up spinning and starts to slow down
  for (int f = 1; f <= 64 * 5 && AnySpinning(); ++f) {
    step(1);
    if (released < 0 && !ReelAt(0)->looping && ReelAt(0)->isStopReady) released = f;
  }
  ASSERT_GE(released, 0);
  EXPECT_NEAR(static_cast<float>(released) * kFrame, machine->spinDuration, kFrame + 1e-4f);
  EXPECT_FALSE(AnySpinning());
  step(1);
  EXPECT_TRUE(LogoShown());
  EXPECT_EQ(machine->VisibleCell(0, 0)->Index, 0);
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(TitleSlotTest, APressWhileTheReelsTurnChangesNothing) {
  ScriptSetUp(5, 0);
  Build(kTitleSlotPath);
  slot->OnClickSpinButton();
  step(20);
  const float reel0Speed = ReelAt(0)->speed;
  slot->OnClickSpinButton();
  EXPECT_EQ(ReelAt(0)->speed, reel0Speed) << "the turning reel was not reset";
  EXPECT_EQ(RollingChannels(), 1);
  step(26);  // 46 frames after the first press: reel 1 started at 0.7 s from it
  EXPECT_TRUE(machine->ReelLineEffect(1)->activeSelf());
}

TEST_F(TitleSlotTest, ASpinAskedBeforeTheFirstFrameSetsTheMachineUpOnce) {
  ScriptSetUp(5, 2);
  const plat::Template* t = plat::Resources::Load<plat::Template>(kTitleSlotPath);
  root = plat::Instantiate(*t);
  slot = root->GetComponent<TitleSlot>();
  machine = slot->reelMachine.get();
  slot->OnClickSpinButton();
  EXPECT_EQ(machine->SymbolIndex, 2);
  EXPECT_TRUE(AnySpinning());
  const size_t drawsAfterSpin = random->tape().size();
  step(1);  // the start hook must not build the reels again under the turning machine
  EXPECT_EQ(machine->SymbolIndex, 2);
  EXPECT_TRUE(ReelAt(0)->isSpinning);
  EXPECT_EQ(random->tape().size(), drawsAfterSpin);
  EXPECT_EQ(log.errors(), 0);
}

TEST_F(TitleSlotTest, HidingTheMachineWhileItTurnsSilencesTheRollingSound) {
  ScriptSetUp(5, 0);
  Build(kTitleSlotPath);
  slot->OnClickSpinButton();
  step(10);
  ASSERT_TRUE(RollingPlays());
  root->SetActive(false);
  EXPECT_FALSE(RollingPlays());
}

TEST_F(TitleSlotTest, ATemplateWithTooFewReelsIsReportedAndDoesNotSpin) {
  Build(kBroken);
  EXPECT_TRUE(log.contains("TitleReelMachine.CreateReelAndSymbol():: 'ReelMachine' child 2 is not a reel"));
  EXPECT_TRUE(machine->reels.empty());
  slot->OnClickSpinButton();
  step(64);
  EXPECT_FALSE(RollingPlays());
  EXPECT_FALSE(LogoShown());
  EXPECT_TRUE(log.contains("TitleReelMachine.Spin():: 'ReelMachine' has no reels to spin"));
}

}  // namespace
