// Machine 004's reel machine on a test template of its reels: the draw lands on the reels, the
// win and the statistics are settled in the click, the lines not played turn Off as each reel
// lands, and a live pay table with nothing left stops the next reel at once.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "S004Reel.h"
#include "S004ReelMachine.h"
#include "S004Symbol.h"
#include "core/MyInfo.h"
#include "core/SlotInfo.h"
#include "engine/paylines/PayLineTemplates.h"
#include "engine/machine/Slot.h"
#include "engine/reels/Symbol.h"
#include "plat/builder.h"
#include "plat/log.h"
#include "plat/random.h"
#include "plat/resources.h"
#include "plat/template.h"
#include "plat/ui_builder.h"
#include "support/SlotFixture.h"

namespace {

// Drives the reel machine without its controller. Small builders make the reel, symbol and machine
// templates, and the fixture registers them and writes the shipped pay table into the test's
// resources. A test calls Open, sets lines, bet and chips, then hands Play a scripted random
// source. Play makes the spin's two calls and records when each reel leaves its loop and when it
// stands. The checks then hold the reels against the machine's last draw, and the timing, chips
// and statistics against worked values.
constexpr float kFrame = 1.0f / 64.0f;
// Play counts frames from 1, so -1 cannot be mistaken for a recorded frame.
constexpr int kNever = -1;
constexpr int kRows = 3;
constexpr int kCols = 4;
constexpr const char* kPath = "Prefab/934";
constexpr const char* kReelPath = "Prefab/934Reel";
constexpr const char* kSymbolPath = "Prefab/934Symbol";
constexpr plat::Vec2 kCell{200, 170};

plat::GameObject* BuildReel(plat::Builder& b) {
  plat::GameObject* root = b.root("Reel");
  b.add<S004Reel>(root);
  return root;
}

plat::GameObject* BuildSymbol(plat::Builder& b) {
  plat::GameObject* root = b.root("Symbol", kCell);
  Symbol* symbol = b.add<S004Symbol>(root);
  for (int k = 0; k < s004::kSymbols; ++k) {
    const plat::Sprite* sprite = b.sprite(fmt::format("S004Test/symbol_{}", k), kCell, std::nullopt, std::to_string(k));
    plat::Image* img = plat::ui::image(b, root, fmt::format("Symbol_{}", k), {0, 0, kCell.x, kCell.y}, sprite);
    // Appended in symbol order, so that entry k of the list is the image of symbol k; the draw's
    // numbers are compared with these indices.
    symbol->arrGoSymbols.emplace_back(&img->gameObject());
  }
  return root;
}

plat::GameObject* BuildMachine(plat::Builder& b) {
  plat::GameObject* root = b.root("S004ReelMachine", {1920, 1080});
  S004ReelMachine* reels = b.add<S004ReelMachine>(root);
  // Both clones are looked up by path, so the reel and symbol templates must be registered under
  // the same paths by the time this builder runs.
  if (plat::TemplateRegistry* t = b.templates()) {
    reels->reelClone.t = t->find(kReelPath);
    reels->symbolClone.t = t->find(kSymbolPath);
  }
  reels->reelRows = kRows;
  reels->reelCols = kCols;
  reels->symbolSize = kCell;
  reels->spacing = {10, 6};
  reels->reelStripsLength = 10;
  return root;
}

void Register(plat::Registries& registries) {
  RegisterPayLinesPool(registries);
  registries.templates.add(kReelPath, &BuildReel);
  registries.templates.add(kSymbolPath, &BuildSymbol);
  registries.templates.add(kPath, &BuildMachine);
}

// Reads the pay table from the source resources, so the tests follow its real rows. A file that
// cannot be opened gives an empty text, not an error here.
std::string TableText() {
  std::ifstream in(std::string(SLOT_RESOURCES_DIR) + "/Json/Slot_Win_Info/SymbolWin_Info4.json");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Frame numbers for each reel, counted from the press: left is the first frame seen spinning but
// no longer looping, stood the first one after that seen at rest. An event that is not seen stays
// kNever.
struct Trace {
  std::array<int, kCols> left{kNever, kNever, kNever, kNever};
  std::array<int, kCols> stood{kNever, kNever, kNever, kNever};
};

class S004ReelMachineTest : public slot_test::SlotFixture {
 protected:
  S004ReelMachineTest() : SlotFixture(kFrame, &Register) {
    writeResource("Sounds/004/clips.json", R"([{"name":"se_reelspin","length":30,"kind":"tick"},)"
                                           R"({"name":"se_reelstop","length":30,"kind":"blip"}])");
    writeResource("Json/Slot_Win_Info/SymbolWin_Info4.json", TableText());
  }
  // The source is held by pointer and the tests keep theirs on the stack, so it must not stay set
  // past a test, even one that ends in the middle of Play.
  ~S004ReelMachineTest() override { plat::ResultRandom::SetSource(nullptr); }

  void Open() {
    Slot::AddNormalSymbol(s004::kSymbols);
    const plat::Template* t = plat::Resources::Load<plat::Template>(kPath);
    ASSERT_NE(t, nullptr);
    plat::GameObject* root = plat::Instantiate(*t);
    machine = root ? root->GetComponent<S004ReelMachine>() : nullptr;
    ASSERT_NE(machine, nullptr);
    step(1);
    machine->Init(nullptr, 0, s004::kLines);
    step(1);
  }

  // The press as the controller makes it: the spin start, then the draw from `results`.
  Trace Play(plat::RandomSource& results) {
    Trace trace;
    plat::ResultRandom::SetSource(&results);
    machine->Spin();
    machine->OnSpinResponseSuccess();
    // Ends in the frame the last reel stands, before any win display has changed the symbols. The
    // bound of 768 frames, 12 s at 64 a second, keeps a reel that never stops from hanging the
    // test.
    for (int frame = 1; frame < 64 * 12 && trace.stood[kCols - 1] == kNever; ++frame) {
      step(1);
      for (int i = 0; i < kCols; ++i) {
        const Reel* reel = machine->GetReel(i);
        auto& left = trace.left[static_cast<size_t>(i)];
        auto& stood = trace.stood[static_cast<size_t>(i)];
        // A reel loops first and then runs out to its stop. Requiring isSpinning keeps a reel that
        // has not started from counting as having left.
        if (reel->isSpinning && left == kNever && !reel->looping) left = frame;
        if (left != kNever && stood == kNever && !reel->isSpinning) stood = frame;
      }
    }
    plat::ResultRandom::SetSource(nullptr);
    return trace;
  }

  // Valid straight after Play only: played cells are expected in Base even on a winning row,
  // because the Win state comes with the later display.
  void ExpectLandedOnTheDraw() {
    const s004::Window& w = machine->LastDraw().window;
    for (int reel = 0; reel < kCols; ++reel)
      for (int row = 0; row < kRows; ++row) {
        const Symbol* cell = machine->GetReel(reel)->GetStopSymbol(row);
        ASSERT_NE(cell, nullptr);
        // The window is indexed by row first and then by reel, the other way round from GetReel
        // and GetStopSymbol.
        EXPECT_EQ(cell->Index, w[static_cast<size_t>(row)][static_cast<size_t>(reel)])
            << "reel " << reel << " row " << row;
        const bool played = s004::LineOfRow(row) < info->RealPaylines;
        EXPECT_EQ(cell->state, played ? Symbol::States::Base : Symbol::States::Off)
            << "reel " << reel << " row " << row;
      }
  }

  plat::LogCapture log;
  S004ReelMachine* machine = nullptr;
};

TEST_F(S004ReelMachineTest, SetUpPlaysOneLineAndARefusedTableKeepsTheMachineClosed) {
  Open();
  EXPECT_TRUE(machine->payTableFault.empty()) << machine->payTableFault;
  EXPECT_EQ(machine->arr_payInfo.size(), 24u);
  EXPECT_EQ(info->RealPaylines, 1);
  EXPECT_EQ(me->SlotIndex, 4);
  EXPECT_EQ(machine->reels.size(), static_cast<size_t>(kCols));

  // The same set-up over a table whose last row repeats a key.
  std::string text = TableText();
  // Swaps 17 characters for 17, turning the last of the 24 rows (row 23 from zero) into a second
  // 1_3. The search needs the table's exact spacing, and replace throws if the text is not found.
  text.replace(text.rfind("{\"SI\": 9, \"WL\": 4"), 17, "{\"SI\": 1, \"WL\": 3");
  plat::ResourceStore::Current()->AddText(s004::kPayResource, text);
  const plat::Template* t = plat::Resources::Load<plat::Template>(kPath);
  ASSERT_NE(t, nullptr);
  S004ReelMachine* closed = plat::Instantiate(*t)->GetComponent<S004ReelMachine>();
  step(1);
  closed->Init(nullptr, 0, s004::kLines);
  EXPECT_NE(closed->payTableFault.find("Json/Slot_Win_Info/SymbolWin_Info4 row 23: key 1_3 is listed again"),
            std::string::npos)
      << closed->payTableFault;
  // A refused table must leave no reels at all, and the fault is logged once as a single error.
  EXPECT_TRUE(closed->reels.empty());
  EXPECT_EQ(log.errors(), 1) << log.dump();
  EXPECT_EQ(log.count(plat::LogLevel::Error, "the machine stays closed"), 1) << log.dump();
}

TEST_F(S004ReelMachineTest, ALosingRowLandsAndItsDeadPayTableStopsTheLastReelAtOnce) {
  Open();
  info->Bet = 1'000;
  me->Chip = 50'000;
  // One line: the middle row 5, 3, 9, 2 loses; the top row 1111 and the bottom row 0000 are not
  // played. After reel 2 both entries (5 and 3) are broken, so reel 3 leaves at once.
  plat::ScriptedSource results(plat::ScriptedSource::Fallback::Fail);
  // Five numbers a row, a roll and four symbols, with the middle row first as the one played. The
  // source fails on a draw past the end and nothing may remain, so the spin takes exactly 15.
  results.PushInts({500, 5, 3, 9, 2, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0});
  const Trace t = Play(results);
  EXPECT_EQ(results.remaining(), 0u);
  // At 64 frames a second the gaps are about 0.41 s and 1.41 s. The full wait for the last reel
  // would be 154 frames, 2.41 s, which the dead pay table cuts short.
  EXPECT_EQ(t.left[1] - t.left[0], 26);
  EXPECT_EQ(t.left[2] - t.left[1], 90);
  EXPECT_LE(t.left[3] - t.stood[2], 2);
  EXPECT_LT(t.left[3] - t.left[2], 154);
  ExpectLandedOnTheDraw();
  EXPECT_EQ(machine->livePayTable.LiveCount(), 0);
  // Play makes only the reel machine's calls, which do not take the stake, so a losing spin leaves
  // the chips as they were.
  EXPECT_EQ(me->Chip, 50'000u);
  EXPECT_EQ(me->GetSpinData().SpinCount, 1);
  EXPECT_EQ(me->GetSpinData().WinCount, 0);
  EXPECT_EQ(machine->InState(S004ReelMachine::States::Result), true);
  EXPECT_EQ(log.errors() + log.warnings(), 0) << log.dump();
}

TEST_F(S004ReelMachineTest, APayRowKeepsItsEntryLiveAndEveryReelWaitsItsTurn) {
  Open();
  info->RealPaylines = 3;
  info->Bet = 1'000;
  me->Chip = 50'000;
  // Three lines in the order rows 1, 0, 2: the middle row three 1s (pay row 1, from reel 0, reel 3
  // a 5); the top row 2, 5, 2, 5 and the bottom row 3, 6, 3, 6 lose. The entry for 1 stays live.
  plat::ScriptedSource results(plat::ScriptedSource::Fallback::Seeded, 5);
  // With more than one line the first three numbers settle the order in which the rows are drawn;
  // a one-line spin has no such numbers. Draws beyond the script come from the seeded fallback.
  results.PushInts(
      {1, 1, 2, /*row 1*/ 0, 4'000, 0, 0, 0, 0, 0, 5, /*row 0*/ 500, 2, 5, 2, 5, /*row 2*/ 500, 3, 6, 3, 6});
  const Trace t = Play(results);
  EXPECT_EQ(t.left[1] - t.left[0], 26);
  EXPECT_EQ(t.left[2] - t.left[1], 90);
  EXPECT_EQ(t.left[3] - t.left[2], 154);
  ExpectLandedOnTheDraw();
  EXPECT_EQ(machine->LastDraw().window[1], (std::array<int, 4>{1, 1, 1, 5}));
  ASSERT_EQ(machine->GetReelSetInfo()->winLineList.size(), 1u);
  EXPECT_EQ(machine->GetReelSetInfo()->winLineList[0].Line, 0);
  // Taken from the loaded table, so the expected win follows the pay row: a dividend of d at a bet
  // of 1,000 must add 1,000 x d to the chips.
  const int pay = machine->arr_payInfo[1].dividend;
  EXPECT_EQ(machine->GetReelSetInfo()->divided, pay);
  EXPECT_EQ(info->WinTotalPayout, 1'000u * static_cast<uint64_t>(pay));
  EXPECT_EQ(me->Chip, 50'000u + 1'000u * static_cast<uint64_t>(pay));
  EXPECT_EQ(me->GetSpinData().WinCount, 1);
  EXPECT_EQ(log.errors() + log.warnings(), 0) << log.dump();
}

TEST_F(S004ReelMachineTest, ABonusWonInTheClickIsLeftForTheResultStep) {
  Open();
  info->Bet = 1'000;
  me->Chip = 50'000;
  // One line: the bonus row (0, 7, 9, 0) with m = 50 (x7).
  plat::ScriptedSource results(plat::ScriptedSource::Fallback::Seeded, 8);
  results.PushInts({0, 2, 9, 50});
  Play(results);
  // The click only marks the bonus as won. IsRemainBonusGames turns true in the result step, which
  // Play stops short of.
  EXPECT_TRUE(info->IsWinBonusGames);
  EXPECT_FALSE(info->IsRemainBonusGames);
  EXPECT_EQ(machine->multi_bonus, 7);
  EXPECT_EQ(machine->win_bonus_line_index, 0);
  EXPECT_EQ(me->GetSpinData().BonusGameCount, 1);
  // A bonus leaves the spin count at 0, where a losing spin leaves it at 1.
  EXPECT_EQ(me->GetSpinData().SpinCount, 0);
  EXPECT_EQ(me->Chip, 50'000u);
  ExpectLandedOnTheDraw();
  EXPECT_EQ(log.errors() + log.warnings(), 0) << log.dump();
}

// ClipFor is static, so no machine is needed. Among these cases the symbol number matters only for
// Win, where 7 gives symbol_7_win_ani; Base, Spin and On share one clip.
TEST(S004Symbol, EachStatePlaysItsClip) {
  using S = Symbol::States;
  const struct {
    S state;
    int symbol;
    const char* clip;
  } cases[] = {{S::Base, 3, "SymbolBase"},
               {S::Spin, 3, "SymbolBase"},
               {S::On, 0, "SymbolBase"},
               {S::Off, 9, "SymbolOff"},
               {S::Win, 7, "symbol_7_win_ani"},
               {S::Win, 0, "symbol_0_win_ani"},
               {S::PreWin, 1, ""},
               {S::Hold, 1, ""},
               {S::Etc, 1, ""}};
  for (const auto& c : cases) EXPECT_EQ(S004Symbol::ClipFor(c.state, c.symbol), c.clip) << static_cast<int>(c.state);
}

}  // namespace
