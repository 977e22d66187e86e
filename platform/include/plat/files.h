#pragma once
// File helpers for the player's data. Every failure is logged with the path and the reason.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old or the new
// content: a temp file in the same directory, fsync, rename over the target, fsync of the
// directory. The file gets exactly `mode` (the umask does not apply).
// The directory must exist. False (logged) on any failure; the old file is then untouched.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0644);

// The whole file. nullopt when it does not exist (silent) or cannot be read (logged error).
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Renames `path` to "<path>.unreadable-<UTC now, compact ISO>" (with "-2", "-3"... if taken) and
// returns the new path; an empty path (logged) on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path);

// Removes temp files that WriteFileAtomic left for `path` after a crash mid-write.
void RemoveStaleTempFiles(const std::filesystem::path& path);

// $XDG_DATA_HOME/tidecrown when XDG_DATA_HOME is an absolute path, else ~/.local/share/tidecrown.
std::filesystem::path DefaultDataDir();

// Creates the directory and its parents when missing. False (logged) when that fails or the path
// exists and is not a directory.
bool EnsureDir(const std::filesystem::path& dir);

}  // namespace plat
