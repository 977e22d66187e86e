// The machines the game registers are those their folders declare (the list CMake writes from
// each machines/<family>/sNNN/machine.cmake): the catalogue's unlocked machines, the ones the
// every-machine test plays, each registering its template and maths entry under its number.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "anim_lint.h"
#include "engine/machine/MachineMaths.h"
#include "every_machine.h"
#include "game_registry.h"
#include "plat/log.h"

namespace {

// S001 takes no stake: it books its presses itself and registers no maths entry.
constexpr int kWithoutStake = 1;

TEST(DeclaredMachines, AreTheMachinesTheEveryMachineTestPlays) {
  std::vector<int> declared;
  for (const DeclaredMachine& machine : DeclaredMachines()) declared.push_back(machine.number);
  std::vector<int> played = every_machine::CatalogueMachines();
  std::sort(declared.begin(), declared.end());
  std::sort(played.begin(), played.end());
  EXPECT_EQ(declared, played) << "the machine folders and the catalogue's unlocked entries differ";
}

TEST(DeclaredMachines, EachRegistersItsTemplateAndMathsUnderItsNumberAlone) {
  for (const DeclaredMachine& machine : DeclaredMachines()) {
    SCOPED_TRACE(machine.name);
    // Alone: a machine needs nothing another registers, so the order only decides whose
    // definition of a shared clip stays.
    plat::LogCapture log;
    const std::vector<std::string> paths = plat::testing::TemplatePaths(machine.registerIn);
    EXPECT_EQ(log.count(plat::LogLevel::Error), 0);
    const std::string prefab = fmt::format("Prefab/{:03}", machine.number);
    EXPECT_NE(std::find(paths.begin(), paths.end(), prefab), paths.end()) << prefab << " is not registered";
    if (machine.number == kWithoutStake) continue;
    const MachineMathsEntry* entry = MachineMathsRegistry::Find(machine.number);
    ASSERT_NE(entry, nullptr) << "no maths entry under " << machine.number;
    EXPECT_TRUE(entry->name.starts_with(machine.name)) << entry->name;
  }
}

}  // namespace
