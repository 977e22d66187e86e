/*
 * Reads and writes the application's own files by a name relative to its data folder, which PathOf
 * turns into a full path. JSON goes through Serialize and Deserialize, raw text through ReadFile
 * and WriteFile, and the package calls build on those two under a hashed name. No content is kept
 * in memory between calls, and a write replaces the whole file.
 */
#include "core/FileIO.h"

#include <fmt/format.h>

#include "core/Md5Hash.h"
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
  // Not a parse error: the Missing case leaves an empty file behind, so the next read of a name
  // never written ends here.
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

std::optional<std::string> FileIO::ReadFile(std::string_view file) { return plat::ReadFile(PathOf(file)); }

bool FileIO::WriteFile(std::string_view file, std::string_view text) {
  return plat::WriteFileAtomic(PathOf(file), text);
}

bool FileIO::Delete(std::string_view file) {
  std::error_code ec;
  // remove sets no error for a file that is not there, so deleting a missing file returns true.
  std::filesystem::remove(PathOf(file), ec);
  if (ec) {
    plat::Log::Error(fmt::format("FileIO.Delete():: {} could not be removed: {}", PathOf(file).string(), ec.message()));
    return false;
  }
  return true;
}

bool FileIO::Exist(std::string_view file) {
  std::error_code ec;
  return std::filesystem::exists(PathOf(file), ec);
}

bool FileIO::ExistFolder(std::string_view folder) { return plat::EnsureDir(PathOf(folder)); }

std::string FileIO::AssetBundlePath(std::string_view file) { return "Data/" + Md5Hash::GetMd5Hash(file); }

void FileIO::ReadAssetBundle(std::string_view file, const std::function<void(float)>& progress,
                             const std::function<void(std::optional<std::string>)>& complete) {
  // Both callbacks run inside this call, progress first, and progress reports 1 even when the
  // package is absent.
  std::optional<std::string> bytes = ReadFile(AssetBundlePath(file));
  if (progress) progress(1.0f);
  if (complete) complete(std::move(bytes));
}

bool FileIO::WriteAssetBundle(std::string_view file, std::string_view bytes) {
  const std::string path = AssetBundlePath(file);
  // substr(5) drops the five characters of "Data/" and leaves the bare hash.
  plat::Log::Info(fmt::format("file = {0} Hash = {1}", file, path.substr(5)));
  // The folder has to exist before the write, which is skipped when it cannot be made.
  return ExistFolder("Data") && WriteFile(path, bytes);
}
