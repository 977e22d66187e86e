/*
 * Reads the machine catalogue from JSON and answers which machine stands at a position and whether
 * it is open to a player. Set loads the text and hands it to SetFromText, which checks each
 * element in full before the catalogue grows. Lookups by position go through GetInfo, while
 * SlotOpen searches by machine number, so the two kinds of index must not be mixed.
 */
#include "core/SlotList.h"

#include <limits>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "plat/asset.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/resources.h"

namespace {

// Returns false so that a check can report and leave in one statement; a null `error` drops the
// message.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

bool SlotList::Set(std::string* error) {
  const auto* asset = plat::Resources::Load<plat::TextAsset>(kResource);
  if (!asset) return Fail(error, fmt::format("\"{}\" not found", kResource));
  return SetFromText(asset->text, error);
}

bool SlotList::SetFromText(std::string_view text, std::string* error) {
  const auto table = plat::TryParseJson(text);
  if (!table) return Fail(error, fmt::format("\"{}\" is not valid JSON", kResource));
  if (!table->is_array()) return Fail(error, fmt::format("\"{}\" is not a JSON array", kResource));

  // Entries collect here first, so a bad element late in the table leaves slotInfo_list as it was.
  // An empty array succeeds and adds nothing.
  std::vector<SlotListInfo> entries;
  for (size_t i = 0; i < table->size(); ++i) {
    const plat::Json& e = (*table)[i];
    if (!e.is_object()) return Fail(error, fmt::format("\"{}\" element {} is not an object", kResource, i));
    int32_t values[4] = {};
    static constexpr const char* kKeys[4] = {"SI", "J", "L", "LL"};
    for (int k = 0; k < 4; ++k) {
      const auto it = e.find(kKeys[k]);
      if (it == e.end())
        return Fail(error, fmt::format("\"{}\" element {}: member \"{}\" is missing", kResource, i, kKeys[k]));
      bool ok = it->is_number_integer();
      // Unsigned values are compared as uint64_t: 18446744073709551615 read as int64_t would
      // become -1 and pass the signed range check below.
      if (ok && it->is_number_unsigned())
        ok = it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
      if (ok && !it->is_number_unsigned()) {
        const int64_t v = it->get<int64_t>();
        ok = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
      }
      if (!ok)
        return Fail(error,
                    fmt::format("\"{}\" element {}: member \"{}\" is not a 32-bit integer", kResource, i, kKeys[k]));
      values[k] = static_cast<int32_t>(it->get<int64_t>());
    }
    // "J" and "L" are switches; a machine unlocks at level 1 at the earliest.
    for (int k : {1, 2})
      if (values[k] != 0 && values[k] != 1)
        return Fail(error, fmt::format("\"{}\" element {}: member \"{}\" is {}, not 0 or 1", kResource, i, kKeys[k],
                                       values[k]));
    if (values[3] < 1)
      return Fail(error, fmt::format("\"{}\" element {}: member \"LL\" is {}, below level 1", kResource, i, values[3]));
    SlotListInfo info;
    info.slot_index = values[0];
    info.is_jackpot = values[1] == 1;
    info.is_lock = values[2] == 1;
    info.lock_level = values[3];
    entries.push_back(info);
  }
  // Appends rather than replaces: loading a table of 10 entries twice gives a Count() of 20.
  slotInfo_list.insert(slotInfo_list.end(), entries.begin(), entries.end());
  return true;
}

int32_t SlotList::GetSlotIndex(int position) const {
  const SlotListInfo* info = GetInfo(position);
  return info ? info->slot_index : -1;
}

const SlotListInfo* SlotList::GetInfo(int position) const {
  if (position < 0 || position >= Count()) {
    plat::Log::Error(fmt::format("SlotList.GetInfo():: no catalogue entry at position {} (of {})", position, Count()));
    return nullptr;
  }
  // Points into the vector, so do not keep it across a later Set, which can move the entries.
  return &slotInfo_list[static_cast<size_t>(position)];
}

// With "L" 0 and "LL" 5, a player at level 4 finds the machine locked and one at level 5 finds it
// open.
bool SlotList::SlotOpen(int32_t slotIndex, int32_t playerLevel) const {
  for (const SlotListInfo& info : slotInfo_list)
    if (info.slot_index == slotIndex) return !info.IsLocked(playerLevel);
  return false;
}

bool SlotList::SlotOpen(int32_t slotIndex) const {
  const MyInfo* me = DataManager::Player();
  if (!me) {
    plat::Log::Error("SlotList.SlotOpen():: no player record; every machine counts as locked");
    return false;
  }
  return SlotOpen(slotIndex, me->Level);
}
