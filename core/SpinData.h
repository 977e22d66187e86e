#pragma once
// The spin statistics stored under "com.QZ.spindata".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plat/binrecord.h"

class SpinData {
 public:
  static constexpr std::string_view kRecordType = "SpinData";

  uint64_t TotalBet = 0;
  int32_t SpinCount = 0;
  int32_t FreeSpinCount = 0;
  int32_t BonusGameCount = 0;
  int32_t WinCount = 0;
  uint64_t BigWin = 0;
  uint64_t MegaBigWin = 0;
  uint64_t SuperBigWin = 0;

  void WriteTo(plat::RecordWriter& w) const;
  // Missing members read as 0 (logged); a member of the wrong type fails.
  static std::optional<SpinData> ReadFrom(const plat::RecordReader& r, std::string* whyNot);
};
