// Machine 005's rules: where a stopping reel snaps, what a window pays along the lit lines, the
// GOGO lamp draw, the strip table's checks and the whole-game bookkeeping that the reel machine and
// the maths entry share.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "S005Game.h"
#include "S005Rules.h"
#include "plat/random.h"

namespace {

using s005::Window;

std::string StripText() {
  std::ifstream in(std::string(SLOT_RESOURCES_DIR) + "/Json/Slot005_Normal_SymbolList.json");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

s005::Strips Strips() {
  s005::Strips strips{};
  std::string why;
  EXPECT_TRUE(s005::ParseStrips(StripText(), s005::kStripResource, strips, why)) << why;
  return strips;
}

// A window with `line` showing a, b, c: the other cells read 3, 1, 2 by reel, which neither pay
// nor form a lamp pattern on any line.
// Calls visit with each of the 21^3 unsteered windows, one a stop triple.
template <typename Visit>
void ForEachUnsteeredWindow(const s005::Strips& s, Visit visit) {
  for (int a = 0; a < 21; ++a)
    for (int b = 0; b < 21; ++b)
      for (int c = 0; c < 21; ++c) {
        Window w{};
        s005::PlaceReel(w, s, 0, a);
        s005::PlaceReel(w, s, 1, b);
        s005::PlaceReel(w, s, 2, c);
        visit(w);
      }
}

Window LineWindow(int line, int a, int b, int c) {
  Window w{};
  for (auto& row : w) row = {3, 1, 2};
  const int syms[3] = {a, b, c};
  for (int reel = 0; reel < 3; ++reel)
    w[static_cast<size_t>(s005::kLineRows[line][reel])][static_cast<size_t>(reel)] = syms[reel];
  return w;
}

TEST(S005Snap, TheLampSteersEveryReelButTheLastOntoCellOneOfTheAimedLine) {
  plat::ScriptedSource none;  // no draw expected
  for (int lines : {1, 3, 5})
    for (int line = 0; line < lines; ++line)
      for (int reel = 0; reel < 3; ++reel)
        for (int stopped : {1, 2}) {
          const s005::Control c{.lampLit = true, .lineIndex = line};
          const int at = s005::SnapPosition(c, reel, stopped, 17, none);
          EXPECT_EQ(s005::CellInRow(at, s005::kLineRows[line][reel]), 1) << "line " << line << " reel " << reel;
        }
  EXPECT_TRUE(none.tape().empty());
}

TEST(S005Snap, TheLastReelWithTheLampFollowsItsDraw) {
  // Cell shown on the aimed line by draw, reel by reel: 1, the reel's alternative cell, or where
  // the reel happens to be (cursor 11: the line crossing row r shows cell 9 - r).
  const struct {
    int draw;
    int cell[3];
  } cases[] = {{0, {1, 1, 1}},   {49, {1, 1, 1}},    {50, {6, 14, 2}},
               {79, {6, 14, 2}}, {80, {-1, -1, -1}}, {99, {-1, -1, -1}}};
  for (const auto& k : cases)
    for (int line = 0; line < 5; ++line)
      for (int reel = 0; reel < 3; ++reel) {
        plat::ScriptedSource draws;
        draws.PushInt(k.draw);
        const s005::Control c{.lampLit = true, .lineIndex = line};
        const int at = s005::SnapPosition(c, reel, 3, 11, draws);
        const int row = s005::kLineRows[line][reel];
        const int want = k.cell[reel] < 0 ? s005::CellInRow(11, row) : k.cell[reel];
        EXPECT_EQ(s005::CellInRow(at, row), want) << "draw " << k.draw << " line " << line << " reel " << reel;
        EXPECT_EQ(draws.tape().size(), 1u);
      }
}

TEST(S005Snap, BonusTargetsWrapAtTheStripEnds) {
  // Reel 3: target 0 is the fourth of table 2 (percent 20..49), target 20 the fifth of table 1.
  const struct {
    int percent, pick, line, position;
  } cases[] = {{30, 3, 1, 20}, {60, 4, 2, 0}, {60, 4, 0, 20}, {10, 0, 0, 6}};
  for (const auto& k : cases) {
    plat::ScriptedSource draws;
    draws.PushInt(k.pick);
    const s005::Control c{.bonusGames = true, .lineIndex = k.line, .percent = k.percent};
    const int at = s005::SnapPosition(c, 2, 1, 5, draws);
    EXPECT_EQ(at, k.position) << "percent " << k.percent << " line " << k.line;
  }
  // Rows after a snap at P: bottom P - 4, middle P - 3, top P - 2 (cells wrap).
  EXPECT_EQ(s005::CellInRow(0, 2), 17);
  EXPECT_EQ(s005::CellInRow(0, 1), 18);
  EXPECT_EQ(s005::CellInRow(0, 0), 19);
  EXPECT_EQ(s005::CellInRow(20, 1), 17);
}

TEST(S005Snap, UnsteeredReelsStopWhereTheyAreAndDrawNothing) {
  plat::ScriptedSource none;
  EXPECT_EQ(s005::SnapPosition({}, 0, 3, 13, none), 13);
  EXPECT_TRUE(none.tape().empty());
}

TEST(S005Payout, PaysAlongTheLitLines) {
  const struct {
    const char* what;
    int line, a, b, c, lines;
    uint64_t medals;
    size_t winLines;
    bool replay, bonus;
    int games;
  } cases[] = {
      {"three 0s on the middle line", 0, 0, 0, 0, 5, 30, 2, false, false, 0},
      {"three 0s on the top line", 1, 0, 0, 0, 3, 1, 1, false, false, 0},
      {"a 6 on reel 1 of the middle line", 0, 6, 2, 4, 1, 15, 1, false, false, 0},
      {"three 1s on the middle line", 0, 1, 1, 1, 1, 15, 1, false, false, 0},
      {"a 0 opening the top line and line 3", 1, 0, 0, 0, 5, 2, 2, false, false, 0},
      {"three 1s on a diagonal", 3, 1, 1, 1, 5, 7, 1, false, false, 0},
      {"three 2s on the bottom line", 2, 2, 2, 2, 3, 10, 1, false, false, 0},
      {"three 3s on a diagonal", 4, 3, 3, 3, 5, 15, 1, false, false, 0},
      {"three 4s", 0, 4, 4, 4, 5, 0, 0, false, false, 0},
      {"three replays", 1, 22, 22, 22, 3, 0, 0, true, false, 0},
      {"5-5-5", 0, 5, 5, 5, 1, 0, 1, false, true, 20},
      {"5-5-4 on line 3", 3, 5, 5, 4, 5, 0, 1, false, true, 10},
      {"5-4-5 is no bonus", 3, 5, 4, 5, 5, 0, 0, false, false, 0},
      {"5-4-4 is no bonus", 0, 5, 4, 4, 5, 0, 0, false, false, 0},
      {"one medal: the top line is not lit", 1, 1, 1, 1, 1, 0, 0, false, false, 0},
      {"one medal: no bonus off the middle line", 2, 5, 5, 5, 1, 0, 0, false, false, 0},
  };
  for (const auto& k : cases) {
    const s005::Payout p = s005::CheckPayout(LineWindow(k.line, k.a, k.b, k.c), k.lines);
    EXPECT_EQ(p.medals, k.medals) << k.what;
    EXPECT_EQ(p.lines.size(), k.winLines) << k.what;
    EXPECT_EQ(p.replay, k.replay) << k.what;
    EXPECT_EQ(p.bonus, k.bonus) << k.what;
    EXPECT_EQ(s005::BonusGames(p), k.games) << k.what;
  }
}

TEST(S005Chance, ReachAndDirectPatternsDrawOnceAndOthersNever) {
  const struct {
    const char* what;
    int line, a, b, c, lines;
    bool drawn, direct;
  } cases[] = {
      {"reach 4-5-4", 0, 4, 5, 4, 1, true, false},
      {"reach 2-5-2 on a diagonal", 4, 2, 5, 2, 5, true, false},
      {"direct: a 0 on reel 2", 0, 1, 0, 1, 1, true, true},
      {"direct: a 6 on reel 1", 2, 6, 1, 3, 3, true, true},
      {"no pattern", 0, 1, 3, 1, 5, false, false},
      {"one medal: a reach on the top line is not lit", 1, 4, 4, 5, 1, false, false},
  };
  for (const auto& k : cases) {
    plat::ScriptedSource draws;
    if (k.drawn) draws.PushInt(99);
    const s005::Chance c = s005::CheckBonusChance(LineWindow(k.line, k.a, k.b, k.c), k.lines, draws);
    EXPECT_EQ(c.drawn, k.drawn) << k.what;
    EXPECT_EQ(c.direct, k.direct) << k.what;
    EXPECT_EQ(c.won, k.drawn) << k.what;  // 99 is the highest winning draw
    EXPECT_EQ(draws.tape().size(), k.drawn ? 1u : 0u) << k.what;
  }
  plat::ScriptedSource lose;
  lose.PushInt(100);
  EXPECT_FALSE(s005::CheckBonusChance(LineWindow(0, 4, 5, 4), 1, lose).won);
}

TEST(S005Strips, TheTableLoadsAndHoldsWhatTheReelControlExpects) {
  const s005::Strips s = Strips();
  for (int reel = 0; reel < 3; ++reel)
    EXPECT_EQ(s[static_cast<size_t>(reel)][1], s005::kBonusSymbol) << "reel " << reel;
}

TEST(S005Strips, ABadTableIsRefusedNamingTheResourceRowAndKey) {
  // Twenty good rows and the given last one.
  const auto table = [](const std::string& last) {
    std::string t = "[";
    for (int k = 0; k < 20; ++k) t += R"({"N1":1,"N2":2,"N3":22},)";
    return t + last + "]";
  };
  const std::string good = table(R"({"N1":1,"N2":2,"N3":22})");
  const struct {
    std::string text;
    std::string says;
  } cases[] = {
      {R"([{"N1":1,"N2":2,"N3":3}])", "expected an array of 21 rows, found 1 rows"},
      {table(R"({"N1":1,"N2":7,"N3":22})"), "row 20: field 'N2': 7 is no symbol"},
      {table(R"({"N1":1,"N3":22,"N2":-1})"), "row 20: field 'N2': -1 is no symbol"},
      {table(R"({"N1":1,"N2":2})"), "row 20: no integer field 'N3'"},
      {"[1" + std::string(20 * 2, ' ') + "]", "expected an array of 21 rows"},
      {"{", "not JSON"},
  };
  s005::Strips out{};
  std::string why;
  ASSERT_TRUE(s005::ParseStrips(good, "Json/X", out, why)) << why;
  EXPECT_EQ(out[2][20], 22);
  for (const auto& k : cases) {
    why.clear();
    EXPECT_FALSE(s005::ParseStrips(k.text, "Json/X", out, why)) << k.says;
    EXPECT_NE(why.find("Json/X"), std::string::npos) << why;
    EXPECT_NE(why.find(k.says), std::string::npos) << k.says << " / " << why;
  }
}

// Every one of the 21^3 unsteered stop triples, evaluated on five lines: the chances of a pay, a
// replay, a bonus and a lamp draw, and the mean pay, exactly.
TEST(S005Strips, TheUnsteeredWindowsGiveTheirChancesExactly) {
  const s005::Strips s = Strips();
  int paying = 0, replays = 0, bonuses = 0, draws = 0;
  uint64_t medals = 0;
  ForEachUnsteeredWindow(s, [&](const Window& w) {
    const s005::Payout p = s005::CheckPayout(w, 5);
    plat::ScriptedSource source(plat::ScriptedSource::Fallback::Seeded);
    const s005::Chance ch = s005::CheckBonusChance(w, 5, source);
    paying += p.medals > 0;
    replays += p.replay;
    bonuses += p.bonus;
    draws += ch.drawn;
    medals += p.medals;
  });
  // Out of 9,261.
  EXPECT_EQ(paying, 200);
  EXPECT_EQ(replays, 3646);
  EXPECT_EQ(bonuses, 80);
  EXPECT_EQ(draws, 2067);
  EXPECT_EQ(medals, 2280u);
}

// The GOGO lamp is drawn (and then lit one time in ten) at every bet: the first reel holds no 0 or
// 6, so a direct pattern needs the middle reel's one 0 on a lit line.
TEST(S005Strips, TheLampIsDrawnAtEveryBetMostOftenWithMoreLinesLit) {
  const s005::Strips s = Strips();
  const struct {
    int lines;
    int draws, direct;  // out of 9,261 unsteered windows
  } cases[] = {{1, 617, 441}, {3, 1787, 1291}, {5, 2067, 1291}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.lines);
    int draws = 0, direct = 0;
    ForEachUnsteeredWindow(s, [&](const Window& w) {
      plat::ScriptedSource source(plat::ScriptedSource::Fallback::Seeded);
      const s005::Chance ch = s005::CheckBonusChance(w, k.lines, source);
      draws += ch.drawn;
      direct += ch.direct;
    });
    EXPECT_EQ(draws, k.draws);
    EXPECT_EQ(direct, k.direct);
  }
}

TEST(S005Game, AReplayArmsTheNextGameFreeAndIsUsedUpByItsResult) {
  s005::GameState st;
  plat::ScriptedSource none;
  s005::GameResult r = s005::SettleGame(st, true, LineWindow(0, 22, 22, 22), 1, none);
  EXPECT_EQ(r.payout.medals, 0u);
  EXPECT_TRUE(st.replayArmed);
  EXPECT_FALSE(st.Plain());
  r = s005::SettleGame(st, false, LineWindow(0, 1, 3, 1), 1, none);
  EXPECT_FALSE(st.replayArmed);
  EXPECT_TRUE(st.Plain());
}

TEST(S005Game, ABonusRunsItsGamesAndTheLastResultEndsThem) {
  s005::GameState st;
  plat::ScriptedSource draws(plat::ScriptedSource::Fallback::Seeded);
  s005::GameResult r = s005::SettleGame(st, true, LineWindow(0, 5, 5, 5), 1, draws);
  EXPECT_EQ(r.bonusStarted, 20);
  for (int game = 0; game < 20; ++game) {
    ASSERT_TRUE(st.bonusGames) << game;
    s005::StartGame(st, 1, draws);
    r = s005::SettleGame(st, true, LineWindow(0, 1, 3, 1), 1, draws);
  }
  EXPECT_TRUE(r.bonusEnded);
  EXPECT_TRUE(st.Plain());
}

TEST(S005Game, TheLampSurvivesLosingAndReplayGamesAndGoesOutForTheBonus) {
  s005::GameState st;
  plat::ScriptedSource draws;
  draws.PushInt(0);  // the reach's draw wins
  s005::GameResult r = s005::SettleGame(st, true, LineWindow(0, 4, 5, 4), 1, draws);
  EXPECT_TRUE(r.lampLit);
  s005::SettleGame(st, true, LineWindow(0, 1, 3, 1), 1, draws);
  s005::SettleGame(st, true, LineWindow(0, 22, 22, 22), 1, draws);
  EXPECT_TRUE(st.lampLit);
  r = s005::SettleGame(st, false, LineWindow(0, 5, 5, 4), 1, draws);
  EXPECT_FALSE(st.lampLit);
  EXPECT_EQ(st.bonusGamesLeft, 10);
}

TEST(S005Game, AReplayWithABonusCombinationAlsoStartsTheBonus) {
  s005::GameState st;
  plat::ScriptedSource draws(plat::ScriptedSource::Fallback::Seeded);
  Window w = LineWindow(0, 5, 5, 5);
  w[0] = {22, 22, 22};  // the top line: a replay (lit at 3 medals)
  const s005::GameResult r = s005::SettleGame(st, true, w, 3, draws);
  EXPECT_TRUE(r.payout.replay);
  EXPECT_EQ(r.bonusStarted, 20);
  EXPECT_TRUE(st.replayArmed);
  EXPECT_TRUE(st.bonusGames);
}

TEST(S005Game, TheStopPlanIsAnOrderOfTheThreeReelsAndThreeCells) {
  plat::Mt19937Source results(7);
  for (int k = 0; k < 200; ++k) {
    const s005::StopPlan p = s005::DrawStopPlan(results);
    EXPECT_EQ(p.order[0] + p.order[1] + p.order[2], 3);
    EXPECT_NE(p.order[0], p.order[1]);
    EXPECT_NE(p.order[1], p.order[2]);
    EXPECT_NE(p.order[0], p.order[2]);
    for (int c : p.cell) EXPECT_TRUE(c >= 0 && c < 21);
  }
}

}  // namespace
