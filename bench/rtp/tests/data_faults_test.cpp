// Every file each machine reads, whether it pays from it or not, damaged in turn (missing, not
// JSON, empty, an empty row, a key missing, a value out of every range or of the wrong type; a row
// listed again, removed or out of order where the table fixes its rows; on the strip tables of
// runs, a reel's runs empty or of unequal lengths and a symbol the machine lacks or no int holds):
// the machine is never entered (the lobby shows again within 10 s, naming the machine, with the
// chips untouched and no spin booked), and the maths report's tables refuse to load, naming the
// file and the field. A machine that pays nothing from a table takes any of sound form, empty too.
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

// A machine's data files: every file its controller and its maths entry read, whether they pay
// from it or not.
struct DataFile {
  int machine;
  const char* resource;
  // A strip table of runs whose first value is a run length: a run of 0 or fewer cells is skipped
  // by design (the cells left hold symbol 0), so -1 there is no fault.
  bool runsSkipNegative = false;
  // The maths report reads it too (the machines that pay nothing from a file, and the free
  // machines' passing symbols, are the game's only).
  bool reportReads = true;
  // The shape its rows must keep: one row per key or position (the first row listed again is
  // damage), every row needed (the last row removed is damage), rows in ascending order.
  bool oneRowPerKey = false;
  bool lastRowNeeded = false;
  bool ascending = false;
  // A strip table of runs, given the strip damages too.
  bool runStrips = false;
  // The machine's game allows the file to be missing (it pays nothing from it).
  bool mayBeMissing = false;
  // An empty table is sound.
  bool emptyIsSound = false;
};
constexpr DataFile Pays(int machine, const char* resource, bool lastRowNeeded = true) {
  return {machine, resource, false, true, true, lastRowNeeded};
}
// A pay table the machine reads but pays nothing from: any table of sound form, an empty one too
// (the cabinets ship theirs empty).
constexpr DataFile Unpaid(int machine, const char* resource, bool mayBeMissing = false) {
  return {machine, resource, false, false, true, false, false, false, mayBeMissing, true};
}
constexpr DataFile Strips(int machine, const char* resource, bool runsSkipNegative = true) {
  return {machine, resource, runsSkipNegative, true, true, true, false, true};
}
constexpr DataFile kFiles[] = {
    Unpaid(0, "Json/Slot_Win_Info/SymbolWin_Info0", true),
    Unpaid(1, "Json/Slot_Win_Info/SymbolWin_Info1"),
    {1, "Json/Slot_Normal_SymbolList", false, false},
    // Its last row (the wild on five reels) pays no line the generator lays.
    Pays(2, "Json/Slot_Win_Info/SymbolWin_Info0", false),
    {2, "Json/Probability_Info", false, true, false, true},
    {2, "Json/Free_Probability_Info", false, true, true, false, true},
    {2, "Json/Slot_Free_SymbolList", false, false},
    {3, "Json/Poker_SymbolWin_Info", false, true, true, true},
    Pays(4, "Json/Slot_Win_Info/SymbolWin_Info4", false),
    {5, "Json/Slot005_Normal_SymbolList", false, true, true, true},
    Unpaid(5, "Json/Slot_Win_Info/SymbolWin_Info5"),
    Unpaid(6, "Json/Slot_Win_Info/SymbolWin_Info6"),
    Unpaid(7, "Json/Slot_Win_Info/SymbolWin_Info7"),
    Unpaid(9, "Json/Slot_Win_Info/SymbolWin_Info9"),
    Unpaid(10, "Json/Slot_Win_Info/SymbolWin_Info10"),
    Pays(11, "Json/Slot_Win_Info/SymbolWin_Info11"),
    Strips(11, "Json/Slot_Reel_Stript_Info/ReelStript_Info_11"),
    Pays(12, "Json/Slot_Win_Info/SymbolWin_Info12"),
    {12, "Json/Slot_Free_SymbolList", false, false},
    Pays(13, "Json/Slot_Win_Info/SymbolWin_Info13"),
    Unpaid(14, "Json/Slot_Win_Info/SymbolWin_Info0", true),
    Pays(15, "Json/Slot_Win_Info/SymbolWin_Info15"),
    Strips(15, "Json/Slot_Reel_Stript_Info/ReelStript_Info_15", false),
    Strips(15, "Json/Slot_Reel_Stript_Info/FreeReelStript_Info_15", false),
    Pays(16, "Json/Slot_Win_Info/SymbolWin_Info16"),
    Strips(16, "Json/Slot_Reel_Stript_Info/ReelStript_Info_16"),
    Strips(16, "Json/Slot_Reel_Stript_Info/FreeReelStript_Info_16"),
    Pays(17, "Json/Slot_Win_Info/SymbolWin_Info17"),
    Unpaid(20, "Json/Slot_Win_Info/SymbolWin_Info20"),
    Pays(21, "Json/Slot_Win_Info/SymbolWin_Info17"),
    Pays(22, "Json/Slot_Win_Info/SymbolWin_Info22"),
    Strips(22, "Json/Slot_Reel_Stript_Info/ReelStript_Info_22"),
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
  // The files the damage is one for; every file when null.
  bool (*appliesTo)(const DataFile& file) = nullptr;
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

// The file's top-level rows changed by `change` (the file untouched when it has fewer than two).
template <class Change>
Damaged Rows(const std::string& original, Change change, std::string key = {}) {
  nlohmann::json j = nlohmann::json::parse(original);
  if (!j.is_array() || j.size() < 2) return {original, ""};
  change(j);
  return {j.dump(), std::move(key)};
}
void FirstAgain(nlohmann::json& rows) { rows.insert(rows.begin(), rows[0]); }
void LastRemoved(nlohmann::json& rows) { rows.erase(rows.size() - 1); }

// The strip table's first reel changed by `change`; the fault names the reel and `field`.
template <class Change>
Damaged FirstReel(const std::string& original, Change change, const std::string& field = "\"SI\"") {
  nlohmann::json j = nlohmann::json::parse(original);
  change(j[0]);
  return {j.dump(), "reel 1: " + field};
}
bool IsRunStrips(const DataFile& file) { return file.runStrips; }

const Mutation kMutations[] = {
    {"missing", [](const std::string&) { return Whole(""); }},
    {"not JSON", [](const std::string&) { return Whole(R"([{"SI": 1,)"); }},
    {"[]", [](const std::string&) { return Whole("[]"); }, [](const DataFile& f) { return !f.emptyIsSound; }},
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
    {"the first row again", [](const std::string& original) { return Rows(original, FirstAgain); },
     [](const DataFile& f) { return f.oneRowPerKey; }},
    {"the last row removed", [](const std::string& original) { return Rows(original, LastRemoved); },
     [](const DataFile& f) { return f.lastRowNeeded; }},
    {"the first two rows swapped",
     [](const std::string& original) {
       return Rows(
           original, [](nlohmann::json& rows) { std::swap(rows[0], rows[1]); }, "WP");
     },
     [](const DataFile& f) { return f.ascending; }},
    {"a reel's runs empty",
     [](const std::string& original) {
       return FirstReel(original, [](nlohmann::json& reel) {
         reel = {{"SI", nlohmann::json::array()}, {"COUNT", nlohmann::json::array()}};
       });
     },
     IsRunStrips},
    {"a reel of an empty \"SI\" alone",
     [](const std::string& original) {
       return FirstReel(original, [](nlohmann::json& reel) { reel = {{"SI", nlohmann::json::array()}}; });
     },
     IsRunStrips},
    {"a reel's lengths differ",
     [](const std::string& original) {
       return FirstReel(original, [](nlohmann::json& reel) { reel["COUNT"].erase(reel["COUNT"].size() - 1); });
     },
     IsRunStrips},
    {"a symbol the machine lacks",
     [](const std::string& original) {
       return FirstReel(
           original, [](nlohmann::json& reel) { reel["SI"][0] = 99; }, "\"SI\"[0]");
     },
     IsRunStrips},
    {"a symbol of 2^63",
     [](const std::string& original) {
       return FirstReel(
           original, [](nlohmann::json& reel) { reel["SI"][0] = uint64_t{1} << 63; }, "\"SI\"[0]");
     },
     IsRunStrips},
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
      const Mutation& mutation = kMutations[m];
      if (!InBudget(file, m) || (file.runsSkipNegative && std::string(mutation.name) == "-1")) continue;
      if (mutation.appliesTo && !mutation.appliesTo(file)) continue;
      const Damaged damage = mutation.apply(original);
      if (damage.text == original) continue;  // a table shipped empty has no row to damage
      SCOPED_TRACE(fmt::format("{} {}", file.resource, mutation.name));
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
    if (file.machine != machine || !InBudget(file, 0) || file.mayBeMissing) continue;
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
