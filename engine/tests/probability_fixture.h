#pragma once
// A running game whose data manager holds a fresh player and whose probability generator is
// prepared for a 3-row, 5-reel, 25-line machine with the stacked-reel symbol set: normal symbols
// 0 .. 7, then the wild 20, the free-game symbol 21 and the jackpot 23.
//
// The generator's tables are the game's own data unless a test replaces one. The machine's pay
// table (machine 950): a run of 3, 4 or 5 of symbol s pays s + 2, 2s + 5 or 5s + 10; five wilds
// pay 100. The random source is scripted first, then seeded. The player has played the welcome
// script already.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/DataManager.h"
#include "core/LocalData.h"
#include "core/MyInfo.h"
#include "core/PlayerPrefsSerializer.h"
#include "core/tests/core_fixture.h"
#include "engine/reels/IntGrid.h"
#include "engine/paytable/PayTable.h"
#include "engine/probability/ProbabilityManager.h"
#include "engine/machine/Slot.h"
#include "core/SlotInfo.h"
#include "core/SpinInfo.h"
#include "plat/prefs.h"
#include "plat/random.h"

namespace prob_test {

constexpr int kRows = 3;
constexpr int kReels = 5;
constexpr int kFree = 21;
constexpr int kWild = 20;
constexpr int kMachine = 950;

inline std::string GameData(const std::string& name) {
  const auto path = std::filesystem::path(SLOT_RESOURCES_DIR) / "Json" / name;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string PayTableText() {
  std::string rows;
  auto add = [&rows](int s, int run, int pay) {
    if (!rows.empty()) rows += ",";
    rows += "{\"SI\":" + std::to_string(s) + ",\"WL\":" + std::to_string(run) + ",\"WP\":" + std::to_string(pay) + "}";
  };
  for (int s = 0; s < 8; ++s) {
    add(s, 3, s + 2);
    add(s, 4, 2 * s + 5);
    add(s, 5, 5 * s + 10);
  }
  add(kWild, 5, 100);
  return "[" + rows + "]";
}

inline IntGrid WindowOf(const SpinInfo& spin) {
  IntGrid w(kRows, kReels, -1);
  for (size_t k = 0; k < spin.symbolList.size() && k < kRows * kReels; ++k)
    w(static_cast<int>(k) / kReels, static_cast<int>(k) % kReels) = spin.symbolList[k];
  return w;
}

inline int Pays(const IntGrid& w) { return PayTable::CheckDivided(w, nullptr); }

inline int Count(const IntGrid& w, int symbol) {
  int n = 0;
  for (int v : w.cells()) n += v == symbol ? 1 : 0;
  return n;
}

// The reels that show the symbol at least once.
inline std::set<int> ReelsWith(const IntGrid& w, int symbol) {
  std::set<int> reels;
  for (int r = 0; r < w.rows(); ++r)
    for (int c = 0; c < w.cols(); ++c)
      if (w(r, c) == symbol) reels.insert(c);
  return reels;
}

// The symbol filling a whole reel, or -1 when the reel's rows differ.
inline int ReelSymbol(const IntGrid& w, int reel) {
  for (int r = 1; r < w.rows(); ++r)
    if (w(r, reel) != w(0, reel)) return -1;
  return w(0, reel);
}

class ProbabilityFixture : public core_test::CoreFixture {
 protected:
  ProbabilityFixture() {
    writeResource("Json/Slot_Win_Info/SymbolWin_Info950.json", PayTableText());
    writeResource("Json/Probability_Info.json", GameData("Probability_Info.json"));
    writeResource("Json/Free_Probability_Info.json", GameData("Free_Probability_Info.json"));
  }

  // Starts the game with the random source seeded, the machine's symbols and pay table in place
  // and the generator prepared for it.
  void launch(uint32_t seed = 1) {
    plat::EngineConfig cfg = config();
    auto source = std::make_unique<plat::ScriptedSource>(plat::ScriptedSource::Fallback::Seeded, seed);
    rng = source.get();
    cfg.random = std::move(source);
    restart(std::move(cfg));
    Slot::AddNormalSymbol(8);
    Slot::AddSpecialSymbol(kWild);
    Slot::AddSpecialSymbol(kFree);
    Slot::AddSpecialSymbol(23);
    PayTable::SetPayTable(kMachine, kRows, kReels, 25);
    dm = DataManager::Instance();
    ASSERT_TRUE(dm && dm->IsReady()) << (dm ? dm->StartupError() : "no data manager");
    player = dm->myInfo.get();
    slot = dm->slotInfo.get();
    player->SetWelcome(false);  // a returning player unless a test plays the welcome script
    slot->TotalBet = 250;
    slot->Bet = 10;
    pm = ProbabilityManager::Instance();
    ASSERT_NE(pm, nullptr);
    pm->Set(kRows, kReels, 25, 1, 3);
  }

  IntGrid normalSpin() {
    SpinInfo spin;
    pm->NormalGameStrip(spin);
    EXPECT_EQ(spin.symbolList.size(), static_cast<size_t>(kRows * kReels));
    return WindowOf(spin);
  }

  IntGrid freeSpin(int reelSet) {
    SpinInfo spin;
    spin.symbolList = {99};  // the generator empties the list first
    pm->FreeGameStrip(spin, reelSet);
    EXPECT_EQ(spin.symbolList.size(), static_cast<size_t>(kRows * kReels));
    return WindowOf(spin);
  }

  std::string storedRecord() const { return plat::PlayerPrefs::GetString(ProbabilityManager::kPrefsKey); }
  LocalData storedPlayer() const {
    auto stored = PlayerPrefsSerializer<LocalData>::Load(MyInfo::kLocalDataKey);
    EXPECT_TRUE(stored.has_value());
    return stored.value_or(LocalData{});
  }

  plat::ScriptedSource* rng = nullptr;
  DataManager* dm = nullptr;
  MyInfo* player = nullptr;
  SlotInfo* slot = nullptr;
  ProbabilityManager* pm = nullptr;
};

}  // namespace prob_test
