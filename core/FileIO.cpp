#include "core/FileIO.h"

#include <fmt/format.h>

#include "plat/application.h"
#include "plat/files.h"
#include "plat/log.h"

std::filesystem::path FileIO::PathOf(std::string_view file) { return plat::Application::persistentDataPath() / file; }

bool FileIO::Serialize(std::string_view file, const plat::Json& value, std::string* whyNot) {
  std::string text;
  try {
    text = value.dump();
  } catch (const std::exception& e) {
    plat::Log::Error(fmt::format("FileIO.Serialize():: {} could not be written as JSON: {}", file, e.what()));
    if (whyNot) *whyNot = fmt::format("{} could not be written as JSON", file);
    return false;
  }
  return plat::WriteFileAtomic(PathOf(file), text, 0644, whyNot);
}

FileIO::ReadResult FileIO::Deserialize(std::string_view file, plat::Json& out, std::string* why) {
  const std::filesystem::path path = PathOf(file);
  plat::ReadOutcome read = plat::ReadDataFile(path);
  switch (read.status) {
    case plat::ReadStatus::Missing:
      // Created empty, as a first read leaves it.
      plat::WriteFileAtomic(path, "");
      return ReadResult::Missing;
    case plat::ReadStatus::Foreign:
    case plat::ReadStatus::Failed:
      if (why) *why = std::move(read.why);
      return ReadResult::Blocked;
    case plat::ReadStatus::Ok:
      break;
  }
  if (read.text.empty()) return ReadResult::Empty;
  std::string parseError;
  auto parsed = plat::TryParseJson(read.text, {}, &parseError);
  if (!parsed) {
    if (why) *why = std::move(parseError);
    return ReadResult::Unreadable;
  }
  out = std::move(*parsed);
  return ReadResult::Ok;
}
