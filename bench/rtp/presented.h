#pragma once
// Presented mode: the machine played headless through its controller as a player plays it (the
// machine player of the every-machine test), each spin's result stream switched at the same block
// boundaries as the fast run, and every spin compared with the fast run's (stake and won; level-up
// bonuses aside).
#include <iosfwd>
#include <optional>
#include <string>

#include "rtp.h"

namespace rtp {

struct PresentedResult {
  std::optional<Report> report;  // nullopt when the machine could not be played at all
  std::string machineName;
  std::string failure;  // the stuck spin, the conservation failure or the first difference, in words
  int exitCode = 0;
};

PresentedResult PlayPresented(const Options& options, std::ostream& err);

}  // namespace rtp
