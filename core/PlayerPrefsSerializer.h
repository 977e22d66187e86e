#pragma once
// Records stored in the preferences as the Base64 text of a binary record.
//
// A record type T provides:
//   static constexpr std::string_view kRecordType;          // the record's type name
//   void WriteTo(plat::RecordWriter&) const;                 // every member, in its write order
//   static std::optional<T> ReadFrom(const plat::RecordReader&, std::string* whyNot);
// Load accepts only a record whose type name is T's.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "plat/base64.h"
#include "plat/binrecord.h"
#include "plat/clock.h"
#include "plat/log.h"
#include "plat/prefs.h"

// Suffix of the keys under which unreadable values are kept: "<name>.unreadable-<UTC time>".
inline constexpr std::string_view kUnreadableSuffix = ".unreadable";
// Kept copies per key; the oldest goes first.
inline constexpr size_t kMaxUnreadable = 5;

// The keys of the kept copies of `name`, oldest first (an older version kept one under
// name + ".unreadable", which counts as the oldest).
inline std::vector<std::string> UnreadableKeys(std::string_view name) {
  std::vector<std::string> keys;
  const plat::Prefs* prefs = plat::Prefs::Current();
  if (!prefs) return keys;
  const std::string prefix = std::string(name) + std::string(kUnreadableSuffix);
  for (auto it = prefs->values().lower_bound(prefix); it != prefs->values().end(); ++it) {
    if (it->first.compare(0, prefix.size(), prefix) != 0) break;
    const std::string_view rest = std::string_view(it->first).substr(prefix.size());
    if (rest.empty() || rest.front() == '-') keys.push_back(it->first);
  }
  return keys;  // in key order: the timestamps sort by time
}

// Keeps `text`, a stored value that cannot be used, under name + ".unreadable-<UTC time>" (the
// last kMaxUnreadable of them are kept) and returns that key. The store is not flushed.
inline std::string KeepUnreadable(std::string_view name, const std::string& text) {
  const std::string base = fmt::format("{}{}-{}", name, kUnreadableSuffix, plat::Clock::Now().ToCompactIso());
  std::string key = base;
  for (int i = 2; plat::PlayerPrefs::HasKey(key); ++i) key = fmt::format("{}-{:03}", base, i);
  plat::PlayerPrefs::SetString(key, text);
  std::vector<std::string> kept = UnreadableKeys(name);
  for (size_t i = 0; i + kMaxUnreadable < kept.size(); ++i) plat::PlayerPrefs::DeleteKey(kept[i]);
  return key;
}

template <class T>
class PlayerPrefsSerializer {
 public:
  static constexpr std::string_view kBackupSuffix = kUnreadableSuffix;
  static constexpr size_t kMaxBackups = kMaxUnreadable;

  // Serialises obj and stores it as the string value of key `name`. The store is not flushed.
  // A record that cannot be serialised is not stored (the old value stays) and false is returned.
  static bool Save(std::string_view name, const T& obj) {
    plat::RecordWriter writer{std::string(T::kRecordType)};
    obj.WriteTo(writer);
    const auto bytes = writer.bytes();
    if (!writer.ok() || bytes.empty()) {
      plat::Log::Error(fmt::format("PlayerPrefsSerializer::Save():: {} could not be serialised; key {} unchanged",
                                   T::kRecordType, name));
      return false;
    }
    // The text is made in a buffer kept from one save to the next: a record of tens of kilobytes
    // saved at every answer would otherwise take and give back fresh memory each time.
    thread_local std::string text;
    plat::Base64EncodeTo(bytes, text);
    plat::PlayerPrefs::SetString(name, text);
    return true;
  }

  // Nothing when the key is absent. A value that cannot be read is kept under
  // name + ".unreadable-<UTC time>" (the last kMaxBackups of them are kept), the key is deleted and
  // nothing is returned.
  static std::optional<T> Load(std::string_view name) {
    if (!plat::PlayerPrefs::HasKey(name)) return std::nullopt;
    const std::string text = plat::PlayerPrefs::GetString(name);
    std::string why;
    std::optional<T> result = Decode(text, &why);
    if (result) return result;

    // The first line is the game's own text; the key is deleted, and the line after it says where
    // its text is kept.
    plat::Log::Warning(
        fmt::format("PlayerPrefsSerializer::Load():: Unable to deserialize data for key, deleting: {}", name));
    const std::string backup = KeepUnreadable(name, text);
    plat::Log::Info(fmt::format("PlayerPrefsSerializer::Load():: {}: {}; the key is deleted, its text kept under {}",
                                name, why, backup));
    plat::PlayerPrefs::DeleteKey(name);
    return std::nullopt;
  }

  // The keys of the kept copies of `name`, oldest first.
  static std::vector<std::string> Backups(std::string_view name) { return UnreadableKeys(name); }

 private:
  static std::optional<T> Decode(const std::string& text, std::string* why) {
    const auto bytes = plat::Base64Decode(text);
    if (!bytes) {
      *why = "the text is not Base64";
      return std::nullopt;
    }
    std::string parseError;
    const auto reader = plat::RecordReader::Parse(*bytes, &parseError);
    if (!reader) {
      *why = "not a record (" + parseError + ")";
      return std::nullopt;
    }
    if (reader->typeName() != T::kRecordType) {
      *why = fmt::format("a record of type '{}', expected '{}'", reader->typeName(), T::kRecordType);
      return std::nullopt;
    }
    return T::ReadFrom(*reader, why);
  }
};
