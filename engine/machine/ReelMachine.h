#pragma once
// Base of every machine's reel-grid controller (one per reel set). It builds the reels and
// symbol cells from two templates, lays them out, holds the strips the reels scroll through and
// the result window of the current spin, gates the stop of the reels, shows win lines and win
// symbols and classes a win into its tier. The per-frame states that run these pieces are the
// family's reel machine's; a machine adds or replaces only the steps that are its own.
//
// Grid coordinates are local to the reel machine, y up. Slot r of a reel (0 .. reelRows + 1) is
// the hidden slot below the window for r = 0, the visible rows bottom up, then the hidden slot
// above. Window row w (0 = top) shows in slot reelRows - w.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/MonoState.h"
#include "engine/reels/IntGrid.h"
#include "engine/paytable/PayTable.h"
#include "engine/reels/Reel.h"
#include "engine/reels/ReelSetInfo.h"
#include "core/SlotTypes.h"
#include "engine/reels/Symbol.h"
#include "engine/paytable/WinLine.h"
#include "plat/math.h"
#include "plat/object.h"
#include "plat/template.h"

class MyInfo;
class PayLinesPool;
class Slot;
class SlotInfo;
class SpinInfo;

class ReelMachine : public MonoState {
 public:
  ReelMachine();
  ~ReelMachine() override;

  // ---- template values ----
  plat::Prefab<Reel> reelClone;
  plat::Prefab<Symbol> symbolClone;
  int reelRows = 3;
  int reelCols = 5;
  plat::Vec2 symbolSize{};
  plat::Vec2 spacing{};
  int reelStripsLength = 0;  // at least reelRows + 2
  float maxSpeed = 50;
  float minSpeed = 20;
  float speed = 5;
  int spinUp = 20;
  int bounce = 20;
  float spinDuration = 1;
  float stopDuration = 0.4f;
  float spinDelay = 3;

  plat::Vec3 startPosition{};            // centre of the hidden cell above the leftmost reel
  plat::Ref<PayLinesPool> payLinesPool;  // the drawn pay lines, when the machine made them
  uint64_t tempBet = 0;
  std::vector<plat::Ref<Reel>> reels;
  IntGrid reelStrips;                   // [reel, strip position], server indexes, -1 blank
  IntGrid jsonReelStrips;               // [reel, table row], raw codes of the normal-game strip table
  IntGrid jsonFreeReelStrips;           // [reel, table row], raw codes of the free-game strip table
  std::vector<int> arrDownSymbolIndex;  // the low-symbol pool behind codes 1..9, reshuffled per spin
  std::vector<int> arrUpSymbolIndex;    // the high-symbol pool behind codes 11..19
  IntGrid serverReelStrips;             // the result window [row, reel], row 0 on top
  std::vector<int> reelStopIndexes;
  int reelSetIndex = 0;
  int lastReelIndex = 0;
  bool isReadyToStopReels = false;
  bool isStopAllReels = false;
  bool isCheckAutoPlay = false;
  float checkAutoPlayTimer = 0;
  bool isPlayRainbowSound = false;
  bool isForcedStopReels = false;
  plat::Ref<Slot> slot;
  MyInfo* myInfo = nullptr;
  SlotInfo* slotInfo = nullptr;
  std::unique_ptr<ReelSetInfo> reelSetInfo;
  SpinInfo* spinInfo = nullptr;
  float timer = 0;
  // The line dividends past which a spin is a big, mega and super win.
  static constexpr std::array<int, 3> kBigWinThresholds{8, 14, 20};
  std::array<int, 3> arr_big_win = kBigWinThresholds;
  // Why Init found the pay table unfit to play ("" when it is sound or not checked): a machine
  // with a fault stays closed.
  std::string payTableFault;

  // ---- operations machines replace or call ----
  virtual void Init(Slot* owner, int index, int payLines);
  // The first step of Init: the shared records, a fresh reel-set record, the owner and the reel
  // set, the machine's line count in the slot record. A machine that reads its own pay table
  // (no line pays) calls it in place of Init and builds the rest itself.
  void BindRecords(Slot* owner, int index, int payLines);
  // The pay table Init loads: the current machine's number unless a machine reads another; a
  // negative number loads none.
  virtual int PayTableNumber() const;
  // What Init checks the pay table against (PayTable::LoadCheckedPayTable), or nothing for a
  // machine that reads no line pays: its table is loaded as found.
  virtual std::optional<PayTableRules> PayRules() const { return std::nullopt; }
  virtual void SetStartPosition();
  virtual void CreateReelDataArray();
  virtual void CreateReelAndSymbol();
  // The symbol the cell of reel `reel`, grid row `row` (0 = the hidden row below) shows when the
  // reels are built, asked in build order (reel by reel, rows bottom up): the strip's cell there.
  virtual int OpeningSymbol(int reel, int row) { return reelStrips(reel, row); }
  virtual plat::Vec2 GetSymbolPosition(int col, int row) const;
  // The pay-line drawers: "Prefab/PayLinesPool" placed at (0, 0, z) and then moved, where it
  // stands, under the reel machine's parent (so it draws in the machine's place among the screens,
  // under every popup), with SlotInfo.PayLines lines drawn over the reels from the pay table's
  // shapes. A drawer made before is destroyed first.
  virtual void CreatePayLinesPool(float margin, float z, float lineHeight);
  virtual void CreateOneColorPayLinesPool(plat::Color color, float margin, float z, float lineHeight);
  virtual void CreatePayLinesPool2(float margin, float z, float lineHeight);
  virtual void CreateDotPayLinesPool(float margin, float distance, const plat::Sprite* sprite, float z);
  // A ribbon pool sized by the scale factor of the canvas "Canvas": the margin and the line
  // height in the pool's units, the pool's scale on x and y and, for some factors, its place
  // (x, y) at depth 1.
  struct ScaledPayLines {
    float margin = 0;
    float lineHeight = 0;
    float scale = 1;
    std::optional<plat::Vec2> at;
  };
  // The size the machines' ribbon pools take for a canvas scale factor: exactly 1, above 1, from
  // 0.8 to below 1, below 0.8.
  static ScaledPayLines ScaledPayLinesFor(float canvasScaleFactor);
  // The scale factor of the canvas on the scene object "Canvas"; 1 without one.
  static float CanvasScaleFactor();
  // Per-spin reset of the reels; only reel 0 may stop first when isFirstReelStopReady.
  virtual void InitReelSymbol(bool isFirstReelStopReady);
  // Mode 0: normal symbols with at most one special per strip; mode 1: any mapped symbol.
  virtual void RandomReelSymbols(int mode);
  virtual void NextRandomReelSymbols();
  virtual void Spin() {}
  virtual void StartSpin();
  // Writes the spin's result into the window and the window into the strips where the reels land.
  virtual void OnResponseSuccess();
  // Empty, and nothing calls it: a machine that fills it changes nothing.
  virtual void OnResponse() {}
  virtual void SendResultTracking();
  virtual void SetForcedStopReels() {}
  virtual void SetForcedStopReel(int reelIndex) { (void)reelIndex; }
  virtual bool IsForcedStopReels(int reelIndex) const;
  virtual void ChangeAllSymbolState(Symbol::States state);
  virtual void ShowWinSymbol(int symbolNum);
  virtual void ChangeWinSymbol(Symbol::States state);
  virtual void ShowWinSymbol(const WinLine& winLine, Symbol::States state);
  virtual void ShowAllWinLineAndSymbol();
  virtual void ResetWinLinesAndSymbols();
  virtual void SideSymbolChange(Symbol::States state);
  // The entry of the win-line list, its cells shown as Win; nullptr outside the list.
  virtual const WinLine* ShowOneWinLineAndSymbol(int winLineCount);
  virtual void SetInitSymbol() {}
  virtual bool CheckReelStripsOrder(int index, int stopIndexCount) const;
  virtual void CheckReelLineEffect(int reelIndex) { (void)reelIndex; }
  virtual bool CheckReelSpinDelay(int reelIndex) {
    (void)reelIndex;
    return false;
  }
  virtual void PaylineReset();
  // Forced stop: only once the result is in place.
  virtual void OnClickStopButton();
  virtual std::string GetBigWinSound(WinType type) const;
  // Called by the reel that finds every reel stopped (after SetForcedStopReels when the stop was
  // forced): machines move to their result step here.
  virtual void OnAllReelsStopped() {}

  // ---- strip tables ----
  // Reads "Json/Slot_Reel_Stript_Info/ReelStript_Info_<assetName>" (default
  // "Slot<SlotIndex>_Normal_ReelTable_Info") into jsonReelStrips: an array of objects, one per
  // strip position, each with an integer "W<reel>" for every reel. The pools become
  // {0 .. downCount - 1} and {downCount .. downCount + upCount - 1}. A table that is missing,
  // malformed, or uses a code its pools cannot serve is rejected whole (logged, naming the
  // resource, row and field): false, and the strips and pools stay as they were.
  virtual bool SetReelStripsJson(int downCount, int upCount, const std::string& assetName = {});
  // The same for jsonFreeReelStrips from "Json/<assetName>" (default "Slot<SlotIndex>_Free_ReelTable_Info");
  // the pools are not touched and the codes are checked when they are looked up.
  virtual bool SetFreeReelStripsJson(const std::string& assetName = {});
  // Once per spin: every pool entry in turn swapped with a random one of the same pool.
  virtual void SetSpinRandomIndex();
  // A strip code as a server symbol index: 0 a random low symbol, 10 a random high one, 1..9 and
  // 11..19 this spin's pool entries, anything else the code itself.
  virtual int GetJsonReelStripsSymbolIndex(int code);
  virtual int GetJsonFreeReelStripsSymbolIndex(int code) {
    (void)code;
    return -1;
  }

  // ---- non-virtual ----
  void ResetTimer() { timer = 0; }
  bool WaitForSeconds(float seconds);
  SpinInfo* GetSpinInfo() const { return spinInfo; }
  ReelSetInfo* GetReelSetInfo() const { return reelSetInfo.get(); }
  const std::vector<plat::Ref<Reel>>& GetReels() const { return reels; }
  const IntGrid& GetReelStrips() const { return reelStrips; }
  const IntGrid& GetServerReelStrips() const { return serverReelStrips; }
  const IntGrid& GetJsonReelStrips() const { return jsonReelStrips; }
  const IntGrid& GetJsonFreeReelStrips() const { return jsonFreeReelStrips; }
  // The shortest strip the grid can use: every reel's window (at stop index = its column) and the
  // hidden cell above it fit without the window overlapping itself.
  int MinReelStripsLength() const;
  PayLinesPool* GetPayLinesPool() const { return payLinesPool.get(); }
  void SetReadyToStopReels() { isReadyToStopReels = true; }
  // The first visible cell of the reel, top row down, whose window value is symbolNum.
  Symbol* GetSymbol(int reelIndex, int symbolNum) const;
  void ShowWinSymbol(int reelIndex, int symbolNum, Symbol::States winState, Symbol::States loseState);
  bool IsLastReel(int index) const { return index == lastReelIndex; }
  bool IsStoppingAllReels() const;
  bool IsStoppedAllReels() const;
  // Win, BigWin, MegaBigWin or SuperBigWin by how many thresholds the dividend exceeds.
  WinType GetWinType(int64_t dividend) const;

  // The cell of reel `reelIndex` showing window row `row`, or nullptr.
  Symbol* VisibleCell(int reelIndex, int row) const;
  Reel* GetReel(int reelIndex) const;

 protected:
  // Reads a strip table (an array of rows, one per strip position, each reel's code under
  // "<keyPrefix><reel + firstReel>") into `out` as [reel, row]; false (logged, `out` untouched)
  // on any error. Codes are checked against pools of downCount and upCount entries (not when
  // either is negative).
  bool ReadStripTable(const char* operation, const std::string& resource, int downCount, int upCount, IntGrid& out,
                      std::string_view keyPrefix = "W", int firstReel = 0);
  // The first step of every family's Spin, before its reels are set up: clears what the last
  // spin left in the per-spin flags: the reel set's IsDoneSpin and special symbol counts, the
  // slot record's IsResponseError, the forced and ready stops, the auto-play check and its timer,
  // the rainbow sound and tempBet. It touches nothing else (no reel, state or pay line), so a
  // family's Spin follows it with only what its spin start adds. A family that keeps one of these
  // flags over a spin sets it again after the call.
  void ResetSpinFlags();
  // Ribbons in a pool of that size (by default the shared size for the canvas as it is now), at
  // depth 1 and placed where given: the pool is scaled and placed before its lines are drawn, in
  // its own space, so that they run through the symbols with the margin and the line height
  // shrunk by the scale. Drawn once; a drawer made before is destroyed first.
  void CreateScaledPayLinesPool(const ScaledPayLines& size = ScaledPayLinesFor(CanvasScaleFactor()));
  // Destroys the pay-line drawer with the machine.
  void OnDestroy() override;

 private:
  // A new, placed drawer, the old one destroyed; nullptr (logged) without template or shapes.
  PayLinesPool* NewPayLinesPool(const char* operation, float z);
};
