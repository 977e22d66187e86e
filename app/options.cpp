#include "options.h"

#include <charconv>

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0) return {{}, "--frames needs a count of frames (0 or more)"};
    } else if (a == "--seed") {
      if (!value(v) || !ParseNumber(v, o.seed)) return {{}, "--seed needs a whole number from 0 to 4294967295"};
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return {{}, "--data-dir needs a folder"};
      o.dataDir = v;
    } else {
      return {{}, "unknown option '" + a + "' (see --help)"};
    }
  }
  return {o, {}};
}

std::string UsageText() {
  return "Usage: tidecrown [options]\n"
         "  --headless        run without a window and print a transcript\n"
         "  --frames N        headless: how many frames to run (default 600, 10 s at 60 fps)\n"
         "  --seed N          seed of the game's random source (default 1)\n"
         "  --data-dir DIR    where saves live (default $XDG_DATA_HOME/tidecrown)\n"
         "  --help            this text\n";
}
