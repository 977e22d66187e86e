// What the parts of PayTable share: the tables loaded once per machine, the walk plan that reads a
// window's lines, and the helpers the loaders and evaluators both use. Included only by
// engine/paytable/PayTable*.cpp.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/paytable/PayTable.h"
#include "plat/asset.h"
#include "plat/json.h"

namespace paytable_internal {

constexpr int kWild = PayTable::WILD_SYMBOL;
// Runs up to this length are looked up in the dense table; longer ones (windows wider than any
// machine) fall back to the text-keyed map.
constexpr int kMaxDenseRun = 64;
// Hand codes 0 (one pair) .. 8 (royal straight flush).
constexpr int kPokerCodes = 9;
// The largest hand pay a table may hold, in line bets: far above any hand's (the top hand pays
// 1000 at the highest bets), it keeps what nine lines pay at any bet inside the chips' range.
constexpr float kMaxPokerPay = 10000;
// Upper bound on generated ways and on walked ways paths: keeps a bad row or reel count from
// exhausting memory or time.
constexpr int64_t kMaxWays = int64_t{1} << 20;

inline bool IsRunSymbol(int s) { return s >= 0 && s <= kWild; }

// Pays of the line table by symbol (0 .. wild) and run length (0 .. kMaxDenseRun); kMissing
// where the table has no entry (pays are never negative: such rows are refused at load).
constexpr int kMissing = -1;
struct LinePays {
  std::string resource;
  std::vector<int> pay = std::vector<int>((kWild + 1) * (kMaxDenseRun + 1), kMissing);
  std::set<std::pair<int, int>> reported;  // missing keys already logged since the load

  static size_t Slot(int s, int n) { return static_cast<size_t>(s * (kMaxDenseRun + 1) + n); }
};

struct PokerPays {
  std::string resource;
  float pay[kPokerCodes] = {};
  bool present[kPokerCodes] = {};
  std::set<int> reported;
  // The first row the load could not take (malformed, or a hand listed again); "" when none.
  std::string fault;
};

struct State {
  std::map<std::string, int> dicPayTable;
  std::map<std::string, float> dicPayTable2;
  LinePays linePays;
  PokerPays pokerPays;
  IntGrid allLines;  // the table SetAllLinePayLines builds
  // Which loader read the table of currentSlotIndex: the line pays or the poker hands.
  bool pokerLoaded = false;
};

// The one process-wide state: loaded per machine, then only read by the evaluators.
State& S();

// Evaluations may run on several threads at once (the maths report), over tables loaded before
// and only read meanwhile. What an evaluation writes is kept per thread (the walk plan) or behind
// a lock (the missing keys already logged).
std::mutex& ReportedLock();

// How the last table walked on this thread reads a window (see PlanWalk). A plan made before
// the all-ways table was rebuilt or the state reset is stale: the generation tells.
struct WalkPlan {
  const IntGrid* table = nullptr;  // set only for our own tables, which never change
  uint64_t generation = 0;
  int rows = 0;
  int reels = 0;
  std::vector<int> offsets;  // per line and reel: the cell's index in the window
  int badLine = -1;          // the first cell outside the window, if any
  int badReel = 0;
};
extern std::atomic<uint64_t> planGeneration;

// This thread's plan for `lines` over a window of `rows` x `reels` (made again when stale).
const WalkPlan& PlanWalk(const IntGrid& lines, int rows, int reels);

// The text key of a line pay: "symbol_run".
std::string Key(int symbol, int run);

// What the line and poker loaders read a resource's rows with.
std::optional<plat::Json> ReadRows(const plat::TextAsset& asset, const std::string& resource, const char* method);
bool RowIsObject(const plat::Json& row, const std::string& where, const char* method);

// rows^reels, or kMaxWays + 1 once it passes kMaxWays.
int64_t WaysCount(int rows, int reels);

// The shared state's reset, registered with the platform's static resets at start-up.
extern const bool kPayTableResets;

}  // namespace paytable_internal
