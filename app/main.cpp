// The game program. Headless until the windowed front end is built.
#include <cstdio>
#include <string>
#include <vector>

#include "headless.h"
#include "options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParsedOptions parsed = ParseOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "tidecrown: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options->help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  return RunHeadless(*parsed.options);
}
