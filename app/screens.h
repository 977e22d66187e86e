#pragma once
// What a player sees right now, in words, for the headless transcript: the screens shown from
// the bottom up, e.g. "lobby + pager" or "machine 900 + popup BigWin".
#include <string>

std::string DescribeScreens();
