#pragma once
// File helpers for the player's data. Every failure is logged with the path and the reason.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old or the new
// content: a temp file in the same directory, fsync, rename over the target, fsync of the
// directory. The file gets exactly `mode` (the umask does not apply); the temp file is readable
// by the user only until then. A symbolic link is written through to its target (see
// SaveTarget); a target that exists and is not a regular file is never replaced.
// The directory must exist. False (logged) on any failure; the old file is then untouched.
// `whyNot`, when given, receives the reason of a failure.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0644,
                     std::string* whyNot = nullptr);

// A save file is refused above this size: it cannot be one the game wrote.
inline constexpr size_t kMaxSaveFileBytes = 16u << 20;

enum class ReadStatus {
  Ok,
  Missing,  // nothing at the path
  Foreign,  // not a regular file (FIFO, device, directory) or above the size cap: not ours
  Failed,   // exists but could not be read (permissions, I/O error, a dangling symbolic link)
};
struct ReadOutcome {
  ReadStatus status = ReadStatus::Missing;
  std::string text;  // the whole file, for Ok
  std::string why;   // for Foreign and Failed: what is wrong, naming the file
};

// Reads a file of the player's data without ever blocking: it is opened non-blocking, must be a
// regular file after following symbolic links, and at most `maxBytes` long. Logs nothing.
ReadOutcome ReadDataFile(const std::filesystem::path& path, size_t maxBytes = kMaxSaveFileBytes);

// The whole file, read as ReadDataFile does. nullopt when it does not exist (silent) or cannot be
// read (logged error).
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// The file a save to `path` replaces: `path` itself, or the end of its chain of symbolic links,
// so that a linked save is written through to its target and the link stays.
std::filesystem::path SaveTarget(const std::filesystem::path& path);

// Renames `path` to "<path>.unreadable-<UTC now, compact ISO>" (with "-2", "-3"... if taken) and
// returns the new path; an empty path (logged) on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path);

// Writes `bytes` (the content read from `path`) to a new file under the name MoveAside would pick,
// leaving `path` as it is. The new path, or empty (logged) on failure.
std::filesystem::path CopyAside(const std::filesystem::path& path, std::string_view bytes);

// Removes temp files that WriteFileAtomic left for `path` after a crash mid-write.
void RemoveStaleTempFiles(const std::filesystem::path& path);
// The same for every file of the directory `dir`.
void RemoveStaleTempFilesIn(const std::filesystem::path& dir);

// Tests only: called before each step on a file of the player's data, so that a test can make
// the step fail (return an errno value; 0 lets it run) or stop the process there. Steps of
// WriteFileAtomic: "create", "write", "chmod", "fsync", "close", "rename", "dir-fsync"; of
// ReadDataFile: "open", "read". `path` is the file written or read. nullptr removes the hook.
void SetFileFaultHook(int (*hook)(std::string_view step, const std::filesystem::path& path));

// $XDG_DATA_HOME/tidecrown when XDG_DATA_HOME is an absolute path, else ~/.local/share/tidecrown.
std::filesystem::path DefaultDataDir();

// Creates the directory and its parents when missing. False (logged) when that fails or the path
// exists and is not a directory.
bool EnsureDir(const std::filesystem::path& dir);

}  // namespace plat
