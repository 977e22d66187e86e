/*
 * Holds the arithmetic of one game: it checks the strip table, steers stops, turns them into
 * visible cells, prices the window and decides the lamp draw and the bonus length. SnapPosition
 * chooses a stop position, PlaceReel copies the cells that position shows into a window, and
 * CheckPayout and CheckBonusChance read that window line by line. BonusGames then reads the win
 * lines CheckPayout left. Nothing is kept between calls, and chance comes from the random source
 * passed in.
 */
#include "S005Rules.h"

#include <fmt/format.h>

#include "plat/json.h"

namespace s005 {

const int kLineRows[kLines][kReels] = {{1, 1, 1}, {0, 0, 0}, {2, 2, 2}, {0, 1, 2}, {2, 1, 0}};

namespace {

constexpr int kWild = 20;  // a symbol that joins any run; this machine's strips hold none

// Bonus-game stop positions by reel and by target table (key 1, 2, 3).
const std::vector<int> kTargets[kReels][3] = {
    {{6, 8, 11, 13, 16, 18, 0, 2}, {15}, {3}},
    {{5, 10, 14, 18, 1}, {7}, {13, 0}},
    {{3, 8, 12, 16, 20}, {9, 13, 17, 0}, {6, 10, 14, 18, 1}},
};
// With the lamp lit, the last reel's alternative stop base by reel.
constexpr int kLastReelBase[kReels] = {9, 17, 5};

int LineSymbol(const Window& w, int line, int reel) {
  return w[static_cast<size_t>(kLineRows[line][reel])][static_cast<size_t>(reel)];
}

struct Pattern {
  int a, b, c;
};
// Symbols are compared left to right along one line, so order counts: 2-4-2 matches and 2-2-4 does
// not.
constexpr Pattern kReach[] = {{4, 4, 5}, {4, 5, 4}, {4, 4, 4}, {2, 4, 2}, {2, 5, 2}, {4, 5, 5}, {5, 4, 4}, {5, 4, 5}};

}  // namespace

int Wrap(int cell) { return ((cell % kStripLength) + kStripLength) % kStripLength; }

bool IsSymbol(int code) { return (code >= 0 && code <= 6) || code == kReplay; }

int LinesForBet(int betIndex) { return betIndex <= 0 ? 1 : (betIndex == 1 ? 3 : 5); }

bool ParseStrips(std::string_view text, std::string_view resource, Strips& out, std::string& why) {
  std::string parseWhy;
  const std::optional<plat::Json> json = plat::TryParseJson(text, {}, &parseWhy);
  if (!json) {
    why = fmt::format("{}: not JSON ({})", resource, parseWhy);
    return false;
  }
  if (!json->is_array() || json->size() != static_cast<size_t>(kStripLength)) {
    why = fmt::format("{}: expected an array of {} rows, found {}", resource, kStripLength,
                      json->is_array() ? fmt::format("{} rows", json->size()) : std::string(json->type_name()));
    return false;
  }
  Strips strips{};
  for (int k = 0; k < kStripLength; ++k) {
    const plat::Json& row = (*json)[static_cast<size_t>(k)];
    if (!row.is_object()) {
      why = fmt::format("{} row {}: {} is not an object", resource, k, row.type_name());
      return false;
    }
    for (int reel = 0; reel < kReels; ++reel) {
      const std::string key = fmt::format("N{}", reel + 1);
      const auto it = row.find(key);
      if (it == row.end() || !it->is_number_integer()) {
        why = fmt::format("{} row {}: no integer field '{}'", resource, k, key);
        return false;
      }
      const int64_t code = it->get<int64_t>();
      // The range is tested on the 64-bit value, so a huge number cannot wrap into a valid symbol
      // when narrowed to int.
      if (code < 0 || code > kReplay || !IsSymbol(static_cast<int>(code))) {
        why = fmt::format("{} row {}: field '{}': {} is no symbol (0 to 6 or 22)", resource, k, key, code);
        return false;
      }
      strips[static_cast<size_t>(reel)][static_cast<size_t>(k)] = static_cast<int>(code);
    }
  }
  // Copied only once every row has passed, so a failed read leaves the caller's strips as they
  // were.
  out = strips;
  return true;
}

int SnapPosition(const Control& control, int reel, int stopped, int unsteered, plat::RandomSource& results) {
  const int line = control.lineIndex >= 0 && control.lineIndex < kLines ? control.lineIndex : 0;
  const int row = kLineRows[line][reel];
  if (control.lampLit) {
    // Position 3 + row puts cell (3 + row) - 2 - row = 1 on the aimed line, so the reels line up
    // on cell 1 whichever row the line crosses.
    if (stopped < kReels) return 3 + row;
    // Only the last reel to stop draws: below 50 it joins the others on cell 1, 50 to 79 takes its
    // alternative base, and from 80 the cursor's own stop stands.
    const int draw = results.RangeInt(0, 100);
    if (draw < 50) return 3 + row;
    if (draw >= 80) return unsteered;
    return kLastReelBase[reel] - 1 + row;
  }
  if (control.bonusGames) {
    // A percent of 0 to 19 picks the third table, 20 to 49 the second and the rest the first.
    const int key = control.percent < 20 ? 2 : (control.percent < 50 ? 1 : 0);
    const std::vector<int>& targets = kTargets[reel][key];
    const int v = targets[static_cast<size_t>(results.RangeInt(0, static_cast<int>(targets.size())))];
    // Targets are written for the middle row, and the shift by one keeps the same cell on the
    // aimed line. Target 15 shows cell 12 in the middle; 14 shows it on top and 16 at the bottom.
    if (row == 1) return v;
    if (row == 0) return v - 1 < 0 ? 20 : v - 1;
    return v + 1 > 20 ? 0 : v + 1;
  }
  return unsteered;
}

// Position 0 in row 2 gives -4, which wraps to cell 17.
int CellInRow(int position, int row) { return Wrap(position - 2 - row); }

void PlaceReel(Window& window, const Strips& strips, int reel, int position) {
  for (int row = 0; row < kRows; ++row)
    window[static_cast<size_t>(row)][static_cast<size_t>(reel)] =
        strips[static_cast<size_t>(reel)][static_cast<size_t>(CellInRow(position, row))];
}

Payout CheckPayout(const Window& window, int lines) {
  Payout out;
  const int active = lines < 0 ? 0 : (lines > kLines ? kLines : lines);
  for (int line = 0; line < active; ++line) {
    const int first = LineSymbol(window, line, 0);
    if (first < 0) continue;
    const bool firstReelPay = first == 0 || first == 6;
    int current = first;
    int count = 1;
    bool endsInFour = false;
    for (int reel = 1; reel < kReels; ++reel) {
      const int c = LineSymbol(window, line, reel);
      if (c < 0) break;
      if (current == kWild) {
        ++count;
        current = c;
      } else if (c == current || c == kWild) {
        ++count;
      } else if (current == kBonusSymbol && c == kPartner && reel == kReels - 1) {
        // 5-5-4 counts as a full run, but only with the 4 on the last reel.
        ++count;
        endsInFour = true;
      }
    }
    // Symbols 0 and 6 on the first reel pay without a run, so they pass here even with a count of
    // 1.
    if (!firstReelPay && count < 3) continue;
    if (count >= 3) {
      if (current == kReplay) {
        out.replay = true;
      } else if (current == kPartner) {
      } else if (current == kBonusSymbol) {
        // The pay of 0 marks a bonus line for BonusGames; lines that pay medals always carry more
        // than 0.
        out.bonus = true;
        out.lines.emplace_back(line, count, 0, endsInFour ? 1 : 0);
      } else if (line == 0) {
        out.lines.emplace_back(0, count, 15, 0);
        out.medals += 15;
      } else {
        const int pay = current == 1 ? 7 : (current == 2 ? 10 : (current == 3 ? 15 : 0));
        if (pay > 0) {
          out.lines.emplace_back(line, count, pay, 0);
          out.medals += static_cast<uint64_t>(pay);
        }
      }
    }
    if (firstReelPay) {
      // This comes on top of a full run: 6-6-6 on the middle line gives 15 + 15 = 30, on another
      // line just 1.
      const int pay = line == 0 ? 15 : 1;
      out.lines.emplace_back(line, 1, pay, 0);
      out.medals += static_cast<uint64_t>(pay);
    }
  }
  return out;
}

int BonusGames(const Payout& payout) {
  for (const WinLine& w : payout.lines)
    if (w.Dividend == 0) return w.StartIndex == 1 ? kSmallBonusGames : kBigBonusGames;
  return 0;
}

Chance CheckBonusChance(const Window& window, int lines, plat::RandomSource& results) {
  Chance out;
  const int active = lines < 0 ? 0 : (lines > kLines ? kLines : lines);
  for (int line = 0; line < active && !out.drawn; ++line) {
    const int a = LineSymbol(window, line, 0);
    const int b = LineSymbol(window, line, 1);
    const int c = LineSymbol(window, line, 2);
    for (const Pattern& p : kReach)
      if (p.a == a && p.b == b && p.c == c) out.drawn = true;
    if (!out.drawn && (a == 6 || a == 0 || b == 0)) {
      out.drawn = true;
      out.direct = true;
    }
  }
  // At most one draw per call, since the first matching line ends the loop. Values 0 to 99 win,
  // one in ten; without a match the random source is not touched.
  if (out.drawn) out.won = results.RangeInt(0, 1000) <= 99;
  return out;
}

}  // namespace s005
