/*
 * Forks a child that arms a step name, installs KillHook as the file fault hook and runs the work;
 * the parent reads from the wait status whether SIGKILL ended it.
 */
#include "kill_point.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "plat/files.h"
#include "plat/log.h"

namespace plat::testing {
namespace {

std::string& ArmedStep() {
  static std::string step;
  return step;
}

int KillHook(std::string_view step, const std::filesystem::path&) {
  // An exact comparison: a name that matches no step never fires the kill.
  if (step == ArmedStep()) ::raise(SIGKILL);
  return 0;
}

}  // namespace

const std::vector<std::string_view>& AtomicWriteSteps() {
  static const std::vector<std::string_view> steps = {"create", "write",  "chmod",    "fsync",
                                                      "close",  "rename", "dir-fsync"};
  return steps;
}

bool KilledAt(std::string_view step, const std::function<void()>& work) {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    Log::SetEcho(false);
    // Set after the fork, so the parent's own step and hook stay untouched.
    ArmedStep() = std::string(step);
    SetFileFaultHook(&KillHook);
    work();
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return false;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace plat::testing
