/*
 * Holds string preferences in memory and writes them out through a replaceable store, either a
 * JSON file or a plain map. A Prefs takes its map from the store once, at construction; reads are
 * served from that map, and an edit that changes it marks it dirty until Flush hands the whole map
 * back to the store. The PlayerPrefs calls go to the one Prefs registered through SetCurrent and
 * log an error when there is none. When a damaged or unreadable file cannot be preserved, the file
 * store refuses to save until its next load.
 */
#include "plat/prefs.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "plat/files.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/run_status.h"

namespace fs = std::filesystem;

namespace plat {
namespace {

// Handing out a reference to the function's own static lets callers both read and replace the
// pointer, and has it ready on first use whatever the order of static initialisation. It does not
// own the Prefs.
Prefs*& currentPrefs() {
  static Prefs* p = nullptr;
  return p;
}

// The name the player sees for the preferences file in notices.
std::string StoreName(const fs::path& file) { return file.filename().string(); }

// Marks where invalid UTF-8 was replaced before parsing (the JSON parser refuses such text).
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

}  // namespace

// A simulated failure leaves saved_ and saveCount_ untouched. With failures_ at 2, the next two
// calls return false and the third one stores the values.
bool MemoryPrefsStore::save(const PrefsMap& values) {
  if (failures_ > 0) {
    --failures_;
    Log::Error("MemoryPrefsStore.save():: simulated write failure");
    return false;
  }
  // Saved at every frame with a change: values under the keys already held are copied into the
  // texts kept, which reuse their room, rather than into a whole new map.
  const bool sameKeys =
      saved_.size() == values.size() && std::equal(saved_.begin(), saved_.end(), values.begin(),
                                                   [](const auto& a, const auto& b) { return a.first == b.first; });
  // The size comparison has to come first above, because std::equal is given no end for its second
  // range. Equal keys also mean both maps can be walked in step here.
  if (sameKeys) {
    auto to = saved_.begin();
    for (const auto& [key, value] : values) (to++)->second = value;
  } else {
    saved_ = values;
  }
  ++saveCount_;
  return true;
}

PrefsMap FilePrefsStore::load() {
  // A reload lifts the block left by an earlier load and lets save log its refusal once more.
  blocked_.clear();
  blockReported_ = false;
  RemoveStaleTempFiles(SaveTarget(file_));
  if (SaveTarget(file_) != file_) RemoveStaleTempFiles(file_);

  ReadOutcome read = ReadDataFile(file_);
  // A missing file is the normal first start: blocked_ stays empty, so the first save may create
  // it.
  if (read.status == ReadStatus::Missing) return {};
  if (read.status != ReadStatus::Ok) {
    // Not ours, or unreadable: left where it is, and never replaced by what this run writes.
    blocked_ = read.why;
    Log::Error(
        fmt::format("FilePrefsStore.load():: {}; starting without it, and saving is disabled so that it is "
                    "not overwritten",
                    read.why));
    RunStatus::SaveFailed(StoreName(file_), read.why);
    return {};
  }

  const bool validUtf8 = IsValidUtf8(read.text);
  // Mending the bytes first lets one damaged entry be dropped without losing the whole file to a
  // parse error.
  const std::string text = validUtf8 ? read.text : SanitizeUtf8(read.text);
  std::string why;
  const std::optional<Json> j = TryParseJson(text, {}, &why);
  if (!j) why = "not JSON: " + why;
  if (j && !j->is_object()) why = "not a JSON object";

  PrefsMap values;
  std::vector<std::string> bad;
  if (j && j->is_object()) {
    for (const auto& [k, v] : j->items()) {
      // The replacement mark counts as damage only when the file held invalid bytes. In a valid
      // file it is ordinary text and the entry is kept.
      const bool badText =
          !validUtf8 && (k.find(kReplacement) != std::string::npos ||
                         (v.is_string() && v.get_ref<const std::string&>().find(kReplacement) != std::string::npos));
      if (!v.is_string()) {
        bad.push_back(fmt::format("'{}' is {}, not a string", k, v.type_name()));
      } else if (badText) {
        bad.push_back(fmt::format("'{}' is not valid UTF-8", k));
      } else {
        values.emplace(k, v.get<std::string>());
      }
    }
    // Past this point an empty bad list means that the text was no JSON object at all, and the
    // choices below rely on that.
    if (bad.empty()) return values;
  }

  // The file is kept whole for the player. With good entries to use it is copied aside and then
  // replaced by them, so that a quit before the next save cannot leave no file at all.
  const std::string problem =
      bad.empty() ? why
                  : fmt::format("{} bad entr{}: {}", bad.size(), bad.size() == 1 ? "y" : "ies", fmt::join(bad, "; "));
  // With nothing usable the file itself is moved. Otherwise the copy is given the text as it was
  // read, not the mended one, so the damaged entries remain as they were.
  const fs::path aside = bad.empty() ? MoveAside(file_) : CopyAside(file_, read.text);
  // Without a copy elsewhere the file on disk is the only one, so saving is blocked, while the
  // entries that could be read still serve this run.
  if (aside.empty()) {
    blocked_ = fmt::format("'{}' is unreadable ({}) and could not be moved aside", file_.string(), problem);
    Log::Error(
        fmt::format("FilePrefsStore.load():: {}; {} value(s) loaded, and saving is disabled so that the file "
                    "is not overwritten",
                    blocked_, values.size()));
    RunStatus::SaveFailed(StoreName(file_), blocked_);
    return values;
  }
  if (bad.empty()) {
    Log::Warning(fmt::format("FilePrefsStore.load():: '{}' is unreadable ({}); kept as '{}', starting empty",
                             file_.string(), problem, aside.string()));
  } else {
    Log::Warning(fmt::format("FilePrefsStore.load():: '{}' holds {}; kept as '{}', the other {} value(s) loaded",
                             file_.string(), problem, aside.string(), values.size()));
    save(values);  // on failure the file still holds every good entry, and the next change retries
  }
  return values;
}

// Writes the whole map each time, so a key missing from values disappears from the file. Success
// and failure both go to RunStatus under the same store name, which lets a later success follow up
// an earlier failure.
bool FilePrefsStore::save(const PrefsMap& values) {
  if (!blocked_.empty()) {
    // A blocked store can be asked to save again and again, so the log gets one line per load
    // while RunStatus is told on each call.
    if (!blockReported_) {
      Log::Error(fmt::format("FilePrefsStore.save():: not saving: {}", blocked_));
      blockReported_ = true;
    }
    RunStatus::SaveFailed(StoreName(file_), blocked_);
    return false;
  }
  std::string why;
  const fs::path dir = SaveTarget(file_).parent_path();
  // A bare file name has an empty parent path and needs no folder. From here a non-empty why means
  // failure and skips the write.
  if (!dir.empty() && !EnsureDir(dir)) why = fmt::format("cannot create the folder '{}'", dir.string());
  if (why.empty()) {
    Json j = Json::object();
    for (const auto& [k, v] : values) j[k] = v;
    // Prefs keeps its text valid UTF-8; replacement only guards direct callers from a throw.
    const std::string text = j.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
    // Mode 0600 asks for a file that only its owner can read and write.
    if (WriteFileAtomic(file_, text, 0600, &why)) {
      RunStatus::Saved(StoreName(file_));
      return true;
    }
  }
  RunStatus::SaveFailed(StoreName(file_), why);
  return false;
}

Prefs::Prefs(std::shared_ptr<PrefsStore> store) : store_(std::move(store)) {
  if (!store_) {
    Log::Error("Prefs.Prefs():: no preference store given; values are kept in memory only");
    store_ = std::make_shared<MemoryPrefsStore>();
  }
  values_ = store_->load();
}

Prefs::~Prefs() {
  // Unregisters only itself: if another Prefs has been made current meanwhile, that one stays.
  if (currentPrefs() == this) currentPrefs() = nullptr;
  // Changes are not written here, so the owner has to call Flush before letting go of the object.
  if (dirty_) Log::Warning("Prefs.~Prefs():: unsaved preference changes are dropped");
}

// The default stands in for a missing key only; a key stored with an empty value returns that
// empty value.
std::string Prefs::GetString(std::string_view key, std::string_view def) const {
  auto it = values_.find(std::string(key));
  return it == values_.end() ? std::string(def) : it->second;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  std::string k = IsValidUtf8(key) ? std::string(key) : SanitizeUtf8(key);
  if (k != key) {
    Log::Error(fmt::format("Prefs.SetString():: key '{}' is not valid UTF-8; bad bytes replaced", k));
  }
  // Valid text is stored as given, compared and copied once (saved records are long).
  const bool valid = IsValidUtf8(value);
  const std::string mended = valid ? std::string() : SanitizeUtf8(value);
  if (!valid) {
    Log::Error(fmt::format("Prefs.SetString():: value of '{}' is not valid UTF-8; bad bytes replaced", k));
  }
  // This view may point into mended, which therefore has to live until the value has been copied
  // into the map.
  const std::string_view v = valid ? value : std::string_view(mended);
  if (auto it = values_.find(k); it != values_.end()) {
    // Setting the value already held leaves the dirty flag alone, so it causes no write.
    if (it->second == v) return;
    it->second.assign(v);
  } else {
    values_.emplace(std::move(k), std::string(v));
  }
  Touch();
}

bool Prefs::HasKey(std::string_view key) const { return values_.count(std::string(key)) != 0; }

void Prefs::DeleteKey(std::string_view key) {
  if (values_.erase(std::string(key)) != 0) Touch();
}

void Prefs::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  Touch();
}

// Has to follow each change to values_. Besides marking it unsaved, this clears the failure mark
// so that FlushIfDirty tries again.
void Prefs::Touch() {
  dirty_ = true;
  failedSinceChange_ = false;
}

// After a failed save this does nothing until the next change, which keeps a caller that polls it
// from retrying a broken disk each time. A direct Flush still tries.
void Prefs::FlushIfDirty() {
  if (dirty_ && !failedSinceChange_) Flush();
}

// True means nothing is left unsaved, also when there was nothing to write. On failure dirty_
// stays set and the values remain in memory.
bool Prefs::Flush() {
  if (!dirty_) return true;
  if (store_->save(values_)) {
    dirty_ = false;
    failedSinceChange_ = false;
    return true;
  }
  failedSinceChange_ = true;
  Log::Error(fmt::format("Prefs.Flush():: preferences were not saved; {} value(s) kept in memory", values_.size()));
  return false;
}

// Only the pointer is kept: the caller goes on owning the object, and null leaves no preferences
// active.
void Prefs::SetCurrent(Prefs* prefs) { currentPrefs() = prefs; }
Prefs* Prefs::Current() { return currentPrefs(); }

namespace {
Prefs* Active(std::string_view method) {
  Prefs* p = Prefs::Current();
  if (!p) Log::Error(fmt::format("PlayerPrefs.{}():: no preferences are active", method));
  return p;
}
}  // namespace

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
  Prefs* p = Active("GetString");
  return p ? p->GetString(key, def) : std::string(def);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (Prefs* p = Active("SetString")) p->SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  Prefs* p = Active("HasKey");
  return p && p->HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  if (Prefs* p = Active("DeleteKey")) p->DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
  if (Prefs* p = Active("DeleteAll")) p->DeleteAll();
}

// The result of Flush is dropped here, so a caller learns of a failure only through the log and
// RunStatus.
void PlayerPrefs::Save() {
  if (Prefs* p = Active("Save")) p->Flush();
}

}  // namespace plat
