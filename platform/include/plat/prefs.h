#pragma once
// Player preferences: a string map in memory (Prefs) over a persistent store (PrefsStore).
// The engine owns one Prefs and installs it with Prefs::SetCurrent; the game reaches it through
// the PlayerPrefs facade. Stores are shared (std::shared_ptr), so a test can keep a
// MemoryPrefsStore (or a file) across two engines and "restart the app".
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

using PrefsMap = std::map<std::string, std::string>;

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  virtual PrefsMap load() = 0;
  // True when the whole map is stored durably. On false the store has logged why.
  virtual bool save(const PrefsMap& values) = 0;
};

// Keeps the last saved map. saveCount() and failNextSaves() let tests watch and break it.
class MemoryPrefsStore : public PrefsStore {
 public:
  PrefsMap load() override { return saved_; }
  bool save(const PrefsMap& values) override;

  const PrefsMap& saved() const { return saved_; }
  int saveCount() const { return saveCount_; }
  // The next n saves fail (logged error, nothing stored).
  void failNextSaves(int n) { failures_ = n; }

 private:
  PrefsMap saved_;
  int saveCount_ = 0;
  int failures_ = 0;
};

// A JSON object of strings in one file, replaced atomically on each save (temp file in the same
// directory, fsync, rename, fsync of the directory; a symbolic link is written through to its
// target). A file read whole that does not parse is moved aside (kept as
// "<name>.unreadable-<UTC time>") with a warning and the store starts empty; one whose entries are
// partly bad (a value that is not a string, text that is not UTF-8) is moved aside the same way,
// naming the bad entries, and the good ones load. A file that cannot be read (permissions, I/O
// error, a dangling link), is not ours (FIFO, device, over kMaxSaveFileBytes) or cannot be moved
// aside is left in place and blocks saving, so it is never overwritten unseen.
// Failed saves are reported to RunStatus under the file's name.
class FilePrefsStore : public PrefsStore {
 public:
  explicit FilePrefsStore(std::filesystem::path file) : file_(std::move(file)) {}
  PrefsMap load() override;
  bool save(const PrefsMap& values) override;
  const std::filesystem::path& path() const { return file_; }

 private:
  std::filesystem::path file_;
  std::string blocked_;  // why saving is disabled, or empty
  bool blockReported_ = false;
};

class Prefs {
 public:
  // A null store gives memory-only preferences (logged error).
  explicit Prefs(std::shared_ptr<PrefsStore> store);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  std::string GetString(std::string_view key, std::string_view def = {}) const;
  // Text that is not valid UTF-8 is stored with U+FFFD for the bad bytes (logged error), so what
  // is kept in memory is exactly what the file holds.
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Unsaved changes exist.
  bool dirty() const { return dirty_; }
  // End of a frame with a change: saves if there are unsaved changes. After a failed save it
  // waits for the next change (or Flush) before trying again, so a full disk is not retried and
  // logged every frame. The values stay in memory either way.
  void FlushIfDirty();
  // Saves now if there are unsaved changes, retrying a failed save (PlayerPrefs.Save, quit).
  // True when nothing is left unsaved.
  bool Flush();

  const PrefsMap& values() const { return values_; }

  // The Prefs the PlayerPrefs facade routes to. A Prefs unregisters itself when destroyed.
  static void SetCurrent(Prefs* prefs);
  static Prefs* Current();

 private:
  void Touch();
  std::shared_ptr<PrefsStore> store_;
  PrefsMap values_;
  bool dirty_ = false;
  bool failedSinceChange_ = false;
};

// The game's preference calls. With no current Prefs each call logs an error and acts on an empty
// store.
struct PlayerPrefs {
  static std::string GetString(std::string_view key, std::string_view def = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
};

}  // namespace plat
