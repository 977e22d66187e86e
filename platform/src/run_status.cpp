/*
 * Keeps, for the whole process, the stores whose last save failed and the reason start-up stopped,
 * in one State that lives until Reset() replaces it; a failure stays listed until Saved() is
 * called for that store.
 */
#include "plat/run_status.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace plat {
namespace {

struct State {
  std::vector<std::pair<std::string, std::string>> failing;  // store, reason; in order of failure
  std::string startupError;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void RunStatus::SaveFailed(std::string_view store, std::string_view reason) {
  auto& failing = state().failing;
  auto it = std::find_if(failing.begin(), failing.end(), [&](const auto& f) { return f.first == store; });
  if (it == failing.end()) {
    failing.emplace_back(std::string(store), std::string(reason));
  } else {
    // A repeated failure updates the reason but keeps its place, so SaveProblem() goes on naming
    // the store that has been failing longest.
    it->second = std::string(reason);
  }
}

void RunStatus::Saved(std::string_view store) {
  std::erase_if(state().failing, [&](const auto& f) { return f.first == store; });
}

std::string RunStatus::SaveProblem() {
  const auto& failing = state().failing;
  if (failing.empty()) return {};
  return failing.front().first + ": " + failing.front().second;
}

void RunStatus::StartupStopped(std::string_view reason) {
  // The first reason wins; later ones are dropped.
  if (state().startupError.empty()) state().startupError = std::string(reason);
}

const std::string& RunStatus::StartupError() { return state().startupError; }

void RunStatus::Reset() { state() = State{}; }

}  // namespace plat
