/*
 * Turns the shared BigWinType into a win class and registers a reset for both statics.
 */
#include "core/SpinInfo.h"

#include "plat/engine.h"

int SpinInfo::BigWinType = 0;
int SpinInfo::WinBoosterType = 0;

namespace {
const bool kResetRegistered = [] {
  plat::RegisterStaticReset([] {
    SpinInfo::BigWinType = 0;
    SpinInfo::WinBoosterType = 0;
  });
  return true;
}();
}  // namespace

WinType SpinInfo::GetSpinWinType() const {
  // BigWinType 2 gives entry 3, whose value 4 is MegaBigWin.
  const int i = BigWinType + 1;
  if (i < 0 || i >= static_cast<int>(BigWin.size())) return WinType::None;
  return static_cast<WinType>(BigWin[static_cast<size_t>(i)]);
}
