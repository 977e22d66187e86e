/*
 * Makes the first-run and reset records of the probability generator and converts a record to and
 * from its stored form. Fields is the single list of stored members, and both WriteTo and ReadFrom
 * walk it, so a member added there is written and read alike, while one left out is never saved.
 */
#include "engine/probability/ProbabilityData.h"

#include "core/RecordFields.h"

ProbabilityData ProbabilityData::FirstRun(int dividend100, int dividend200, int dividend300, int dividend400,
                                          int dividend500, int freeGameWinProbability, int winProbability) {
  ProbabilityData d;
  // The thresholds are cumulative, so a tier's share is its threshold less the next one; the last
  // tier has no next and takes its whole value. From 400, 200, 90, 40, 10 come 20, 11, 5, 3 and 1,
  // which add up to 400 / 10. Each division drops its remainder, so other thresholds can add up to
  // less.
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

namespace {

// The stored members, in write order.
template <class Record, class Field>
void Fields(Record& d, Field&& field) {
  // Record is deduced as const when called for WriteTo and as mutable for ReadFrom, so one list
  // serves both.
  field("probability_100", d.probability_100);
  field("probability_200", d.probability_200);
  field("probability_300", d.probability_300);
  field("probability_400", d.probability_400);
  field("probability_500", d.probability_500);
  field("probability_free_spin", d.probability_free_spin);
  field("probability_win", d.probability_win);
  field("spin_count", d.spin_count);
  field("hit_count", d.hit_count);
  field("win_count", d.win_count);
  field("free_spin_count", d.free_spin_count);
  field("real_divided_50", d.real_divided_50);
  field("real_divided_100", d.real_divided_100);
  field("real_divided_200", d.real_divided_200);
  field("real_divided_300", d.real_divided_300);
  field("real_divided_400", d.real_divided_400);
  field("real_divided_500", d.real_divided_500);
  field("totalbet", d.totalbet);
  field("totalwin", d.totalwin);
  field("free_totalwin", d.free_totalwin);
  field("free_totalbet", d.free_totalbet);
}

}  // namespace

void ProbabilityData::WriteTo(plat::RecordWriter& w) const {
  // The lambda is needed because a function template such as Fields cannot itself be passed as an
  // argument.
  record_fields::WriteAll(*this, w, [](auto& d, auto&& field) { Fields(d, field); });
}

std::optional<ProbabilityData> ProbabilityData::ReadFrom(const plat::RecordReader& r, std::string* whyNot) {
  ProbabilityData d = FirstRun();
  // On failure the partly filled record is dropped, so a caller gets a complete record or none.
  if (!record_fields::ReadAll(r, d, whyNot, [](auto& rec, auto&& field) { Fields(rec, field); })) return std::nullopt;
  return d;
}
