/*
 * Holds the process-wide table of machine maths entries, keyed by machine number.
 */
#include "engine/MachineMaths.h"

#include <algorithm>
#include <map>

namespace {
// Built on the first call, so registration works even during static initialisation.
std::map<int, MachineMathsEntry>& Entries() {
  static std::map<int, MachineMathsEntry> entries;
  return entries;
}
}  // namespace

void MachineMathsRegistry::Register(MachineMathsEntry entry) {
  // Copied out first, because the entry is moved from in the next statement.
  const int machine = entry.machine;
  Entries().insert_or_assign(machine, std::move(entry));
}

const MachineMathsEntry* MachineMathsRegistry::Find(int machine) {
  const auto it = Entries().find(machine);
  return it == Entries().end() ? nullptr : &it->second;
}

// The map's order makes the result ascend by machine number.
std::vector<const MachineMathsEntry*> MachineMathsRegistry::All() {
  std::vector<const MachineMathsEntry*> all;
  for (const auto& [machine, entry] : Entries()) all.push_back(&entry);
  return all;
}
