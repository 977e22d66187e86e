#pragma once
// JSON files in the application's private data folder.
#include <filesystem>
#include <optional>
#include <string_view>

#include "plat/json.h"

class FileIO {
 public:
  enum class ReadResult { Ok, Missing, Empty, Unreadable };

  // The private folder, "/", and the name.
  static std::filesystem::path PathOf(std::string_view file);

  // Replaces the file atomically with the JSON text of `value`. False (logged) on failure; the
  // old file is then untouched. Never throws.
  static bool Serialize(std::string_view file, const plat::Json& value);

  // Reads and parses the file. A missing file is created empty. `out` is set only for Ok.
  static ReadResult Deserialize(std::string_view file, plat::Json& out);
};
