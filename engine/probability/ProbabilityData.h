#pragma once
// The probability generator's tuning and statistics record, kept in the preferences under
// "com.XW.VY.probability" (17 signed 32-bit members, then 4 doubles, in the order below).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plat/binrecord.h"

class ProbabilityData {
 public:
  static constexpr std::string_view kRecordType = "ProbabilityData";

  // Every member 0.
  ProbabilityData() = default;

  // The first-run shares, derived from the generator's cumulative thresholds (in thousandths) in
  // integer tenths: (200 - 90) / 10 gives 11.
  static ProbabilityData FirstRun(int dividend100, int dividend200, int dividend300, int dividend400, int dividend500,
                                  int freeGameWinProbability, int winProbability);
  // The first-run record of the generator's built-in thresholds: 20, 11, 5, 3, 1, 15, 40.
  static ProbabilityData FirstRun();
  // The values the debug reset writes: 30, 10, 5, 3, 2, 10, 60 and every counter 0.
  static ProbabilityData ResetValues();

  int32_t probability_100 = 0;  // tier shares, in tenths of the thousand
  int32_t probability_200 = 0;
  int32_t probability_300 = 0;
  int32_t probability_400 = 0;
  int32_t probability_500 = 0;
  int32_t probability_free_spin = 0;  // FREE_GAME_WIN_PROBABILITY / 10
  int32_t probability_win = 0;        // WIN_PROBABILITY / 10
  int32_t spin_count = 0;             // regular normal spins composed
  int32_t hit_count = 0;
  int32_t win_count = 0;
  int32_t free_spin_count = 0;  // free-game triggers composed (random and forced)
  int32_t real_divided_50 = 0;  // pay-tier wins by pay band
  int32_t real_divided_100 = 0;
  int32_t real_divided_200 = 0;
  int32_t real_divided_300 = 0;
  int32_t real_divided_400 = 0;
  int32_t real_divided_500 = 0;
  double totalwin = 0;
  double totalbet = 0;  // total bets of the regular normal spins composed
  double free_totalwin = 0;
  double free_totalbet = 0;  // total bet added once per free-spin window outside the welcome script

  void WriteTo(plat::RecordWriter& w) const;
  // Every member by name and type. A missing member keeps its first-run value (logged); a member
  // of another type fails the record.
  static std::optional<ProbabilityData> ReadFrom(const plat::RecordReader& r, std::string* whyNot);

  bool operator==(const ProbabilityData&) const = default;
};
