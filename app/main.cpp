// The game program: in a window when a display exists (and the window front end is built),
// otherwise headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "headless.h"
#include "options.h"
#include "plat/engine.h"
#include "plat/log.h"
#include "plat/script.h"
#include "plat_sdl/art.h"
#ifdef SLOT_HAVE_SDL
#include "plat_sdl/frontend.h"
#endif

namespace {

// A variable that is unset or set to an empty string counts as no display, and one non-empty value
// is enough. Nothing is opened to test it.
bool HaveDisplay() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(var);
    if (v && *v) return true;
  }
  return false;
}

#ifdef SLOT_HAVE_SDL
// The script pointer may be null, which means a run without a play script. A setup failure is
// reported twice, on stderr and in an error box, because a player who started the game from a
// desktop may see no terminal.
int RunWindowed(const Options& options, const plat::script::Script* script) {
  std::string error;
  std::optional<RunSetup> setup = MakeRunSetup(options, true, error);
  if (!setup) {
    std::fprintf(stderr, "tidecrown: %s\n", plat::EscapeControlChars(error).c_str());
    plat::sdl::ShowErrorBox("Tidecrown", error);
    return 1;
  }
  plat::sdl::WindowOptions window;
  window.width = options.windowWidth;
  window.height = options.windowHeight;
  window.simTime = options.simTime;
  window.shotsDir = setup->shotsDir;
  // The config is moved out of setup here, so afterwards only its other fields still hold their
  // values. The temporary profile is removed once RunWindow has returned, when the run no longer
  // needs it.
  const int code =
      plat::sdl::RunWindow(std::move(setup->config), window, &BootFirstScene, script, {setup->random, setup->clock});
  RemoveTempProfile(*setup);
  return code;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  // A line at a time, so that a transcript sent to a file survives an interrupt.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::vector<std::string> args(argv + 1, argv + argc);
  ParsedOptions parsed = ParseOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "tidecrown: %s\n", plat::EscapeControlChars(parsed.error).c_str());
    // Status 2 marks a command line or play script that could not be read; a failure later on
    // gives 1.
    return 2;
  }
  const Options& options = *parsed.options;
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  // This comes after the help and before the script is parsed, so --art-sheet wins over --script
  // and no game is started.
  if (!options.artSheet.empty()) {
    plat::sdl::ArtLibrary art(plat::EngineConfig{}.resourcesDir / "Art");
    std::string error;
    if (!plat::sdl::WriteContactSheet(art, options.artSheet, error)) {
      std::fprintf(stderr, "tidecrown: the contact sheet was not written: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  std::optional<plat::script::Script> script;
  if (!options.script.empty()) {
    plat::script::ParseResult p = plat::script::ParseFile(options.script);
    if (!p.script) {
      for (const std::string& e : p.errors)
        std::fprintf(stderr, "tidecrown: %s\n", plat::EscapeControlChars(e).c_str());
      return 2;
    }
    script = std::move(p.script);
  }
  // The pointer refers into the local optional, which lives until main returns and so outlasts
  // either kind of run.
  const plat::script::Script* s = script ? &*script : nullptr;
  if (!options.headless && HaveDisplay()) {
#ifdef SLOT_HAVE_SDL
    return RunWindowed(options, s);
#else
    std::fputs("tidecrown: built without the window front end; running headless\n", stderr);
#endif
  }
  return RunHeadless(options, s);
}
