#pragma once
// S002 entered from the lobby with its tables, sounds and the generator's tables copied from the
// game's resources, and the double-up offer and card game in the scene.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/doubleup/DoubleUpJoinTemplates.h"
#include "engine/doubleup/DoubleUpPanel.h"
#include "S002.h"
#include "StackedFixture.h"

namespace s002_test {

inline std::string GameResource(const std::string& relative) {
  std::ifstream in(std::filesystem::path(SLOT_RESOURCES_DIR) / relative, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WithOffer(plat::Registries& r) {
  stacked_test::WithScene<RegisterS002>(r);
  RegisterDoubleUp(r);
  RegisterDoubleUpJoin(r);
}

class S002Fixture : public stacked_test::StackedFixture {
 protected:
  S002Fixture()
      : StackedFixture(&WithOffer, s002::kNumber, [](StackedFixture& f) {
          // Its pay table, sounds and the generator's tables go by machine number 0.
          for (const char* r : {"Json/Slot_Win_Info/SymbolWin_Info0.json", "Sounds/000/clips.json",
                                "Json/Probability_Info.json", "Json/Free_Probability_Info.json"})
            f.WriteResource(r, GameResource(r));
        }) {}
};

}  // namespace s002_test
