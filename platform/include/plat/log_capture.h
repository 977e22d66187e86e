#pragma once
// A log capture that keeps only the lines at a level and above: a run that goes on for hours and
// looks only for errors (a play script's error watch) then holds its errors and no line per spin.
#include "plat/log.h"

namespace plat {

// From now on `capture` records only the lines at `least` and above; Info records them all.
void KeepOnlyFrom(LogCapture& capture, LogLevel least);

}  // namespace plat
