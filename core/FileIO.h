#pragma once
// JSON files in the application's private data folder.
#include <filesystem>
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
};
