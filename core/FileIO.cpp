#include "core/FileIO.h"

#include <system_error>

#include <fmt/format.h>

#include "plat/application.h"
#include "plat/files.h"
#include "plat/log.h"

std::filesystem::path FileIO::PathOf(std::string_view file) { return plat::Application::persistentDataPath() / file; }

bool FileIO::Serialize(std::string_view file, const plat::Json& value) {
  std::string text;
  try {
    text = value.dump();
  } catch (const std::exception& e) {
    plat::Log::Error(fmt::format("FileIO.Serialize():: {} could not be written as JSON: {}", file, e.what()));
    return false;
  }
  return plat::WriteFileAtomic(PathOf(file), text);
}

FileIO::ReadResult FileIO::Deserialize(std::string_view file, plat::Json& out) {
  const std::filesystem::path path = PathOf(file);
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (!exists && !ec) {
    // Created empty, as a first read leaves it.
    plat::WriteFileAtomic(path, "");
    return ReadResult::Missing;
  }
  const std::optional<std::string> text = plat::ReadFile(path);
  if (!text) return exists ? ReadResult::Unreadable : ReadResult::Missing;
  if (text->empty()) return ReadResult::Empty;
  auto parsed = plat::TryParseJson(*text);
  if (!parsed) return ReadResult::Unreadable;
  out = std::move(*parsed);
  return ReadResult::Ok;
}
