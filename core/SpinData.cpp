#include "core/SpinData.h"

#include "core/RecordFields.h"

void SpinData::WriteTo(plat::RecordWriter& w) const {
  w.add("TotalBet", TotalBet);
  w.add("SpinCount", SpinCount);
  w.add("FreeSpinCount", FreeSpinCount);
  w.add("BonusGameCount", BonusGameCount);
  w.add("WinCount", WinCount);
  w.add("BigWin", BigWin);
  w.add("MegaBigWin", MegaBigWin);
  w.add("SuperBigWin", SuperBigWin);
}

std::optional<SpinData> SpinData::ReadFrom(const plat::RecordReader& r, std::string* whyNot) {
  SpinData d;
  constexpr std::string_view rec = kRecordType;
  using record_fields::Read;
  const bool ok = Read(r, rec, "TotalBet", d.TotalBet, whyNot) && Read(r, rec, "SpinCount", d.SpinCount, whyNot) &&
                  Read(r, rec, "FreeSpinCount", d.FreeSpinCount, whyNot) &&
                  Read(r, rec, "BonusGameCount", d.BonusGameCount, whyNot) &&
                  Read(r, rec, "WinCount", d.WinCount, whyNot) && Read(r, rec, "BigWin", d.BigWin, whyNot) &&
                  Read(r, rec, "MegaBigWin", d.MegaBigWin, whyNot) &&
                  Read(r, rec, "SuperBigWin", d.SuperBigWin, whyNot);
  if (!ok) return std::nullopt;
  return d;
}
