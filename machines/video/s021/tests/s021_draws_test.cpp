// S021's result draws over many seeds: where scatters and wilds may fall, the sticky wilds of the
// free games, the window the reels stop on, and the box shuffle.
#include <gtest/gtest.h>

#include "BoxBonus.h"

#include <algorithm>
#include <vector>

#include "VideoDraws.h"
#include "S021.h"
#include "plat/random.h"

namespace {

// The seeds are fixed, so a run repeats exactly: a failure comes from a changed draw, not from
// chance.
constexpr int kSeeds = 2000;

TEST(S021Draws, BaseWindowHoldsAtMostOneScatterOnReelsOneThreeFiveAndNoWild) {
  const video::DrawSettings d = s021::Draw();
  int scatters = 0;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    plat::Mt19937Source random(seed);
    IntGrid window;
    video::DrawBaseWindow(random, d, window);
    ASSERT_EQ(window.rows(), 3);
    ASSERT_EQ(window.cols(), 5);
    for (int reel = 0; reel < 5; ++reel) {
      int onReel = 0;
      for (int row = 0; row < 3; ++row) {
        const int s = window(row, reel);
        ASSERT_NE(s, d.wild) << "seed " << seed;
        if (s == d.scatter) {
          ++onReel;
        } else {
          ASSERT_GE(s, 0);
          ASSERT_LT(s, d.normalCount);
        }
      }
      // Reels count from 0 here, so the even ones are reels 1, 3 and 5. With at most one scatter
      // on each, the sum below counts reels that hold one, and dividing it by 3 * 2000 = 6000
      // gives a share per reel.
      ASSERT_LE(onReel, reel % 2 == 0 ? 1 : 0) << "seed " << seed << " reel " << reel;
      scatters += onReel;
    }
  }
  // 1 - 0.9^3 per scatter reel.
  EXPECT_NEAR(scatters / (3.0 * kSeeds), 0.271, 0.02);
}

// Ten spins run on one window per seed, so wilds pile up as they do in a real round of free games.
TEST(S021Draws, FreeSpinsKeepEveryWildAndDrawNoWildOnTheFirstReel) {
  const video::DrawSettings d = s021::Draw();
  for (uint32_t seed = 1; seed <= kSeeds / 4; ++seed) {
    plat::Mt19937Source random(seed);
    IntGrid window;
    video::DrawBaseWindow(random, d, window);
    std::vector<int> newWilds;
    for (int spin = 0; spin < 10; ++spin) {
      // DrawFreeWindow overwrites the window in place, so the copy is needed to tell kept wilds
      // from new ones.
      const IntGrid before = window;
      video::DrawFreeWindow(random, d, window, newWilds);
      std::vector<int> turned;
      for (int reel = 0; reel < 5; ++reel)
        for (int row = 0; row < 3; ++row) {
          if (before(row, reel) == d.wild) {
            ASSERT_EQ(window(row, reel), d.wild) << "a kept wild left, seed " << seed;
          }
          if (reel == 0) {
            ASSERT_NE(window(row, reel), d.wild) << "wild on the first reel, seed " << seed;
          }
          // The base window may hold scatters, so the first free spin has to replace them as well.
          ASSERT_NE(window(row, reel), d.scatter);
          // A cell is numbered reel * 3 + row, so reel 2, row 1 is 7. The loops visit cells in
          // that order, which leaves the list sorted.
          if (window(row, reel) == d.wild && before(row, reel) != d.wild) turned.push_back(reel * 3 + row);
        }
      // Sorting makes the comparison independent of the order in which the draw reports its wilds.
      // As the list is not cleared between spins here, equality also shows that each draw replaces
      // it.
      std::sort(newWilds.begin(), newWilds.end());
      ASSERT_EQ(newWilds, turned) << "seed " << seed;
    }
  }
}

TEST(S021Draws, TheStopWindowShowsOnlyTheNewWildsAndOtherwiseTheDraw) {
  const video::DrawSettings d = s021::Draw();
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    plat::Mt19937Source random(seed);
    // The filler symbols come from a second source, so drawing them does not shift the sequence
    // that decides the results.
    plat::Mt19937Source filler(seed + 7777);
    IntGrid window;
    video::DrawBaseWindow(random, d, window);
    std::vector<int> newWilds;
    for (int spin = 0; spin < 10; ++spin) {
      video::DrawFreeWindow(random, d, window, newWilds);
      const IntGrid stop = video::StopWindow(filler, d, window, newWilds);
      for (int reel = 0; reel < 5; ++reel)
        for (int row = 0; row < 3; ++row) {
          const bool isNew = std::find(newWilds.begin(), newWilds.end(), reel * 3 + row) != newWilds.end();
          // A new wild must show where it lands, and so must each drawn symbol that is not wild.
          // The remaining case is a wild kept from an earlier spin: the reel stops on some normal
          // symbol there.
          if (window(row, reel) != d.wild || isNew) {
            ASSERT_EQ(stop(row, reel), window(row, reel));
          } else {
            ASSERT_GE(stop(row, reel), 0);
            ASSERT_LT(stop(row, reel), d.normalCount);
          }
        }
    }
  }
}

TEST(S021Draws, TheShuffleKeepsThePrizesAndTheFirstTwoPicksAlwaysPay) {
  std::vector<double> sorted = s021::kBoxPrizes;
  std::sort(sorted.begin(), sorted.end());
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    plat::Mt19937Source random(seed);
    // With a total bet of 1000, a multiple of 5 becomes a prize of 5000.
    std::vector<double> prizes = video::BoxPrizes(random, s021::kBoxPrizes, 1000);
    ASSERT_GT(prizes[0], 0) << "seed " << seed;
    ASSERT_GT(prizes[1], 0) << "seed " << seed;
    std::vector<double> multiples;
    // The prizes are whole multiples of 1000, so the division is exact and the doubles can be
    // compared for equality.
    for (double p : prizes) multiples.push_back(p / 1000);
    std::sort(multiples.begin(), multiples.end());
    ASSERT_EQ(multiples, sorted);
  }
}

TEST(S021Draws, TheBoxTotalSumsThePicksUpToTheFirstZero) {
  // 3 + 5 = 8: the 7 behind the first zero is never reached. Without a zero all picks count, and a
  // leading zero pays nothing.
  EXPECT_EQ(video::BoxTotal({3, 5, 0, 7, 0}), 8u);
  EXPECT_EQ(video::BoxTotal({3, 5, 7}), 15u);
  EXPECT_EQ(video::BoxTotal({0, 5}), 0u);
}

// The box picture of a prize by its share of the total bet, at each threshold.
TEST(VideoBoxPicture, ByShareOfTheTotalBet) {
  // The values sit on both sides of each limit: 599 of 1000 is still picture 0, while 600 already
  // takes picture 1 and 1000 picture 2, so a prize exactly on a limit gets the higher picture.
  const struct {
    double prize;
    int index;
  } cases[] = {{0, 0}, {599, 0}, {600, 1}, {999, 1}, {1000, 2}, {25000, 2}};
  for (const auto& c : cases) EXPECT_EQ(VideoBonusGame::GetBoxSpriteIndex(c.prize, 1000), c.index) << c.prize;
  EXPECT_EQ(VideoBonusGame::GetBoxSpriteIndex(5, 0), 2) << "no bet: the largest picture, no division";
}

}  // namespace
