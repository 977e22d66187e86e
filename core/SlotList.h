#pragma once
// The lobby's machine catalogue, read once at start-up from "Json/SlotList". Entries are
// addressed by catalogue position; machines by their number.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class SlotListInfo {
 public:
  int32_t slot_index = 0;   // machine number
  bool is_jackpot = false;  // marked as a jackpot tile
  bool is_lock = false;     // locked regardless of level
  int32_t lock_level = 0;   // lowest player level that unlocks it

  // Locked when flagged, or while the player's level is below the unlock level.
  bool IsLocked(int32_t playerLevel) const { return is_lock || playerLevel < lock_level; }
};

class SlotList {
 public:
  static constexpr std::string_view kResource = "Json/SlotList";

  std::vector<SlotListInfo> slotInfo_list;

  // Appends one entry per element of "Json/SlotList", in order. On a missing or malformed table
  // nothing is appended and `error` names the resource and the element.
  bool Set(std::string* error = nullptr);
  // Parses catalogue text (what Set reads), appending on success.
  bool SetFromText(std::string_view text, std::string* error = nullptr);

  int Count() const { return static_cast<int>(slotInfo_list.size()); }
  // The machine number at a catalogue position; -1 (logged) outside the list.
  int32_t GetSlotIndex(int position) const;
  // The entry at a catalogue position; nullptr (logged) outside the list.
  const SlotListInfo* GetInfo(int position) const;
  // Whether the first entry with this machine number is open for the player's level.
  // False when it is locked or no entry has that number.
  bool SlotOpen(int32_t slotIndex, int32_t playerLevel) const;
  // The same, for the level of the player record.
  bool SlotOpen(int32_t slotIndex) const;
};
