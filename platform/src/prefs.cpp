#include "plat/prefs.h"

#include <fmt/format.h>

#include "plat/files.h"
#include "plat/json.h"
#include "plat/log.h"

namespace fs = std::filesystem;

namespace plat {
namespace {

Prefs*& currentPrefs() {
  static Prefs* p = nullptr;
  return p;
}

// Why the text is not a preferences file, or empty when it is one.
std::string Validate(const std::optional<Json>& j) {
  if (!j) return "not JSON";
  if (!j->is_object()) return "not a JSON object";
  for (const auto& [k, v] : j->items()) {
    if (!v.is_string()) return fmt::format("value of '{}' is not a string", k);
  }
  return {};
}

}  // namespace

bool MemoryPrefsStore::save(const PrefsMap& values) {
  if (failures_ > 0) {
    --failures_;
    Log::Error("MemoryPrefsStore.save():: simulated write failure");
    return false;
  }
  saved_ = values;
  ++saveCount_;
  return true;
}

PrefsMap FilePrefsStore::load() {
  blocked_ = false;
  RemoveStaleTempFiles(file_);
  std::error_code ec;
  const fs::file_status st = fs::status(file_, ec);
  if (st.type() == fs::file_type::not_found) return {};

  const std::optional<std::string> text = ReadFile(file_);
  const std::optional<Json> j = text ? TryParseJson(*text) : std::nullopt;
  const std::string why = text ? Validate(j) : std::string("cannot be read");
  if (why.empty()) {
    PrefsMap values;
    for (const auto& [k, v] : j->items()) values.emplace(k, v.get<std::string>());
    return values;
  }

  const fs::path aside = MoveAside(file_);
  if (aside.empty()) {
    blocked_ = true;
    Log::Error(
        fmt::format("FilePrefsStore.load():: '{}' is unreadable ({}) and could not be moved aside; "
                    "starting empty, and saving is disabled so that the file is not overwritten",
                    file_.string(), why));
    return {};
  }
  Log::Warning(fmt::format("FilePrefsStore.load():: '{}' is unreadable ({}); kept as '{}', starting empty",
                           file_.string(), why, aside.string()));
  return {};
}

bool FilePrefsStore::save(const PrefsMap& values) {
  if (blocked_) {
    Log::Error(
        fmt::format("FilePrefsStore.save():: not saving: '{}' could not be read or moved aside", file_.string()));
    return false;
  }
  const fs::path dir = file_.parent_path();
  if (!dir.empty() && !EnsureDir(dir)) return false;
  Json j = Json::object();
  for (const auto& [k, v] : values) j[k] = v;
  // Prefs keeps its text valid UTF-8; replacement only guards direct callers from a throw.
  const std::string text = j.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
  return WriteFileAtomic(file_, text, 0600);
}

Prefs::Prefs(std::shared_ptr<PrefsStore> store) : store_(std::move(store)) {
  if (!store_) {
    Log::Error("Prefs.Prefs():: no preference store given; values are kept in memory only");
    store_ = std::make_shared<MemoryPrefsStore>();
  }
  values_ = store_->load();
}

Prefs::~Prefs() {
  if (currentPrefs() == this) currentPrefs() = nullptr;
  if (dirty_) Log::Warning("Prefs.~Prefs():: unsaved preference changes are dropped");
}

std::string Prefs::GetString(std::string_view key, std::string_view def) const {
  auto it = values_.find(std::string(key));
  return it == values_.end() ? std::string(def) : it->second;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  std::string k = IsValidUtf8(key) ? std::string(key) : SanitizeUtf8(key);
  std::string v = IsValidUtf8(value) ? std::string(value) : SanitizeUtf8(value);
  if (k != key) {
    Log::Error(fmt::format("Prefs.SetString():: key '{}' is not valid UTF-8; bad bytes replaced", k));
  }
  if (v != value) {
    Log::Error(fmt::format("Prefs.SetString():: value of '{}' is not valid UTF-8; bad bytes replaced", k));
  }
  auto it = values_.find(k);
  if (it != values_.end() && it->second == v) return;
  values_[std::move(k)] = std::move(v);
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

void Prefs::Touch() {
  dirty_ = true;
  failedSinceChange_ = false;
}

void Prefs::FlushIfDirty() {
  if (dirty_ && !failedSinceChange_) Flush();
}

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

void PlayerPrefs::Save() {
  if (Prefs* p = Active("Save")) p->Flush();
}

}  // namespace plat
