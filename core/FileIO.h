#pragma once
// JSON files in the application's private data folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "plat/json.h"

class FileIO {
 public:
  // Unreadable: read whole but not JSON (or nested too deeply). Blocked: could not be read, or
  // not a file the game wrote (FIFO, device, too large, a dangling link); it must not be replaced.
  enum class ReadResult { Ok, Missing, Empty, Unreadable, Blocked };

  // The private folder, "/", and the name.
  static std::filesystem::path PathOf(std::string_view file);

  // Replaces the file atomically with the JSON text of `value`. False (logged, with the reason in
  // `whyNot` when given) on failure; the old file is then untouched. Never throws.
  static bool Serialize(std::string_view file, const plat::Json& value, std::string* whyNot = nullptr);

  // Reads and parses the file. A missing file is created empty. `out` is set only for Ok; `why`,
  // when given, says what is wrong for Unreadable and Blocked.
  static ReadResult Deserialize(std::string_view file, plat::Json& out, std::string* why = nullptr);

  // The whole text of the file; absent when it does not exist (silent) or cannot be read (logged).
  static std::optional<std::string> ReadFile(std::string_view file);
  // Replaces the file atomically with `text`. False (logged) on failure.
  static bool WriteFile(std::string_view file, std::string_view text);
  // False (logged) when the file exists and could not be removed.
  static bool Delete(std::string_view file);
  static bool Exist(std::string_view file);
  // Creates the folder (and its parents) when missing. False (logged) when it cannot.
  static bool ExistFolder(std::string_view folder);

  // A downloaded package is stored as "Data/" and the MD5 of its name, so that any name gives a
  // plain file name. The reader reports progress 1 and then the bytes, or absent when there is
  // no such package.
  static void ReadAssetBundle(std::string_view file, const std::function<void(float)>& progress,
                              const std::function<void(std::optional<std::string>)>& complete);
  static bool WriteAssetBundle(std::string_view file, std::string_view bytes);
  static std::string AssetBundlePath(std::string_view file);
};
