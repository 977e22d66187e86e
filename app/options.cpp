/*
 * Turns the command line into an Options value and builds the help text. ParseOptions starts from
 * the defaults, walks the arguments once from left to right and stops at the first bad one,
 * returning a message and no options. When an option that takes a value is repeated, the last one
 * wins. UsageText asks the play script module for its command names, so that part of the help
 * follows the module's own list.
 */
#include "options.h"

#include <charconv>

#include "plat/script.h"

namespace {

// The play script's commands, wrapped under the --script line of the help.
std::string ScriptCommandsText() {
  constexpr size_t kIndent = 20;
  constexpr size_t kWidth = 96;
  std::string text;
  std::string line(kIndent, ' ');
  const std::vector<std::string_view> names = plat::script::CommandNames();
  for (size_t i = 0; i < names.size(); ++i) {
    std::string word(names[i]);
    if (i + 1 < names.size()) word += ',';
    // A word needs its own length plus one space. With 90 characters on the line, a 5-character
    // word gives 96 and stays, while a 6-character one gives 97 and wraps. The first test keeps a
    // word too long for any line from leaving an indent-only line before it.
    if (line.size() > kIndent && line.size() + 1 + word.size() > kWidth) {
      text += line + "\n";
      line.assign(kIndent, ' ');
    }
    if (line.size() > kIndent) line += ' ';
    line += word;
  }
  // The loop adds a line to the text only when the next word overflows it, so the last line is
  // still pending here.
  return text + line + "\n";
}

// The whole text must be a number: from_chars stops at the first character it can't use, so "60x"
// leaves ptr short of end and fails. Empty text, a leading space or plus sign, a value too large
// for T and, for an unsigned T, a minus sign fail as well.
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
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it as an option. It is taken whatever it looks like, even with leading dashes. False means
    // the command line ended first.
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
      if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0)
        return {{}, "--frames needs a count of frames (0 or more)"};
    } else if (a == "--seed") {
      if (!value(v) || !ParseNumber(v, o.seed)) return {{}, "--seed needs a whole number from 0 to 4294967295"};
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return {{}, "--data-dir needs a folder"};
      o.dataDir = v;
    } else if (a == "--window") {
      const size_t x = value(v) ? v.find('x') : std::string::npos;
      int w = 0, h = 0;
      // The missing x must be tested first, since the substr calls rely on its position.
      // "1280x720" has x at 4 and splits into "1280" and "720"; "1280x720x2" fails because "720x2"
      // is not a number.
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 16384 || h > 16384)
        return {{}, "--window needs a size like 1280x720 (64 to 16384 pixels each way)"};
      o.windowWidth = w;
      o.windowHeight = h;
    } else if (a == "--sim-time") {
      o.simTime = true;
    } else if (a == "--developer") {
      o.developer = true;
    } else if (a == "--script") {
      // An empty value is refused because an empty path in Options means the option was not given.
      if (!value(v) || v.empty()) return {{}, "--script needs a play script file"};
      o.script = v;
    } else if (a == "--shots") {
      if (!value(v) || v.empty()) return {{}, "--shots needs a folder"};
      o.shotsDir = v;
    } else if (a == "--art-sheet") {
      if (!value(v) || v.empty()) return {{}, "--art-sheet needs a PNG file to write"};
      o.artSheet = v;
    } else {
      return {{}, "unknown option '" + a + "' (see --help)"};
    }
  }
  return {o, {}};
}

// The defaults quoted here are typed by hand, so a changed default in Options needs the same
// change in this text.
std::string UsageText() {
  return "Usage: tidecrown [options]\n"
         "Plays in a window when a display exists (DISPLAY or WAYLAND_DISPLAY), else headless.\n"
         "  --headless        run without a window and print a transcript\n"
         "  --frames N        headless: how many frames to run (default 600, 10 s at 60 fps)\n"
         "  --window WxH      window size in pixels (default 1280x720); also the size of\n"
         "                    headless screenshots\n"
         "  --sim-time        window: step 1/60 s per frame as fast as possible (replays);\n"
         "                    a script draws only the frames it photographs\n"
         "  --seed N          seed of the game's random source (default 1)\n"
         "  --script FILE     run a play script and exit: 0 passed, 1 failed (also when the\n"
         "                    game logs an error the script does not allow); without --data-dir it\n"
         "                    plays on a fresh temporary profile. Its commands:\n" +
         ScriptCommandsText() +
         "  --shots DIR       where screenshots go (default: ./shots for scripts,\n"
         "                    DATA/screenshots for F12)\n"
         "  --data-dir DIR    where saves live (default $XDG_DATA_HOME/tidecrown or\n"
         "                    ~/.local/share/tidecrown)\n"
         "  --developer       the developer setting: the lobby's RESET, DOUBLE and TEST buttons,\n"
         "                    the machines' test panel (information button 3), and the script\n"
         "                    lines player level N and player chips N\n"
         "  --art-sheet FILE  write every picture of resources/Art on one labelled sheet\n"
         "                    (a PNG) and exit\n"
         "  --help            this text\n"
         "Keys in the window: mouse = touch, Esc or Backspace = back, O = turn the device,\n"
         "F1 = debug overlay, F12 = screenshot.\n";
}
