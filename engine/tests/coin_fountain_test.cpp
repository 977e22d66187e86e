// The coin fountain: launch timing, flight along the curve, picture frames, the count clamp,
// flights side by side and the four-fountain capacity.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CoinDirectionTemplates.h"
#include "engine/ui/UICoinDirection.h"
#include "plat/builder.h"
#include "plat/core.h"
#include "plat/random.h"
#include "plat/template.h"
#include "scene_fixture.h"

namespace {

// Calls the static Process once per engine frame, so that step() is what moves the coins in these
// tests.
class CoinTicker : public plat::Component {
 protected:
  void Update() override { UICoinDirection::Process(); }
};

// Control points of a cubic curve that is symmetric about x = 200. Halfway along, y is 0.375 * 300
// + 0.375 * 300 = 225, the value the curve test expects.
constexpr plat::Vec3 kStart{0, 0, 0};
constexpr plat::Vec3 kMid1{100, 300, 0};
constexpr plat::Vec3 kMid2{300, 300, 0};
constexpr plat::Vec3 kEnd{400, 0, 0};

class CoinFountainTest : public plat::testing::SceneFixture {
 protected:
  // The order matters: the restart registers the coin templates, then the panel with its holders
  // and markers is built, and only then can Init find them. Its answer is kept in `ready` for the
  // tests to assert, because a gtest ASSERT cannot be used in a constructor.
  CoinFountainTest() {
    plat::EngineConfig cfg = DefaultConfig();
    cfg.registerGame = &RegisterCoinDirection;
    restart(std::move(cfg));
    plat::Random::SetSource(&script);
    {
      plat::Builder b;
      panel = b.root("Panel_Direction");
      BuildCoinDirectionHolders(b, panel);
      plat::GameObject* set = b.child(panel, "coin_move");
      BuildCoinPathMarkers(b, set, kStart, kMid1, kMid2, kEnd);
      markers = &set->transform();
    }
    ready = UICoinDirection::Init();
    add<CoinTicker>("ticker");
  }
  // The source is a member of this fixture, so it is detached before it is destroyed.
  ~CoinFountainTest() override { plat::Random::SetSource(nullptr); }

  static CoinDirectionInfo& F(int i) { return UICoinDirection::objs[static_cast<size_t>(i)]; }
  static CoinInfo& C(int i, int j) { return F(i).coins[static_cast<size_t>(j)]; }
  // Runs frames until no fountain runs (at most `maxFrames`); the frames it took.
  int RunUntilIdle(int maxFrames = 400) {
    // Idle is tested before stepping, so fountains that are already idle give 0. The answer is -1
    // when one still runs after maxFrames, which is why callers check for at least 0.
    for (int n = 0; n < maxFrames; ++n) {
      bool any = false;
      for (const auto& f : UICoinDirection::objs) any = any || f.is_process;
      if (!any) return n;
      step();
    }
    return -1;
  }
  static int InFlight(int i) {
    int n = 0;
    for (const CoinInfo& c : F(i).coins) n += c.is_process ? 1 : 0;
    return n;
  }

  // Values pushed by a test are drawn first; the seeded fallback supplies the rest, so runs repeat
  // exactly.
  plat::ScriptedSource script{plat::ScriptedSource::Fallback::Seeded, 3};
  plat::GameObject* panel = nullptr;
  plat::Transform* markers = nullptr;
  bool ready = false;
};

TEST_F(CoinFountainTest, PoolIsBuiltOnceFromThePanel) {
  ASSERT_TRUE(ready);
  step();  // the templates go at the end of the frame
  EXPECT_EQ(UICoinDirection::tf_hide->Find("coin"), nullptr);
  EXPECT_EQ(UICoinDirection::tf_hide->Find("effect"), nullptr);
  // 4 effects and 80 coins, all idle; every picture frame is the one coin picture.
  EXPECT_EQ(UICoinDirection::tf_hide->childCount(), 4 + 80);
  EXPECT_EQ(UICoinDirection::tf_show->childCount(), 0);
  // Names are built from fountain and coin index, both from 0, so this is the last coin of the
  // last fountain.
  EXPECT_NE(UICoinDirection::tf_hide->Find("3_19"), nullptr);
  const plat::Sprite* first = UICoinDirection::spr_coins[0];
  ASSERT_NE(first, nullptr);
  for (const plat::Sprite* s : UICoinDirection::spr_coins) EXPECT_EQ(s, first);
  // Built once: a second call changes nothing.
  EXPECT_TRUE(UICoinDirection::Init());
  step();
  EXPECT_EQ(UICoinDirection::tf_hide->childCount(), 4 + 80);
  EXPECT_TRUE(log.contains("already built"));
}

TEST_F(CoinFountainTest, ThreeCoinsLaunchApartFlyOneSecondAndLand) {
  ASSERT_TRUE(ready);
  step();
  // Gaps 0.03 (at the start), then per launch the next gap and the first picture frame.
  // 8.0 is the top of Rand(8)'s draw: it is drawn again.
  script.PushFloat(0.03f);
  // The gaps add up from the start: 0.03, 0.05 and 0.10 s, first met at 2/64, 4/64 and 7/64 s. If
  // the time left over at a launch were dropped, the third coin would go in frame 8 instead of 7.
  script.PushFloat(0.02f), script.PushFloat(2.5f);
  script.PushFloat(0.05f), script.PushFloat(8.0f), script.PushFloat(7.9f);
  script.PushFloat(0.04f), script.PushFloat(0.0f);
  ASSERT_EQ(UICoinDirection::Insert(markers, 3), 0);
  EXPECT_FALSE(F(0).obj_effect->activeSelf());
  EXPECT_EQ(F(0).tf_eff_start->localPosition, kStart);
  EXPECT_EQ(F(0).tf_eff_end->localPosition, kEnd);

  // Frames are 1/64 s: launches fall in frames 2 (0.031 >= 0.03), 4 and 7.
  std::vector<int> launchFrame(3, -1);
  std::vector<int> landFrame(3, -1);
  for (int frame = 1; frame <= 80; ++frame) {
    step();
    for (int j = 0; j < 3; ++j) {
      // The -1 marks a launch not seen yet, so the position is compared once, in the launch frame
      // itself, where the coin must still stand at the start.
      if (C(0, j).is_process && launchFrame[static_cast<size_t>(j)] < 0) {
        launchFrame[static_cast<size_t>(j)] = frame;
        EXPECT_EQ(C(0, j).tf->localPosition, kStart) << "coin " << j;
        EXPECT_EQ(C(0, j).tf->parent(), UICoinDirection::tf_show.get());
      }
      // A coin that has not launched is idle too; asking for a launch frame first keeps it from
      // being taken as landed.
      if (!C(0, j).is_process && launchFrame[static_cast<size_t>(j)] > 0 && landFrame[static_cast<size_t>(j)] < 0)
        landFrame[static_cast<size_t>(j)] = frame;
    }
    // By frame 70 two coins have landed and the third is due in frame 71, so the fountain must
    // still be busy.
    if (frame == 70) {
      EXPECT_TRUE(F(0).is_process);
    }
  }
  EXPECT_EQ(launchFrame, (std::vector<int>{2, 4, 7}));
  EXPECT_EQ(landFrame, (std::vector<int>{66, 68, 71}));  // 64 frames = 1 s after each launch
  EXPECT_FALSE(F(0).is_process);
  EXPECT_EQ(C(0, 3).is_process, false);  // only three flew
  for (int j = 0; j < 3; ++j) EXPECT_EQ(C(0, j).tf->parent(), UICoinDirection::tf_hide.get());
  EXPECT_EQ(UICoinDirection::tf_show->childCount(), 0);
  // All eight pushed values were drawn, among them the 8.0 that had to be drawn again.
  EXPECT_EQ(script.remaining(), 0u);
}

TEST_F(CoinFountainTest, CoinFollowsTheCurveAndTurnsItsFrames) {
  ASSERT_TRUE(ready);
  step();
  script.PushFloat(0.02f);                          // first gap: launch in frame 2
  script.PushFloat(0.05f), script.PushFloat(7.2f);  // first frame 7
  ASSERT_EQ(UICoinDirection::Insert(markers, 1), 0);
  step(2);
  ASSERT_TRUE(C(0, 0).is_process);
  EXPECT_EQ(C(0, 0).pnt, 7);
  struct Case {
    int frames;  // frames after the launch
    int pnt;     // 0.05 s per frame change, 8 wraps to 0
  };
  // Frames run from 0 to 8, nine in all. After 3/64 = 0.047 s there is no change yet; 4/64 s
  // passes one change (7 to 8) and 7/64 = 0.109 s two (8 to 0). After 30/64 = 0.469 s there were
  // nine changes, a full turn back to 7.
  const Case cases[] = {{3, 7}, {4, 8}, {7, 0}, {30, 7}};
  int done = 0;
  for (const Case& k : cases) {
    // The cases count from the launch, so only the difference to the previous case is stepped.
    step(k.frames - done);
    done = k.frames;
    // A flight lasts 1 s, so the curve parameter is simply the frames flown divided by 64.
    const float t = static_cast<float>(k.frames) / 64.0f;
    const float u = 1 - t;
    const plat::Vec3 want =
        kStart * (u * u * u) + kMid1 * (3 * u * u * t) + kMid2 * (3 * u * t * t) + kEnd * (t * t * t);
    const plat::Vec3 got = C(0, 0).tf->localPosition;
    EXPECT_NEAR(got.x, want.x, 1e-3f) << k.frames;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << k.frames;
    EXPECT_EQ(C(0, 0).pnt, k.pnt) << k.frames;
  }
  step(2);  // halfway through a symmetric path
  EXPECT_NEAR(C(0, 0).tf->localPosition.x, 200.0f, 1e-3f);
  EXPECT_NEAR(C(0, 0).tf->localPosition.y, 225.0f, 1e-3f);
  // This is frame 63 of 64: the coin still flies and is about 5 units short of the end in x. The
  // next step completes the second, and the fountain goes idle in the same frame as its last coin.
  step(31);
  EXPECT_TRUE(C(0, 0).is_process);
  EXPECT_NEAR(C(0, 0).tf->localPosition.x, kEnd.x, 20.0f);
  step();
  EXPECT_FALSE(C(0, 0).is_process);
  EXPECT_FALSE(F(0).is_process);
}

TEST_F(CoinFountainTest, CountIsClampedToTheFountainsCapacity) {
  ASSERT_TRUE(ready);
  step();
  struct Case {
    int count;
    int flies;
    bool warned;
  };
  // Covers both limits and values beyond them: 0 and -3 are raised to 1, 21 and 1000 lowered to
  // 20, with one warning per clamped request.
  const Case cases[] = {{1, 1, false}, {20, 20, false}, {0, 1, true}, {-3, 1, true}, {21, 20, true}, {1000, 20, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.count);
    plat::LogCapture cap;
    // The answer is 0 in each case because the previous flight has ended and its fountain is free
    // again.
    ASSERT_EQ(UICoinDirection::Insert(markers, k.count), 0);
    EXPECT_EQ(cap.count(plat::LogLevel::Warning, "outside 1..20"), k.warned ? 1 : 0);
    int launched = 0;
    for (int n = 0; n < 400 && F(0).is_process; ++n) {
      step();
      // The highest launch count seen during the flight is kept, so the check does not depend on
      // what pnt holds after the end.
      launched = std::max(launched, F(0).pnt);
    }
    EXPECT_FALSE(F(0).is_process);
    EXPECT_EQ(launched, k.flies);
    EXPECT_EQ(UICoinDirection::tf_show->childCount(), 0);
    EXPECT_EQ(cap.errors(), 0);
  }
}

TEST_F(CoinFountainTest, TwoFlightsKeepTheirOwnCounts) {
  ASSERT_TRUE(ready);
  step();
  ASSERT_EQ(UICoinDirection::Insert(markers, 12), 0);
  step(6);
  // A small flight beside the first one: it must not cut the first one short.
  ASSERT_EQ(UICoinDirection::Insert(markers, 2), 1);
  int most0 = 0, most1 = 0;
  for (int n = 0; n < 200 && (F(0).is_process || F(1).is_process); ++n) {
    step();
    most0 = std::max(most0, F(0).pnt);
    most1 = std::max(most1, F(1).pnt);
    // Both fountains hang their flying coins under the same parent, so its child count must match
    // the two together in every frame.
    EXPECT_EQ(UICoinDirection::tf_show->childCount(), InFlight(0) + InFlight(1));
  }
  EXPECT_EQ(most0, 12);
  EXPECT_EQ(most1, 2);
  EXPECT_FALSE(F(0).is_process);
  EXPECT_FALSE(F(1).is_process);
  EXPECT_EQ(UICoinDirection::tf_show->childCount(), 0);
  // Nothing left frozen mid-air.
  for (int i = 0; i < 2; ++i)
    for (const CoinInfo& c : F(i).coins) EXPECT_EQ(c.tf->parent(), UICoinDirection::tf_hide.get());
}

TEST_F(CoinFountainTest, FifthFlightIsDroppedUntilAFountainIsFree) {
  ASSERT_TRUE(ready);
  step();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(UICoinDirection::Insert(markers, 3), i);
  EXPECT_EQ(UICoinDirection::Insert(markers, 5), -1);
  // The refused request asked for 5 coins; the running flights must keep their own 3.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(F(i).show_coin_count, 3);
  EXPECT_GE(RunUntilIdle(), 0);
  EXPECT_EQ(UICoinDirection::Insert(markers, 5), 0);
}

TEST_F(CoinFountainTest, BadMarkersAndMissingSceneAreReported) {
  ASSERT_TRUE(ready);
  plat::GameObject* partial = nullptr;
  {
    // Three of the four markers are present, so the report has to name exactly the one left out.
    plat::Builder b;
    partial = b.root("partial_set");
    b.child(partial, "pos_start");
    b.child(partial, "pos_end");
    b.child(partial, "pos_mid_1");
  }
  plat::LogCapture cap;
  EXPECT_EQ(UICoinDirection::Insert(&partial->transform(), 3), -1);
  EXPECT_TRUE(cap.contains("'partial_set' has no marker 'pos_mid_2'"));
  EXPECT_EQ(UICoinDirection::Insert(nullptr, 3), -1);
  // A refused request must not leave a fountain marked busy.
  EXPECT_FALSE(F(0).is_process);

  // A scene without the panel: no pool, every request dropped without a crash.
  plat::Destroy(panel);
  step();
  // The pool is static and outlives the panel, so it is emptied by hand before Init is asked to
  // build again.
  UICoinDirection::objs = {};
  plat::LogCapture cap2;
  EXPECT_TRUE(UICoinDirection::Init() == false);
  EXPECT_TRUE(cap2.contains("no active 'Panel_Direction'"));
  EXPECT_EQ(UICoinDirection::Insert(markers, 3), -1);
  // With no pool there is nothing to move, and the call must simply return.
  UICoinDirection::Process();
}

TEST_F(CoinFountainTest, TwoPointFlightBendsSideways) {
  ASSERT_TRUE(ready);
  step();
  // The middle points lie at one and two thirds of the way, x = 100 and 200. The first factor
  // moves one by 0.5 * 150 = 75, the second moves the other by -0.5 * 150 = -75.
  script.PushFloat(0.5f), script.PushFloat(-0.5f);  // sideways factors
  ASSERT_EQ(UICoinDirection::Insert(plat::Vec3{0, 0, 0}, plat::Vec3{300, 0, 0}), 0);
  // d = (start - end) / 2 = (-150, 0): sideways (0, 150).
  EXPECT_EQ(F(0).pos_mid_1, (plat::Vec3{100, 75, 0}));
  EXPECT_EQ(F(0).pos_mid_2, (plat::Vec3{200, -75, 0}));
  EXPECT_GE(RunUntilIdle(), 0);
}

}  // namespace
