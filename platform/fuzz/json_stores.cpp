// Any bytes as a save file: the preferences file store loads what it can, saves it, and loads the
// same again; the temporary store's file reads as an object or is refused, and an object it
// reads writes back to the same value. Nothing crashes, hangs or recurses without bound.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "plat/files.h"
#include "plat/json.h"
#include "plat/log.h"
#include "plat/prefs.h"

namespace fs = std::filesystem;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

const fs::path& Dir() {
  static const fs::path dir = [] {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("tidecrown-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    plat::Log::SetEcho(false);
    return d;
  }();
  return dir;
}

void Put(const fs::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Clear() {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(Dir(), ec)) fs::remove_all(e.path(), ec);
}

void PrefsRoundTrip(const uint8_t* data, size_t size) {
  const fs::path file = Dir() / "prefs.json";
  Put(file, data, size);
  plat::FilePrefsStore store(file);
  const plat::PrefsMap values = store.load();
  for (const auto& [k, v] : values) Check(plat::IsValidUtf8(k) && plat::IsValidUtf8(v));
  Check(store.save(values));
  Check(plat::FilePrefsStore(file).load() == values);
}

void TempStoreLoad(const uint8_t* data, size_t size) {
  const fs::path file = Dir() / "localtemp.sav";
  Put(file, data, size);
  const plat::ReadOutcome read = plat::ReadDataFile(file);
  Check(read.status == plat::ReadStatus::Ok);
  const auto j = plat::TryParseJson(read.text);
  if (!j || !j->is_object()) return;
  std::map<std::string, plat::Json, std::less<>> store;
  for (auto it = j->begin(); it != j->end(); ++it) store.emplace(it.key(), it.value());
  plat::Json object = plat::Json::object();
  for (const auto& [k, v] : store) object[k] = v;
  std::string text;
  try {
    text = object.dump();
  } catch (const plat::Json::exception&) {
    return;  // text the file held but JSON cannot write (refused by the store's save, logged)
  }
  const auto again = plat::TryParseJson(text);
  Check(again.has_value() && *again == object);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrefsRoundTrip(data, size);
  TempStoreLoad(data, size);
  Clear();
  return 0;
}
