#include "engine/ui/UISingleJackpot.h"

#include <algorithm>

#include "core/Util.h"
#include "plat/time.h"

void UISingleJackpot::Write() {
  if (plat::Text* t = textJackpot.get()) t->text = Util::ShortFormatNumberZero(tjackpot, length, false, true, true);
}

void UISingleJackpot::StartRoll(uint64_t from, uint64_t to) {
  oldJackpot = from;
  jackpot = to;
  isShow = true;
  timer = 0;
}

void UISingleJackpot::Init(uint64_t value, int len, bool isshow) {
  length = len;
  if (!isshow) {
    ChangeJackpot(value);
    return;
  }
  if (value > jackpot) StartRoll(tjackpot, value);
}

void UISingleJackpot::Show(uint64_t value, bool isJackpot) {
  if (value > jackpot || isJackpot) StartRoll(isJackpot ? 0 : tjackpot, value);
}

void UISingleJackpot::ChangeJackpot(uint64_t value) {
  oldJackpot = 0;
  jackpot = value;
  tjackpot = value;
  Write();
}

void UISingleJackpot::Update() {
  if (!isShow) return;
  if (timer < kRollSeconds) {
    timer = std::min(timer + plat::Time::deltaTime(), kRollSeconds);
    // The start never lies above the target (see StartRoll's callers); the single-precision
    // product of a large difference may round past it, so the figure is held at the target.
    const uint64_t change = jackpot > oldJackpot ? jackpot - oldJackpot : 0;
    tjackpot = std::min(Util::EaseLinear(timer, oldJackpot, change, kRollSeconds), std::max(jackpot, oldJackpot));
  } else {
    tjackpot = jackpot;
    isShow = false;
    timer = 0;
  }
  Write();
}
