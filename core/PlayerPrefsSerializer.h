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

#include <fmt/format.h>

#include "plat/base64.h"
#include "plat/binrecord.h"
#include "plat/log.h"
#include "plat/prefs.h"

template <class T>
class PlayerPrefsSerializer {
 public:
  // Suffix of the key under which an unreadable value is kept.
  static constexpr std::string_view kBackupSuffix = ".unreadable";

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
    plat::PlayerPrefs::SetString(name, plat::Base64Encode(bytes));
    return true;
  }

  // Nothing when the key is absent. A value that cannot be read is kept under name + ".unreadable"
  // (replacing an older backup), the key is deleted and nothing is returned.
  static std::optional<T> Load(std::string_view name) {
    if (!plat::PlayerPrefs::HasKey(name)) return std::nullopt;
    const std::string text = plat::PlayerPrefs::GetString(name);
    std::string why;
    std::optional<T> result = Decode(text, &why);
    if (result) return result;

    plat::Log::Warning(
        fmt::format("PlayerPrefsSerializer::Load():: Unable to deserialize data for key, deleting: {}", name));
    const std::string backup = std::string(name) + std::string(kBackupSuffix);
    plat::Log::Info(
        fmt::format("PlayerPrefsSerializer::Load():: {}: {}; the stored text is kept under {}", name, why, backup));
    plat::PlayerPrefs::SetString(backup, text);
    plat::PlayerPrefs::DeleteKey(name);
    return std::nullopt;
  }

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
