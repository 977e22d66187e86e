// The names that follow a machine's number, for one-, two- and three-digit numbers.
#include "engine/machine/MachineNames.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(MachineNames, FollowTheNumberWrittenWithThreeDigits) {
  struct Case {
    int number;
    const char* art;
    const char* root;
    const char* machine;
    const char* reel;
  };
  // Shorter numbers are padded with zeros on the left, so 6 gives "006" and 21 gives "021", while
  // 930 already fills the three digits.
  const Case cases[] = {
      {0, "000", "S000", "Prefab/000", "Prefab/000_Reel"},
      {6, "006", "S006", "Prefab/006", "Prefab/006_Reel"},
      {21, "021", "S021", "Prefab/021", "Prefab/021_Reel"},
      {930, "930", "S930", "Prefab/930", "Prefab/930_Reel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(machine_names::Art(c.number), c.art);
    EXPECT_EQ(machine_names::Root(c.number), c.root);
    EXPECT_EQ(machine_names::TemplatePath(c.number), c.machine);
    // The second argument is joined to the path with an underscore.
    EXPECT_EQ(machine_names::TemplatePath(c.number, "Reel"), c.reel);
  }
  EXPECT_EQ(machine_names::TemplatePath(15, "BigSymbol"), "Prefab/015_BigSymbol");
}

TEST(MachineNames, NameALayoutAfterTheNumberLeavingItsOtherFields) {
  // A type local to this test is accepted, so NameLayout works on any struct with suitable members
  // rather than one fixed layout type.
  struct Layout {
    std::string path, name, art, reelPath, symbolPath;
    int rows = 3;
  } layout;
  // Differs from the default of 3, so a layout reset to its defaults would fail the last check.
  layout.rows = 4;
  machine_names::NameLayout(layout, 12);
  EXPECT_EQ(layout.path, "Prefab/012");
  EXPECT_EQ(layout.name, "S012");
  EXPECT_EQ(layout.art, "012");
  EXPECT_EQ(layout.reelPath, "Prefab/012_Reel");
  EXPECT_EQ(layout.symbolPath, "Prefab/012_Symbol");
  EXPECT_EQ(layout.rows, 4);
}

}  // namespace
