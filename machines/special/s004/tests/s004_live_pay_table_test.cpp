// Machine 004's live pay table: the entries listed and greyed reel by reel, the early stop when
// nothing is live, the entries' texts and the multiplier display's index.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "S004LivePayTable.h"

namespace {

using s004::LivePayTable;
using s004::TextColour;
using s004::Window;

// A window with the middle, top and bottom rows as given (lines 0, 1 and 2).
Window Lines(std::array<int, 4> line0, std::array<int, 4> line1 = {1, 4, 1, 4},
             std::array<int, 4> line2 = {2, 5, 2, 5}) {
  Window w{};
  w[1] = line0;
  w[0] = line1;
  w[2] = line2;
  return w;
}

struct AfterReel {
  std::vector<int> symbols;  // every entry listed, in order
  // In listing order. A greyed entry is not removed, so it appears in symbols as well.
  std::vector<int> greyed;   // the greyed ones' symbols
  // The entries listed less the greyed ones: three listed and two greyed leave 1.
  int live;
  bool stopsNextAtOnce;
};

std::vector<int> Symbols(const LivePayTable& t) {
  std::vector<int> s;
  for (const auto& e : t.Entries()) s.push_back(e.symbol);
  return s;
}
std::vector<int> Greyed(const LivePayTable& t) {
  std::vector<int> s;
  for (const auto& e : t.Entries())
    if (e.greyed) s.push_back(e.symbol);
  return s;
}

// In these cases reels 0 and 1 list the symbols they bring, and reel 3 adds only a 0. An entry
// goes grey when more lines break it than continue it: two breaks against one grey the 4, one
// break against two leaves it live. Reel 3 greys nothing more, so 6-6-6-0 keeps its 6, as three
// alike already pay.
TEST(S004LivePayTable, EntriesAreListedAndGreyedReelByReel) {
  const struct Case {
    const char* name;
    int lines;
    Window window;
    // Symbol 10 is the entry for any of 7, 8 and 9. With 8-9-7, reel 0 lists 8 and 10, reel 1
    // greys 8 and adds 9, and reel 2 greys 9 while 10 holds, leaving one live. With 8-9-2 the 2
    // breaks 10 as well, and nothing is live.
    std::array<AfterReel, 4> reels;
  } cases[] = {
      {"5, 5, 3: the count reaches 0 at reel 2 and reel 3 stops at once",
       1,
       Lines({5, 5, 3, 6}),
       {{{{5}, {}, 1, false}, {{5}, {}, 1, false}, {{5}, {5}, 0, true}, {{5}, {5}, 0, false}}}},
      {"8, 9, 7: 8 and 9 grey, any of 7, 8 and 9 stays",
       1,
       Lines({8, 9, 7, 1}),
       {{{{8, 10}, {}, 2, false},
         {{8, 10, 9}, {8}, 2, false},
         {{8, 10, 9}, {8, 9}, 1, false},
         {{8, 10, 9}, {8, 9}, 1, false}}}},
      {"8, 9, 2: any of 7, 8 and 9 breaks at reel 2",
       1,
       Lines({8, 9, 2, 1}),
       {{{{8, 10}, {}, 2, false},
         {{8, 10, 9}, {8}, 2, false},
         {{8, 10, 9}, {8, 10, 9}, 0, true},
         {{8, 10, 9}, {8, 10, 9}, 0, false}}}},
      {"three lines, two break 4 at reel 1 and one continues it: 4 is greyed",
       3,
       Lines({4, 4, 1, 5}, {4, 1, 6, 2}, {4, 2, 6, 3}),
       {{{{4}, {}, 1, false},
         {{4, 1, 2}, {4}, 2, false},
         {{4, 1, 2}, {4, 1, 2}, 0, true},
         {{4, 1, 2}, {4, 1, 2}, 0, false}}}},
      {"three lines, one breaks 4 and two continue it: 4 stays",
       3,
       Lines({4, 4, 4, 5}, {4, 4, 6, 2}, {4, 2, 6, 3}),
       {{{{4}, {}, 1, false}, {{4, 2}, {}, 2, false}, {{4, 2}, {2}, 1, false}, {{4, 2}, {2}, 1, false}}}},
      {"a 0 on reel 0 never greys and keeps no run",
       1,
       Lines({0, 3, 3, 1}),
       {{{{0}, {}, 1, false}, {{0, 3}, {}, 2, false}, {{0, 3}, {}, 2, false}, {{0, 3}, {}, 2, false}}}},
      {"a line from a 0 keeps nothing: another line's break greys 4",
       2,
       Lines({0, 4, 4, 1}, {5, 4, 3, 1}),
       {{{{0, 5}, {}, 2, false},
         {{0, 5, 4}, {5}, 2, false},
         {{0, 5, 4}, {5, 4}, 1, false},
         {{0, 5, 4}, {5, 4}, 1, false}}}},
      {"a 0 first seen on reel 3 is still listed",
       1,
       Lines({6, 6, 6, 0}),
       {{{{6}, {}, 1, false}, {{6}, {}, 1, false}, {{6}, {}, 1, false}, {{6, 0}, {}, 2, false}}}},
      {"a 0 on reel 1 is listed there and never greys",
       1,
       Lines({3, 0, 0, 0}),
       {{{{3}, {}, 1, false}, {{3, 0}, {3}, 1, false}, {{3, 0}, {3}, 1, false}, {{3, 0}, {3}, 1, false}}}},
      {"the lines not played are not read",
       1,
       Lines({1, 1, 1, 1}, {9, 9, 9, 9}, {0, 0, 0, 0}),
       {{{{1}, {}, 1, false}, {{1}, {}, 1, false}, {{1}, {}, 1, false}, {{1}, {}, 1, false}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LivePayTable table;
    // Leaves entries for Clear to remove, so that the case starts from a used table and not from a
    // new one.
    table.ReelStopped(c.window, c.lines, 0);  // something of a previous spin
    table.Clear();
    for (int reel = 0; reel < 4; ++reel) {
      SCOPED_TRACE(::testing::Message() << "reel " << reel);
      const AfterReel& want = c.reels[static_cast<size_t>(reel)];
      // The reels must come in order into the same table, because entries and greying build up
      // from stop to stop. The window is complete from the start, yet symbols of later reels must
      // not show early: in 6-6-6-0 the 0 is listed at reel 3 and not before.
      table.ReelStopped(c.window, c.lines, reel);
      EXPECT_EQ(Symbols(table), want.symbols);
      EXPECT_EQ(Greyed(table), want.greyed);
      EXPECT_EQ(table.LiveCount(), want.live);
      // A live count of 0 stops the next reel at once only while there is a next reel; after reel
      // 3 the answer is false even at 0.
      EXPECT_EQ(s004::StopsNextReelAtOnce(reel, table.LiveCount()), want.stopsNextAtOnce);
    }
  }
}

TEST(S004LivePayTable, EntryTextsShowThePaysForThreeAndFourOrForOneToFourZeros) {
  // Keys are the symbol, an underscore and how many of it. Child 0 stands for one and child 3 for
  // four, so "5_3" turns up as x10 at child 2.
  const std::map<std::string, int> pays = {{"5_3", 10}, {"5_4", 30}, {"10_3", 8}, {"10_4", 40},
                                           {"0_1", 2},  {"0_2", 4},  {"0_3", 25}, {"0_4", 50}};
  using E = s004::EntryText;
  const struct Case {
    // The second field is greyed. The third decides the colour: when it is false the texts are the
    // same but the colour is Unchanged. When it is true they are White, except that symbol 10 has
    // AnyTop on the children that show a pay.
    LivePayTable::Entry entry;
    std::array<E, 4> texts;
  } cases[] = {
      {{5, false, true},
       {E{"", TextColour::White}, E{"", TextColour::White}, E{"x10", TextColour::White}, E{"x30", TextColour::White}}},
      {{10, false, true},
       {E{"", TextColour::White}, E{"", TextColour::White}, E{"x8", TextColour::AnyTop}, E{"x40", TextColour::AnyTop}}},
      {{0, false, true},
       {E{"x2", TextColour::White}, E{"x4", TextColour::White}, E{"x25", TextColour::White},
        E{"x50", TextColour::White}}},
      {{0, false, false},
       {E{"x2", TextColour::Unchanged}, E{"x4", TextColour::Unchanged}, E{"x25", TextColour::Unchanged},
        E{"x50", TextColour::Unchanged}}},
      // A pay the table lacks shows nothing.
      {{6, false, true},
       {E{"", TextColour::White}, E{"", TextColour::White}, E{"", TextColour::White}, E{"", TextColour::White}}},
  };
  for (const Case& c : cases)
    for (int child = 0; child < 4; ++child)
      EXPECT_EQ(s004::ChildText(c.entry, child, pays), c.texts[static_cast<size_t>(child)])
          << "symbol " << c.entry.symbol << " child " << child;
}

TEST(S004LivePayTable, TheMultiplierDisplayFollowsTheMultiplier) {
  // The index falls as the multiplier rises, from 5 for x1 to 0 for x10. Values outside the set,
  // here 0 and 4, also give 0, so index 0 alone does not prove a multiplier of 10.
  const std::pair<int, int> cases[] = {{1, 5}, {2, 4}, {3, 3}, {5, 2}, {7, 1}, {10, 0}, {0, 0}, {4, 0}};
  for (const auto& [multi, index] : cases) EXPECT_EQ(s004::MultiDisplayIndex(multi), index) << multi;
  EXPECT_EQ(s004::MultiDisplayIndex(1), s004::kNoMultiDisplay);
}

// The special combinations' displays: shown while a played line's first reels still match the
// combination, on played lines only; the bonus row's third reel is an 8 or a 9.
TEST(S004LivePayTable, SpecialCombinationsShowWhileAPlayedLineCanStillShowThem) {
  struct Case {
    Window window;
    int lines;
    // The last reel that has stopped; symbols beyond it must not count yet.
    int reel;
    // For 9-6-5-1 the first 9 fits all four, the 6 rules out 9-9-9-9, the 5 rules out 9-6-6-9, and
    // the final 1 rules out the remaining two. One played line that fits is enough to set a flag.
    std::vector<bool> nines;  // 9-9-9-9, 9-6-5-0, 9-6-6-9, 9-6-5-4
    // The x takes only 8 or 9, so 0-7-7 already fails at reel 2 while 0-7-9 still holds.
    std::vector<bool> zeros;  // 0-9-9-0, 0-4-4-0, 0-7-x-0
  };
  const Case cases[] = {
      {Lines({9, 6, 5, 1}), 1, 0, {true, true, true, true}, {false, false, false}},
      {Lines({9, 6, 5, 1}), 1, 1, {false, true, true, true}, {false, false, false}},
      {Lines({9, 6, 5, 1}), 1, 2, {false, true, false, true}, {false, false, false}},
      {Lines({9, 6, 5, 1}), 1, 3, {false, false, false, false}, {false, false, false}},
      {Lines({9, 6, 5, 4}), 1, 3, {false, false, false, true}, {false, false, false}},
      {Lines({0, 7, 8, 0}), 1, 3, {false, false, false, false}, {false, false, true}},
      {Lines({0, 7, 9, 0}), 1, 2, {false, false, false, false}, {false, false, true}},
      {Lines({0, 7, 7, 0}), 1, 2, {false, false, false, false}, {false, false, false}},
      // Only the top row (line 1) begins with 9, 9 and the bottom (line 2) with 0, 4.
      {Lines({1, 4, 1, 4}, {9, 9, 2, 5}, {0, 4, 2, 5}), 1, 1, {false, false, false, false}, {false, false, false}},
      {Lines({1, 4, 1, 4}, {9, 9, 2, 5}, {0, 4, 2, 5}), 2, 1, {true, false, false, false}, {false, false, false}},
      {Lines({1, 4, 1, 4}, {9, 9, 2, 5}, {0, 4, 2, 5}), 3, 1, {true, false, false, false}, {false, true, false}},
  };
  for (const Case& c : cases) {
    // Only the middle row is printed. The last three cases share the middle row 1414 and are told
    // apart by their line count.
    SCOPED_TRACE(::testing::Message() << "lines " << c.lines << " reel " << c.reel << " middle " << c.window[1][0]
                                      << c.window[1][1] << c.window[1][2] << c.window[1][3]);
    // Comparing whole vectors also checks their length, so the result must hold one flag per
    // combination, in the order of the array passed in.
    EXPECT_EQ(s004::SpecialReach(c.window, c.lines, c.reel, s004::kSpecialNines.data(), s004::kSpecialNines.size()),
              c.nines);
    EXPECT_EQ(s004::SpecialReach(c.window, c.lines, c.reel, s004::kSpecialZeros.data(), s004::kSpecialZeros.size()),
              c.zeros);
  }
}

}  // namespace
