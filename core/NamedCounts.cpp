#include "core/NamedCounts.h"

#include <mutex>
#include <string>
#include <unordered_set>

namespace named_counts {

// The run's one store of names behind a lock, and each thread's set of the names it has already
// found there, so that a name booked again costs a hash and no lock.
std::string_view Intern(std::string_view name) {
  thread_local std::unordered_set<std::string_view> seen;
  if (const auto it = seen.find(name); it != seen.end()) return *it;
  static std::mutex lock;
  static std::unordered_set<std::string> store;  // nodes never move: views of them stay valid
  std::string_view stored;
  {
    std::lock_guard<std::mutex> hold(lock);
    stored = *store.emplace(name).first;
  }
  seen.insert(stored);
  return stored;
}

}  // namespace named_counts
