#pragma once
#include "options.h"

// Runs the game without a window for options.frames frames and prints what happened.
int RunHeadless(const Options& options);
