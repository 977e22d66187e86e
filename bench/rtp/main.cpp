// tidecrown_rtp: a machine's return to player, hit rate and feature frequencies, measured by the
// machine's own maths (see rtp.h and --help).
#include <iostream>
#include <string>
#include <vector>

#include "rtp.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return rtp::Main(args, std::cout, std::cerr);
}
