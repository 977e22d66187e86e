#pragma once
// Composes result windows for the machines that take them from here instead of spinning strips.
// A normal spin is a losing spin or a free-game trigger decided by a roll (with one forced trigger
// in every cycle of 100 spins); a free spin is planned across the machine's reel sets, each
// winning set showing the planned run on every line. A new player's first spins follow the
// scripted welcome sequence instead.
//
// Windows are composed in probability_strips [row, reel] (row 0 on top, server symbol indexes)
// and handed over row by row from the top, left to right, in SpinInfo::symbolList.
//
// Tables: "Json/Probability_Info" (six tiers of {"SI","WL","COUT"} rows, the first used by the
// welcome script) and "Json/Free_Probability_Info" ({"SI","WL","WP"} rows in strictly ascending "WP").
// The tuning and statistics record lives under the preference key kPrefsKey.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/MonoSingleton.h"
#include "engine/reels/IntGrid.h"
#include "engine/probability/ProbabilityData.h"
#include "plat/random.h"

class MyInfo;
class SlotInfo;
class SpinInfo;

// The composing state and its draws, apart from the scene: a maths run holds one per thread.
class ProbabilityGenerator {
 public:
  static constexpr std::string_view kPrefsKey = "com.XW.VY.probability";
  static constexpr std::string_view kTableResource = "Json/Probability_Info";
  static constexpr std::string_view kFreeTableResource = "Json/Free_Probability_Info";

  // One row of a normal-spin tier: `index` laid on reels 0 .. same_count - 1 of line_count lines.
  struct Probability_Info {
    Probability_Info(int index_, int same_count_, int line_count_)
        : index(index_), same_count(same_count_), line_count(line_count_) {}
    int index;
    int same_count;
    int line_count;
  };
  // One planned free-spin win: `index` on the first same_count reels, worth `divided`.
  struct Free_Probability_Info {
    Free_Probability_Info(int index_, int same_count_, int divided_)
        : index(index_), same_count(same_count_), divided(divided_) {}
    int index;
    int same_count;
    int divided;
  };

  std::vector<Probability_Info> probability_Infos_50;
  std::vector<Probability_Info> probability_Infos_100;
  std::vector<Probability_Info> probability_Infos_200;
  std::vector<Probability_Info> probability_Infos_300;
  std::vector<Probability_Info> probability_Infos_400;
  std::vector<Probability_Info> probability_Infos_500;
  std::vector<Free_Probability_Info> free_probability_Infos;
  // Why the tables cannot be played ("" when both are sound): the first fault LoadTables found,
  // naming the resource, the row and the field. A machine drawing from them refuses to open.
  std::string tableFault;

  ProbabilityData data;
  int BigWinCount = 0;

  // Rolls are drawn in [0, TOTAL_PROBABILITY).
  int TOTAL_PROBABILITY = 1000;
  int WIN_PROBABILITY = 400;  // a normal-spin roll below it is a free-game trigger
  int DIVIDEND_50 = 500;
  int DIVIDEND_100 = 400;
  int DIVIDEND_200 = 200;
  int DIVIDEND_300 = 90;
  int DIVIDEND_400 = 40;
  int DIVIDEND_500 = 10;
  int FREE_GAME_WIN_PROBABILITY = 150;
  int FREE_WIN_PROBABILITY = 300;  // a free-spin roll below it wins
  // Cumulative thresholds of the free-win bands.
  int FREE_DIVIDEND_500 = 690;
  int FREE_DIVIDEND_1000 = 290;
  int FREE_DIVIDEND_2000 = 140;
  int FREE_DIVIDEND_3000 = 90;
  int FREE_DIVIDEND_4000 = 60;
  int FREE_DIVIDEND_5000 = 45;
  int FREE_DIVIDEND_6000 = 30;
  int FREE_DIVIDEND_7000 = 20;
  int FREE_DIVIDEND_8000 = 10;
  int FREE_DIVIDEND_10000 = 1;

  int spin_count = 0;       // position in the 100-spin cycle
  int rand_spin_index = 0;  // cycle position (1 .. 100) of the cycle's forced trigger
  bool free_check = false;  // the forced trigger of this cycle has happened

  // Where the draws come from (nullptr: plat::Random); a machine's controller gives the result
  // stream, a maths run its own source.
  plat::RandomSource* source = nullptr;
  // Whether the tuning record is written to the preferences (false: it lives in memory only).
  bool keepRecord = true;

  MyInfo* myInfo = nullptr;
  SlotInfo* slotInfo = nullptr;
  const IntGrid* paytable_strips = nullptr;  // the machine's pay-line shapes
  IntGrid probability_strips;                // the working window

  // The current free spin's plan, from FreeGameWinCheck until the next call.
  bool free_win_check = false;
  std::vector<bool> arr_win_free_reelset;
  double start_chip = 0;
  std::vector<Free_Probability_Info> free_payout_list;
  int reel_set_count = 0;

  // A generator apart from the game's: draws from `random`, reads the given player and slot
  // records, and keeps a first-run record in memory only (nothing is read from or written to the
  // preferences). The tables are loaded here.
  void Detached(plat::RandomSource* random, MyInfo* player, SlotInfo* slot);
  // Points a copy of such a generator at its own source and records (nothing loaded).
  void Attach(plat::RandomSource* random, MyInfo* player, SlotInfo* slot);

  // Prepares a machine of row x cols cells and starts a new 100-spin cycle. reelset is not used.
  void Set(int row, int cols, int paylines, int reelset, int freeReelSetCount);
  // Appends a normal-spin window to spinInfo.symbolList (the caller empties it first).
  void NormalGameStrip(SpinInfo& spinInfo);
  // Plans the current free spin; once per free spin, before the reel sets ask for windows.
  void FreeGameWinCheck();
  // Replaces spinInfo.symbolList with the free-spin window of one reel set.
  void FreeGameStrip(SpinInfo& spinInfo, int reelSetIndex);
  // The same windows composed in probability_strips and left there, for a caller that reads the
  // grid itself (the maths entry) instead of a copy: the strips' draws and bookkeeping, without
  // the list. False (logged) when no machine is prepared: nothing is composed.
  bool ComposeNormalWindow();
  bool ComposeFreeWindow(int reelSetIndex);
  // 0 .. count - 1, each position swapped with a uniformly drawn one (not Fisher-Yates).
  std::vector<int> SetRandomIndex(int count);

  // The stored record, or a new first-run record (saved) when none can be read.
  ProbabilityData Load();
  void Save();
  // Derives the thresholds from data.
  void GetData();
  // Debug reset: the reset shares, counters cleared, saved.
  void DataReset();
  // Counts a pay-tier win in its pay band.
  void PayoutCounting(int payout);
  // Debug simulation: 1000 normal spins, then 10 series of free spins. Changes the live record
  // and slot state.
  void TestProbability();

 protected:
  int R(int lo, int hiExcl) const;
  int Rows() const { return probability_strips.rows(); }
  int Cols() const { return probability_strips.cols(); }
  bool WelcomeActive() const;
  void SavePlayer();
  void FillWindow(int value);
  void AppendWindow(SpinInfo& spinInfo) const;
  // Sets a cell, ignoring one outside the window (a machine smaller than the script expects).
  void Put(int row, int reel, int symbol);
  int RandomNormalSymbol() const;
  // out.size() draws of R(0, span) in order, in one batch from the source.
  void DrawBelow(int span, std::span<int> out) const;
  // SetRandomIndex's order, into a buffer the generator keeps (valid until the next call).
  const std::vector<int>& RandomOrder(int count);
  int RandomRegisteredSymbol() const;
  int Divided() const;

  void PlainLosingWindow();
  void WelcomeSmallWin();
  void TeaserLosingWindow();
  void TriggerWindow();
  void RegularNormalSpin();

  void FillReel(int reel, int symbol);
  void LosingReels();
  void RunWindow(int symbol, int lastSymbol);
  void WelcomeFreeWindow(int k, int reelSetIndex);

  void LoadTables();
  bool ready_ = false;  // Set has prepared a machine
  // Scratch kept from call to call so that a spin allocates nothing.
  std::vector<int> order_;
  std::vector<char> teaserUsed_;
  // R's draws for one composing step, with the source looked up once for all of them (a
  // step's loops then draw with no test of `source` per cell). From the Mersenne Twister they
  // come through its Words reader, so while one lives every draw of the step goes through it.
  class StepDraws {
   public:
    explicit StepDraws(const ProbabilityGenerator& generator)
        : source_(generator.source), words_(generator.Twister()) {}
    int operator()(int lo, int hiExcl) {
      if (words_.active()) return words_.Draw(lo, hiExcl);
      return source_ ? source_->RangeInt(lo, hiExcl) : plat::Random::Range(lo, hiExcl);
    }

   private:
    plat::RandomSource* source_;
    plat::Mt19937Source::Words words_;
  };
  // RandomRegisteredSymbol's draw, through a step's draws.
  int RandomRegisteredSymbol(StepDraws& draw) const;
  plat::Mt19937Source* Twister() const {
    if (lookedUp_ != source) {
      lookedUp_ = source;
      twister_ = dynamic_cast<plat::Mt19937Source*>(source);
    }
    return twister_;
  }
  // `source`'s type, looked up again whenever `source` is changed.
  mutable plat::RandomSource* lookedUp_ = nullptr;
  mutable plat::Mt19937Source* twister_ = nullptr;
};

// The game's generator: drawing from the source it is given, its record in the preferences.
class ProbabilityManager : public MonoSingleton<ProbabilityManager>, public ProbabilityGenerator {
 public:
  // Loads both tables and the record, and takes the data manager's player and slot records.
  void Init() override;
};
