/*
 * Owns the game's shared records and a small key/value store backed by one file. Init builds the
 * records in a fixed order and sets ready_ only at the end; a table that fails to load ends it
 * early through StopStartup, with the later records unbuilt. The store is independent of that: the
 * first access loads it, reads come from memory, and each change rewrites the file through
 * SaveData. If the existing file can be neither used nor moved aside, tempWriteBlocked_ holds the
 * reason and the store lives in memory only.
 */
#include "core/DataManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/FileIO.h"
#include "plat/application.h"
#include "plat/engine.h"
#include "plat/files.h"
#include "plat/log.h"
#include "plat/prefs.h"
#include "plat/random.h"
#include "plat/run_status.h"

namespace {

// The text of a JSON value as a signed 64-bit integer: integers of any JSON form, and strings
// holding exactly one decimal integer.
std::optional<int64_t> AsInt64(const plat::Json& v) {
  // Tested before is_number_integer, which is also true for unsigned values: 2^63 would otherwise
  // be converted to a signed number it does not fit.
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // Whole values inside the range only: 2^63 is the first double beyond it.
    if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
      return std::nullopt;
    // The cast is exact here: 3.0 gives 3, while 3.5 has already been refused.
    return static_cast<int64_t>(d);
  }
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    int64_t out = 0;
    const char* end = s.data() + s.size();
    // from_chars skips no spaces and accepts no plus sign. "-42" is read whole; "12a" stops at the
    // letter, so ptr differs from end and the text is refused.
    const auto [ptr, ec] = std::from_chars(s.data(), end, out);
    if (ec != std::errc() || ptr != end || s.empty()) return std::nullopt;
    return out;
  }
  return std::nullopt;
}

}  // namespace

// Leaves the manager in place but not ready. What Init had built so far stays, so callers check
// IsReady before relying on the later records.
void DataManager::StopStartup(std::string error) {
  startupError_ = std::move(error);
  ready_ = false;
  plat::RunStatus::StartupStopped(startupError_);
  plat::Log::Error(fmt::format("DataManager.Init():: start-up stopped: {}", startupError_));
  // Quit from the next frame's main queue, not from inside Init (which may run between frames,
  // where a quit would tear this manager down under its caller).
  if (plat::Engine* engine = plat::Engine::currentOrNull()) engine->Post([] { plat::Application::Quit(); });
}

void DataManager::Init() {
  myInfo = std::make_unique<MyInfo>();
  // The ledger's callbacks look myInfo up at each call instead of holding its address, so they
  // cope with a missing or replaced record.
  spinLedger.chips = [this] { return myInfo ? myInfo->Holdings() : 0; };
  spinLedger.statistics = [this] { return myInfo ? &myInfo->GetSpinData() : nullptr; };
  spinLedger.openJournal = [this] { return myInfo ? myInfo->OpenLedgerSpin() : std::nullopt; };
  myInfo->platform = Platform::Android;
  myInfo->Load(false);
  myInfo->SpinDataLoad(false);
  std::string error;
  if (!myInfo->LoadInfo(&error)) {
    StopStartup(error);
    return;
  }

  slotInfo = std::make_unique<SlotInfo>();
  spinInfoList.clear();

  slotList = std::make_unique<SlotList>();
  if (!slotList->Set(&error)) {
    StopStartup(error);
    return;
  }

  // Needs slotInfo, and does nothing without it, so it runs after the slot record is made.
  SetTestBetInfo();
  ready_ = true;
}

void DataManager::SetTestBetInfo() {
  if (!slotInfo) return;
  slotInfo->baseJackpotList.clear();
  slotInfo->baseJackpotList.push_back(plat::Random::Range(28'000, 35'000));
  slotInfo->jackpotList.clear();
  slotInfo->jackpotList.push_back(plat::Random::Range(10'000, 15'000));
  slotInfo->betList = kTestBets;
  // One limit of 0 for each bet, keeping both lists the same length: seven bets give seven zeros.
  // InitBetSet runs once both are filled.
  slotInfo->betLevelLimit.assign(slotInfo->betList.size(), 0);
  slotInfo->InitBetSet();
}

void DataManager::Dispose() {
  plat::Log::Info(
      "DataManager.Dispose():: Unload All Data Resources.....................................................");
  // The ledger is settled before the save because it can reach the statistics that are about to be
  // written.
  spinLedger.Settle();
  if (myInfo) myInfo->SpinDataSave();
}

void DataManager::OnApplicationPause(bool paused) {
  // Only going to the background saves; coming back does nothing.
  if (!paused || !myInfo) return;
  myInfo->SpinDataSave();
  plat::PlayerPrefs::Save();
}

// With two records, index 2 quietly appends one, while index 5 logs a warning and appends four.
// Growing the list moves only the owning pointers, so record addresses handed out earlier stay
// valid until the list is cleared.
SpinInfo* DataManager::GetSpinInfo(int index) {
  if (index < 0) {
    plat::Log::Error(fmt::format("DataManager.GetSpinInfo():: no spin record at position {}", index));
    return nullptr;
  }
  const size_t i = static_cast<size_t>(index);
  if (i > spinInfoList.size()) {
    plat::Log::Warning(fmt::format("DataManager.GetSpinInfo():: position {} skips past the {} records; filling the gap",
                                   index, spinInfoList.size()));
  }
  while (spinInfoList.size() <= i) spinInfoList.push_back(std::make_unique<SpinInfo>());
  return spinInfoList[i].get();
}

void DataManager::LoadTempStore() {
  // An engaged tempDic means the load was already tried. It is engaged before the file is read, so
  // a failed read is not repeated and callers can dereference it afterwards.
  if (tempDic) return;
  tempDic.emplace();
  const std::filesystem::path path = FileIO::PathOf(kTempFile);
  plat::RemoveStaleTempFiles(plat::SaveTarget(path));
  if (plat::SaveTarget(path) != path) plat::RemoveStaleTempFiles(path);
  plat::Json content;
  std::string why;
  const FileIO::ReadResult result = FileIO::Deserialize(kTempFile, content, &why);
  if (result == FileIO::ReadResult::Ok && content.is_object()) {
    for (auto it = content.begin(); it != content.end(); ++it) tempDic->emplace(it.key(), std::move(it.value()));
    return;
  }
  // No file, or an empty one, is an ordinary fresh start: writing stays allowed.
  if (result == FileIO::ReadResult::Missing || result == FileIO::ReadResult::Empty) return;
  if (result == FileIO::ReadResult::Blocked) {
    // Not ours or not readable: left where it is, and not replaced by what this run writes.
    tempWriteBlocked_ = why;
    plat::Log::Error(
        fmt::format("DataManager.LoadTempStore():: {}; the store starts empty and is not written "
                    "this run",
                    why));
    plat::RunStatus::SaveFailed(kTempFile, why);
    return;
  }
  // Valid JSON of the wrong shape gives no reason of its own, so one is made here: a file holding
  // [1, 2] is reported as an array.
  if (result == FileIO::ReadResult::Ok) why = fmt::format("a JSON {}, not an object", content.type_name());

  // Read whole but not a store: start empty, and keep the bad file aside rather than overwrite it.
  const std::filesystem::path aside = plat::MoveAside(path);
  // An empty path means the move failed. The bad file is then the only copy, so writing is blocked
  // for the run to keep it from being overwritten.
  if (aside.empty()) {
    tempWriteBlocked_ = fmt::format("'{}' is unreadable ({}) and could not be moved aside", path.string(), why);
    plat::Log::Warning(
        fmt::format("DataManager.LoadTempStore():: {}; the store starts empty and is not written "
                    "this run",
                    tempWriteBlocked_));
    plat::RunStatus::SaveFailed(kTempFile, tempWriteBlocked_);
  } else {
    plat::Log::Warning(
        fmt::format("DataManager.LoadTempStore():: {} is unreadable ({}); kept as {}, the store starts empty",
                    path.string(), why, aside.string()));
  }
}

std::optional<plat::Json> DataManager::GetKeyData(std::string_view key) {
  LoadTempStore();
  const auto it = tempDic->find(key);
  if (it == tempDic->end()) return std::nullopt;
  // Returns a copy. A stored JSON null comes back as a value, unlike an absent key, which gives
  // nullopt.
  return it->second;
}

std::optional<int64_t> DataManager::GetKeyDataInt64(std::string_view key) {
  const std::optional<plat::Json> v = GetKeyData(key);
  if (!v) return std::nullopt;
  if (auto n = AsInt64(*v)) return n;
  plat::Log::Warning(fmt::format("DataManager.GetKeyData():: {} of {} is {}, not a 64-bit integer; taken as absent",
                                 key, kTempFile, v->dump()));
  return std::nullopt;
}

void DataManager::SetKeyData(std::string_view key, plat::Json value) {
  LoadTempStore();
  tempDic->insert_or_assign(std::string(key), std::move(value));
  SaveData();
}

void DataManager::RemoveKeyData(std::string_view key) {
  LoadTempStore();
  const auto it = tempDic->find(key);
  if (it != tempDic->end()) tempDic->erase(it);
  // The file is rewritten even when the key was not there.
  SaveData();
}

bool DataManager::SaveData() {
  LoadTempStore();
  if (!tempWriteBlocked_.empty()) {
    // The log gets this warning once per run, while the run status is told at every attempt.
    if (!tempBlockReported_) {
      plat::Log::Warning(fmt::format("DataManager.SaveData():: {} is not written this run ({}); values kept in memory",
                                     kTempFile, tempWriteBlocked_));
      tempBlockReported_ = true;
    }
    plat::RunStatus::SaveFailed(kTempFile, tempWriteBlocked_);
    return false;
  }
  plat::Json object = plat::Json::object();
  for (const auto& [k, v] : *tempDic) object[k] = v;
  std::string why;
  if (!FileIO::Serialize(kTempFile, object, &why)) {
    plat::Log::Warning(
        fmt::format("DataManager.SaveData():: {} could not be written; values kept in memory", kTempFile));
    plat::RunStatus::SaveFailed(kTempFile, why);
    return false;
  }
  plat::RunStatus::Saved(kTempFile);
  return true;
}

// The reference stays valid for the manager's lifetime and shows later changes, since the map is
// created once and then edited in place.
const std::map<std::string, plat::Json, std::less<>>& DataManager::GetDataDic() {
  LoadTempStore();
  return *tempDic;
}

bool DataManager::EqualsCountryCode(std::string_view code) const {
  // This form of std::equal also compares lengths, so "kr" matches "KR" but "k" does not. The
  // casts matter because std::tolower is undefined for negative char values.
  return std::equal(code.begin(), code.end(), CountryCode.begin(), CountryCode.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}
