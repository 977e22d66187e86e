#pragma once
// The checks a cabinet's draw tests make of its outcome table without a scene: draws at a given r,
// the whole table through the maths entry, the row boundaries, scripted tapes that pin every draw
// of a fill, a scorer written from the pay rules against the drawn grids, and the losing fill.
// Each machine's tests call them with its own table, cases and pay rules.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "CabinetDraw.h"
#include "CabinetMaths.h"
#include "core/SlotTypes.h"
#include "plat/random.h"

namespace cabinet_test {

// The draw of r; every later value comes from a source seeded with `seed`.
inline cabinet::Outcome DrawAt(const cabinet::OutcomeTable& t, int r, uint32_t seed = 1) {
  plat::ScriptedSource source(plat::ScriptedSource::Fallback::Seeded, seed);
  source.PushInt(r);
  return cabinet::Draw(t, source);
}

// The line row of a grid, by reel.
inline std::vector<int> Line(const cabinet::Outcome& o) { return {o.grid(1, 0), o.grid(1, 1), o.grid(1, 2)}; }

// The draw of `values` (r first) with nothing else to fall back on: every value is taken, in
// order, and none is left over.
inline cabinet::Outcome DrawTape(const cabinet::OutcomeTable& t, const std::vector<int>& values) {
  plat::ScriptedSource source(plat::ScriptedSource::Fallback::Fail);
  for (int v : values) source.PushInt(v);
  const cabinet::Outcome o = cabinet::Draw(t, source);
  EXPECT_EQ(source.remaining(), 0u);
  EXPECT_EQ(source.tape().size(), values.size());
  for (const auto& d : source.tape()) EXPECT_TRUE(d.scripted);
  return o;
}

// A tape and the grid it gives (rows top to bottom, by reel), and the marks where the case
// names them.
struct Tape {
  const char* name;
  std::vector<int> values;
  std::vector<std::vector<int>> grid;
  std::optional<std::array<bool, 3>> marked = std::nullopt;
};

inline void ExpectTapes(const cabinet::OutcomeTable& t, const std::vector<Tape>& tapes) {
  for (const Tape& c : tapes) {
    SCOPED_TRACE(c.name);
    const cabinet::Outcome o = DrawTape(t, c.values);
    for (int row = 0; row < 3; ++row)
      for (int reel = 0; reel < 3; ++reel)
        EXPECT_EQ(o.grid(row, reel), c.grid[static_cast<size_t>(row)][static_cast<size_t>(reel)])
            << "row " << row << " reel " << reel;
    if (c.marked) {
      EXPECT_EQ(o.marked, *c.marked);
    }
  }
}

// Every r of the table through the maths entry at a bet of 1: what it pays in all and how many
// draws pay. Each spin stakes the bet.
struct TableReturn {
  uint64_t won = 0;
  int hits = 0;
};
inline TableReturn EveryDraw(const cabinet::OutcomeTable& t, uint32_t seed = 11) {
  plat::ScriptedSource source(plat::ScriptedSource::Fallback::Seeded, seed);
  TableReturn total;
  for (int r = 0; r < t.range; ++r) {
    source.PushInt(r);
    const SpinOutcome spin = cabinet::PlaySpin(t, 1, source);
    EXPECT_EQ(spin.stake, 1u) << "r " << r;
    total.won += spin.won;
    total.hits += spin.won > 0 ? 1 : 0;
  }
  return total;
}

// A row boundary: r, the row it draws (0 for a loss), its multiplier and the win tier it shows.
struct TierBoundary {
  int r;
  int category;
  int multiplier;
  WinType type;
};

// Each case's r draws its row (`category`, 0 for a loss) and `multiplier`; `also(case, outcome)`
// checks what else the machine's case names.
template <class Cases, class Also>
void ExpectBoundaries(const cabinet::OutcomeTable& t, const Cases& cases, Also also) {
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "r " << c.r);
    const cabinet::Outcome o = DrawAt(t, c.r);
    EXPECT_EQ(o.r, c.r);
    EXPECT_EQ(o.category, c.category);
    EXPECT_EQ(o.multiplier, c.multiplier);
    also(c, o);
  }
}

// On seeds 1 .. `seeds`, every r below `hitsEnd` and every `lossStep`th r above it: `score` (the
// pay rules applied to the drawn line) gives the drawn multiplier; `also(outcome, r)` checks each
// draw further.
template <class Score, class Also>
void ExpectScorerAgrees(const cabinet::OutcomeTable& t, uint32_t seeds, int hitsEnd, int lossStep, Score score,
                        Also also) {
  for (uint32_t seed = 1; seed <= seeds; ++seed) {
    for (int r = 0; r < t.range; r += r < hitsEnd ? 1 : lossStep) {
      const cabinet::Outcome o = DrawAt(t, r, seed);
      const std::vector<int> line = Line(o);
      ASSERT_EQ(score(line), o.multiplier)
          << "r " << r << " seed " << seed << " line " << line[0] << " " << line[1] << " " << line[2];
      also(o, r);
    }
  }
}

// On seeds 1 .. `seeds` the losing r `lossOf(seed)`: nothing paid or marked, and on every reel a
// symbol on the line between blanks or a blank line cell between symbols; `also(outcome, line)`
// checks the machine's own rules of a loss.
template <class LossOf, class Also>
void ExpectLosses(const cabinet::OutcomeTable& t, uint32_t seeds, LossOf lossOf, Also also) {
  for (uint32_t seed = 1; seed <= seeds; ++seed) {
    const cabinet::Outcome o = DrawAt(t, lossOf(seed), seed);
    ASSERT_EQ(o.multiplier, 0) << "seed " << seed;
    const std::vector<int> line = Line(o);
    SCOPED_TRACE(::testing::Message() << "seed " << seed << " line " << line[0] << " " << line[1] << " " << line[2]);
    for (int reel = 0; reel < 3; ++reel) {
      EXPECT_FALSE(o.marked[static_cast<size_t>(reel)]);
      const bool blankLine = o.grid(1, reel) == cabinet::kBlank;
      EXPECT_EQ(o.grid(0, reel) != cabinet::kBlank, blankLine) << "reel " << reel;
      EXPECT_EQ(o.grid(2, reel) != cabinet::kBlank, blankLine) << "reel " << reel;
    }
    also(o, line);
  }
}

// A developer routine run over every r of the range once, from a script installed on the game's
// shared random source; a result stream that fails any draw shows that it takes none from it.
template <class Routine>
auto EveryROnce(int range, Routine routine) {
  plat::ScriptedSource shared(plat::ScriptedSource::Fallback::Fail);
  for (int r = 0; r < range; ++r) shared.PushInt(r);
  plat::ScriptedSource results(plat::ScriptedSource::Fallback::Fail);
  plat::Random::SetSource(&shared);
  plat::ResultRandom::SetSource(&results);
  const auto counted = routine(range);
  plat::Random::SetSource(nullptr);
  plat::ResultRandom::SetSource(nullptr);
  EXPECT_EQ(shared.remaining(), 0u);
  EXPECT_TRUE(results.tape().empty());
  return counted;
}

}  // namespace cabinet_test
