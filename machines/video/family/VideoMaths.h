#pragma once
// What the maths entries of the line-paying video machines share: the set-up of their tables
// before the threads start, and the reading of a presented machine (its reel machine, and the
// button a player presses while it waits inside a spin).
#include <cstdint>
#include <string>
#include <string_view>

#include "VideoDraws.h"

class Slot;
class VideoReelMachine;

namespace video {

// The machine's pay table loaded and checked whole at the top bet (a refusal logged as "<name>
// maths:: <fault>"), then one evaluation so that the evaluator's line plan is in place before the
// threads start. False when the table is refused.
bool PrepareLineMaths(std::string_view name, int machine, int lines, const DrawSettings& draw, uint64_t topBet);

// The reel machine of a presented video machine (nullptr for another machine).
const VideoReelMachine* ReelsOf(const Slot& machine);
// The button a player presses now on a presented video machine: its reel machine's answer (the
// choice, a box, the total panel's skip), empty when it waits for nothing.
std::string AnswerOf(Slot& machine);

}  // namespace video
