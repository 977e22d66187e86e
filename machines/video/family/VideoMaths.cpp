/*
 * Loads and checks a machine's pay table for the maths run, and finds the reel machine and the
 * awaited button of a presented slot.
 */
#include "VideoMaths.h"

#include <fmt/format.h>

#include "engine/reels/IntGrid.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/ReelSetInfo.h"
#include "VideoReelMachine.h"
#include "VideoSlot.h"
#include "plat/log.h"

namespace video {

bool PrepareLineMaths(std::string_view name, int machine, int lines, const DrawSettings& draw, uint64_t topBet) {
  const std::string fault =
      PayTable::LoadCheckedPayTable(machine, draw.rows, draw.reels, lines, PayRules(draw, topBet));
  if (!fault.empty()) {
    plat::Log::Error(fmt::format("{} maths:: {}", name, fault));
    return false;
  }
  if (PayTable::payLines == nullptr) return false;
  ReelSetInfo info;
  // The window of zeros serves only to make the evaluator run once on this thread; its dividend is
  // dropped.
  LineDividend(draw, IntGrid(draw.rows, draw.reels, 0), info);
  return true;
}

const VideoReelMachine* ReelsOf(const Slot& machine) {
  // The cast gives nullptr for a slot of another kind, which AnswerOf turns into an empty path.
  const auto* slot = dynamic_cast<const VideoSlot*>(&machine);
  return slot ? slot->reelMachine.get() : nullptr;
}

std::string AnswerOf(Slot& machine) {
  const VideoReelMachine* reels = ReelsOf(machine);
  return reels ? reels->AnswerPath() : std::string();
}

}  // namespace video
