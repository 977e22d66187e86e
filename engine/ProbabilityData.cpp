/*
 * Builds the set of win probabilities and spin totals, and moves it to and from a saved record.
 * FirstRun derives the probabilities from cumulative dividends, while ResetValues sets fixed ones;
 * both leave the counters and totals at their member defaults. WriteTo and ReadFrom are tied
 * together by the field names, so a field renamed or added in one has to change in the other as
 * well.
 */
#include "engine/ProbabilityData.h"

#include "core/RecordFields.h"

// Each dividend counts the wins of its own level and those above it, so subtracting the next level
// leaves one band. The dividends should not rise from one level to the next, or a band turns
// negative.
ProbabilityData ProbabilityData::FirstRun(int dividend100, int dividend200, int dividend300, int dividend400,
                                          int dividend500, int freeGameWinProbability, int winProbability) {
  ProbabilityData d;
  // With 400, 200, 90, 40 and 10 the bands are 20, 11, 5, 3 and 1. They add up to 40, which
  // matches a winProbability of 400 divided by 10. The division is on integers, so a difference of
  // 95 would give 9.
  d.probability_100 = (dividend100 - dividend200) / 10;
  d.probability_200 = (dividend200 - dividend300) / 10;
  d.probability_300 = (dividend300 - dividend400) / 10;
  d.probability_400 = (dividend400 - dividend500) / 10;
  d.probability_500 = dividend500 / 10;
  d.probability_free_spin = freeGameWinProbability / 10;
  d.probability_win = winProbability / 10;
  return d;
}

ProbabilityData ProbabilityData::FirstRun() { return FirstRun(400, 200, 90, 40, 10, 150, 400); }

ProbabilityData ProbabilityData::ResetValues() {
  ProbabilityData d;
  d.probability_100 = 30;
  d.probability_200 = 10;
  d.probability_300 = 5;
  d.probability_400 = 3;
  d.probability_500 = 2;
  d.probability_free_spin = 10;
  d.probability_win = 60;
  return d;
}

void ProbabilityData::WriteTo(plat::RecordWriter& w) const {
  w.add("probability_100", probability_100);
  w.add("probability_200", probability_200);
  w.add("probability_300", probability_300);
  w.add("probability_400", probability_400);
  w.add("probability_500", probability_500);
  w.add("probability_free_spin", probability_free_spin);
  w.add("probability_win", probability_win);
  w.add("spin_count", spin_count);
  w.add("hit_count", hit_count);
  w.add("win_count", win_count);
  w.add("free_spin_count", free_spin_count);
  w.add("real_divided_50", real_divided_50);
  w.add("real_divided_100", real_divided_100);
  w.add("real_divided_200", real_divided_200);
  w.add("real_divided_300", real_divided_300);
  w.add("real_divided_400", real_divided_400);
  w.add("real_divided_500", real_divided_500);
  w.add("totalbet", totalbet);
  w.add("totalwin", totalwin);
  w.add("free_totalwin", free_totalwin);
  w.add("free_totalbet", free_totalbet);
}

// Reading stops at the first field that fails, because the reads are chained with &&. A
// half-filled record is never returned: the caller gets nullopt instead.
std::optional<ProbabilityData> ProbabilityData::ReadFrom(const plat::RecordReader& r, std::string* whyNot) {
  // The reads overwrite a first-run record, so the probabilities hold usable figures before the
  // first read.
  ProbabilityData d = FirstRun();
  constexpr std::string_view rec = kRecordType;
  using record_fields::Read;
  const bool ok = Read(r, rec, "probability_100", d.probability_100, whyNot) &&
                  Read(r, rec, "probability_200", d.probability_200, whyNot) &&
                  Read(r, rec, "probability_300", d.probability_300, whyNot) &&
                  Read(r, rec, "probability_400", d.probability_400, whyNot) &&
                  Read(r, rec, "probability_500", d.probability_500, whyNot) &&
                  Read(r, rec, "probability_free_spin", d.probability_free_spin, whyNot) &&
                  Read(r, rec, "probability_win", d.probability_win, whyNot) &&
                  Read(r, rec, "spin_count", d.spin_count, whyNot) && Read(r, rec, "hit_count", d.hit_count, whyNot) &&
                  Read(r, rec, "win_count", d.win_count, whyNot) &&
                  Read(r, rec, "free_spin_count", d.free_spin_count, whyNot) &&
                  Read(r, rec, "real_divided_50", d.real_divided_50, whyNot) &&
                  Read(r, rec, "real_divided_100", d.real_divided_100, whyNot) &&
                  Read(r, rec, "real_divided_200", d.real_divided_200, whyNot) &&
                  Read(r, rec, "real_divided_300", d.real_divided_300, whyNot) &&
                  Read(r, rec, "real_divided_400", d.real_divided_400, whyNot) &&
                  Read(r, rec, "real_divided_500", d.real_divided_500, whyNot) &&
                  Read(r, rec, "totalbet", d.totalbet, whyNot) && Read(r, rec, "totalwin", d.totalwin, whyNot) &&
                  Read(r, rec, "free_totalwin", d.free_totalwin, whyNot) &&
                  Read(r, rec, "free_totalbet", d.free_totalbet, whyNot);
  if (!ok) return std::nullopt;
  return d;
}
