// Every machine's data files, each damaged in turn (missing, not JSON, empty, an empty row, a key
// missing, a value out of every range or of the wrong type): the machine is never entered (the
// lobby shows again within 10 s, naming the machine, with the chips untouched and no spin booked),
// and the maths report's tables refuse to load, naming the file and the field.
//
// One game is booted per machine and each damaged file is put in place through the resource
// store (ResourceStore::AddText) before the machine is entered again; only a missing file needs a
// game of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "core/GUIManager.h"
#include "core/MyInfo.h"
#include "engine/machine/MachineMaths.h"
#include "engine/tests/support/TestBudget.h"
#include "game_driver.h"
#include "machine_player.h"
#include "plat/resources.h"
#include "plat/ui.h"
#include "rtp.h"
#include "temp_dir.h"

namespace {

// A machine's data files: what its controller and its maths entry read.
struct DataFile {
  int machine;
  const char* resource;
  // A strip table of runs whose first value is a run length: a run of 0 or fewer cells is skipped
  // by design (the cells left hold symbol 0), so -1 there is no fault.
  bool runsSkipNegative = false;
  // The maths report reads it too; the free machines' passing symbols are the game's only.
  bool reportReads = true;
};
constexpr DataFile kFiles[] = {
    {2, "Json/Slot_Win_Info/SymbolWin_Info0"},
    {2, "Json/Probability_Info"},
    {2, "Json/Free_Probability_Info"},
    {2, "Json/Slot_Free_SymbolList", false, false},
    {3, "Json/Poker_SymbolWin_Info"},
    {4, "Json/Slot_Win_Info/SymbolWin_Info4"},
    {5, "Json/Slot005_Normal_SymbolList"},
    {11, "Json/Slot_Win_Info/SymbolWin_Info11"},
    {11, "Json/Slot_Reel_Stript_Info/ReelStript_Info_11", true},
    {12, "Json/Slot_Win_Info/SymbolWin_Info12"},
    {12, "Json/Slot_Free_SymbolList", false, false},
    {13, "Json/Slot_Win_Info/SymbolWin_Info13"},
    {15, "Json/Slot_Win_Info/SymbolWin_Info15"},
    {15, "Json/Slot_Reel_Stript_Info/ReelStript_Info_15"},
    {15, "Json/Slot_Reel_Stript_Info/FreeReelStript_Info_15"},
    {16, "Json/Slot_Win_Info/SymbolWin_Info16"},
    {16, "Json/Slot_Reel_Stript_Info/ReelStript_Info_16", true},
    {16, "Json/Slot_Reel_Stript_Info/FreeReelStript_Info_16", true},
    {17, "Json/Slot_Win_Info/SymbolWin_Info17"},
    {21, "Json/Slot_Win_Info/SymbolWin_Info17"},
    {22, "Json/Slot_Win_Info/SymbolWin_Info22"},
    {22, "Json/Slot_Reel_Stript_Info/ReelStript_Info_22", true},
};

// A damage done to a file's text: the text to put in its place, and the key it breaks ("" when
// the damage is to the whole file).
struct Damaged {
  std::string text;
  std::string key;
};

// The first number or text in the file, depth first, and the member of the object that holds it.
struct Leaf {
  nlohmann::json* object = nullptr;
  std::string key;
  nlohmann::json* value = nullptr;
};
std::optional<Leaf> FirstLeaf(nlohmann::json& j, nlohmann::json* object = nullptr, const std::string& key = {}) {
  if (j.is_number() || j.is_string()) return object ? std::optional<Leaf>(Leaf{object, key, &j}) : std::nullopt;
  if (j.is_array()) {
    for (nlohmann::json& e : j)
      if (auto leaf = FirstLeaf(e, object, key)) return leaf;
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (auto leaf = FirstLeaf(it.value(), &j, it.key())) return leaf;
  }
  return std::nullopt;
}

struct Mutation {
  const char* name;
  Damaged (*apply)(const std::string& original);
};

Damaged Whole(const char* text) { return {text, ""}; }
template <class V>
Damaged Value(const std::string& original, V value) {
  nlohmann::json j = nlohmann::json::parse(original);
  std::optional<Leaf> leaf = FirstLeaf(j);
  if (!leaf) return {original, "?"};
  *leaf->value = value;
  return {j.dump(), leaf->key};
}

const Mutation kMutations[] = {
    {"missing", [](const std::string&) { return Whole(""); }},
    {"not JSON", [](const std::string&) { return Whole(R"([{"SI": 1,)"); }},
    {"[]", [](const std::string&) { return Whole("[]"); }},
    {"[{}]", [](const std::string&) { return Whole("[{}]"); }},
    {"a key missing",
     [](const std::string& original) {
       nlohmann::json j = nlohmann::json::parse(original);
       std::optional<Leaf> leaf = FirstLeaf(j);
       if (!leaf) return Damaged{original, "?"};
       leaf->object->erase(leaf->key);
       return Damaged{j.dump(), leaf->key};
     }},
    {"2^31 - 1", [](const std::string& original) { return Value(original, 2147483647); }},
    {"-1", [](const std::string& original) { return Value(original, -1); }},
    {"1e300", [](const std::string& original) { return Value(original, 1e300); }},
    {"\"abc\"", [](const std::string& original) { return Value(original, "abc"); }},
};

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

uint64_t Chips() { return DataManager::Player()->Holdings(); }

// Enters the machine from the lobby and expects to be back there, told which machine would not
// open; then the maths entry's tables are expected to be refused naming the file and the key.
void ExpectRefused(machine_play::MachinePlayer& player, const DataFile& file, const Damaged& damage) {
  plat::testing::GameDriver& d = player.driver();
  const uint64_t chips = Chips();
  const int spins = DataManager::Instance()->spinLedger.SpinCount();
  std::string why;
  ASSERT_TRUE(player.PressPlay(why)) << why;
  constexpr const char* kNotice = "Canvas/Panel_Popup/Interrupted_Game_Popup/txt_message";
  GUIManager* gui = GUIManager::Instance();
  const bool back = d.waitUntil(
      [&] {
        plat::GameObject* notice = d.find(kNotice);
        plat::GameObject* loading = d.find("Canvas/Panel_Loading/etc");
        return !gui->slot_obj && gui->IsLobby() && notice && notice->activeInHierarchy() &&
               !(loading && loading->activeInHierarchy());
      },
      10.0f);
  ASSERT_TRUE(back) << "still in machine " << file.machine;
  const plat::Text* text = d.find(kNotice)->GetComponent<plat::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->text.find(fmt::format("S{:03}", file.machine)), std::string::npos) << text->text;
  plat::GameObject* title = d.find("Canvas/Panel_Popup/Interrupted_Game_Popup/title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<plat::Text>()->text, "MACHINE CLOSED");
  EXPECT_EQ(Chips(), chips);
  EXPECT_EQ(DataManager::Instance()->spinLedger.SpinCount(), spins);
  gui->DestroyPopup();
  d.log().clear();
  if (!file.reportReads) return;

  const std::string fault = rtp::PrepareFault(*MachineMathsRegistry::Find(file.machine));
  EXPECT_NE(fault.find(file.resource), std::string::npos) << fault;
  if (!damage.key.empty()) {
    EXPECT_NE(fault.find(damage.key), std::string::npos) << fault;
  }
}

// Under the sanitizers, one damage of each kind on one file of each family.
bool InBudget(const DataFile& file, size_t mutation) {
  if (!test_budget::kSanitized) return true;
  return (file.machine == 3 || file.machine == 15 || file.machine == 11) && mutation % 3 == 1;
}

class DataFaultsTest : public ::testing::TestWithParam<int> {};

TEST_P(DataFaultsTest, EveryDamagedFileKeepsThePlayerInTheLobbyAndTheReportRefusesIt) {
  const int machine = GetParam();
  const std::filesystem::path source = SLOT_RESOURCES_DIR;
  machine_play::MachinePlayer player(&rtp::RegisterGameWithTestMachine, {.machine = machine});
  std::string why;
  ASSERT_TRUE(player.Start(why)) << why;
  for (const DataFile& file : kFiles) {
    if (file.machine != machine) continue;
    const std::string original = ReadText(source / (std::string(file.resource) + ".json"));
    for (size_t m = 1; m < std::size(kMutations); ++m) {
      if (!InBudget(file, m) || (file.runsSkipNegative && std::string(kMutations[m].name) == "-1")) continue;
      SCOPED_TRACE(fmt::format("{} {}", file.resource, kMutations[m].name));
      const Damaged damage = kMutations[m].apply(original);
      plat::ResourceStore::Current()->AddText(file.resource, damage.text);
      ExpectRefused(player, file, damage);
      plat::ResourceStore::Current()->AddText(file.resource, original);
      if (HasFatalFailure()) return;
    }
  }
}

TEST_P(DataFaultsTest, AMissingFileKeepsThePlayerInTheLobbyAndTheReportRefusesIt) {
  const int machine = GetParam();
  for (const DataFile& file : kFiles) {
    if (file.machine != machine || !InBudget(file, 0)) continue;
    SCOPED_TRACE(file.resource);
    plat::testing::TempDir copy("tidecrown-missing");
    std::filesystem::copy(SLOT_RESOURCES_DIR, copy.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy.path() / (std::string(file.resource) + ".json"));
    machine_play::MachinePlayer player(&rtp::RegisterGameWithTestMachine,
                                       {.machine = machine, .resources = copy.path()});
    std::string why;
    ASSERT_TRUE(player.Start(why)) << why;
    ExpectRefused(player, file, {});
    if (HasFatalFailure()) return;
  }
}

std::vector<int> Machines() {
  std::vector<int> machines;
  for (const DataFile& file : kFiles)
    if (machines.empty() || machines.back() != file.machine) machines.push_back(file.machine);
  return machines;
}

INSTANTIATE_TEST_SUITE_P(Machines, DataFaultsTest, ::testing::ValuesIn(Machines()),
                         [](const ::testing::TestParamInfo<int>& info) { return fmt::format("S{:03}", info.param); });

}  // namespace
