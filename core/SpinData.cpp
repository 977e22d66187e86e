/*
 * Saves and restores the spin statistics through one shared member list, so that writing and
 * reading use the same names and order.
 */
#include "core/SpinData.h"

#include "core/RecordFields.h"

namespace {

// The stored members, in write order.
template <class Record, class Field>
void Fields(Record& d, Field&& field) {
  // These names are the stored keys: a renamed one is missing from older records and reads as 0.
  field("TotalBet", d.TotalBet);
  field("SpinCount", d.SpinCount);
  field("FreeSpinCount", d.FreeSpinCount);
  field("BonusGameCount", d.BonusGameCount);
  field("WinCount", d.WinCount);
  field("BigWin", d.BigWin);
  field("MegaBigWin", d.MegaBigWin);
  field("SuperBigWin", d.SuperBigWin);
}

}  // namespace

void SpinData::WriteTo(plat::RecordWriter& w) const {
  record_fields::WriteAll(*this, w, [](auto& d, auto&& field) { Fields(d, field); });
}

std::optional<SpinData> SpinData::ReadFrom(const plat::RecordReader& r, std::string* whyNot) {
  SpinData d;
  if (!record_fields::ReadAll(r, d, whyNot, [](auto& rec, auto&& field) { Fields(rec, field); })) return std::nullopt;
  return d;
}
