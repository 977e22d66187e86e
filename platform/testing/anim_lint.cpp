/*
 * Starts a fresh engine for each call, runs the registration function over it, then lists the
 * template paths or lints templates. Lint problems are not returned by the linter: they go to the
 * log, where a capture opened before the engine collects them and Errors picks out the error
 * entries.
 */
#include "anim_lint.h"

#include <cctype>
#include <memory>

#include "plat/anim.h"
#include "plat/engine.h"
#include "plat/log.h"
#include "plat/resources.h"

namespace plat::testing {

namespace {

constexpr const char* kEngineRunning = "the lint makes its own engine, but another engine is running";

std::unique_ptr<Engine> StartEngine(RegisterGameFn registerGame) {
  EngineConfig cfg;
  cfg.fixedDelta = 1.0f / 64.0f;
  auto engine = std::make_unique<Engine>(std::move(cfg));
  // Installed before registration so registerGame and the builders find the library.
  AnimLibrary::Of(*engine);
  RunRegisterGame(*engine, registerGame);
  return engine;
}

std::vector<std::string> Errors(const LogCapture& cap) {
  std::vector<std::string> out;
  for (const LogEntry& e : cap.entries())
    if (e.level == LogLevel::Error) out.push_back(e.text);
  return out;
}

}  // namespace

std::vector<std::string> TemplatePaths(RegisterGameFn registerGame) {
  if (Engine::currentOrNull()) {
    // The result holds paths, so the problem cannot travel in it as it does in the lint functions;
    // it fails the test instead.
    ADD_FAILURE() << kEngineRunning;
    return {};
  }
  auto engine = StartEngine(registerGame);
  return ResourceStore::Of(*engine).templates().paths();
}

std::vector<std::string> LintTemplateAt(RegisterGameFn registerGame, std::string_view path) {
  if (Engine::currentOrNull()) return {kEngineRunning};
  LogCapture cap;
  {
    // The inner scope destroys the engine before Errors reads the capture, so what shutdown logs
    // is counted too.
    auto engine = StartEngine(registerGame);
    if (const Template* t = ResourceStore::Of(*engine).templates().find(path)) {
      LintTemplate(*t);
    } else {
      // Logged rather than returned, so an unknown path comes back through the capture like a lint
      // error and not as an empty, passing list.
      Log::Error(fmt::format("LintTemplateAt():: no template '{}'", path));
    }
  }
  return Errors(cap);
}

std::vector<std::string> LintAllTemplates(RegisterGameFn registerGame) {
  if (Engine::currentOrNull()) return {kEngineRunning};
  LogCapture cap;
  {
    auto engine = StartEngine(registerGame);
    TemplateRegistry& reg = ResourceStore::Of(*engine).templates();
    for (const std::string& p : reg.paths())
      if (const Template* t = reg.find(p)) LintTemplate(*t);
  }
  return Errors(cap);
}

std::string TemplateTestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string out;
  // The cast matters for non-ASCII bytes: std::isalnum is undefined for negative values.
  for (char c : info.param) out += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return out.empty() ? "empty" : out;
}

}  // namespace plat::testing
