#pragma once
// Logging in the game's line form: "Class.Method():: message".
// Lines go to stderr (and to an optional file sink); a LogCapture records them for tests.
// Control characters in a line (text read from a file may hold any) are written as \xNN, so
// no line can carry a terminal escape, end early or forge another line.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Echo to stderr (on by default). Tests that capture may turn it off to keep output short.
  static void SetEcho(bool on);
  // Extra sink (the windowed front end appends to dataDir/log.txt). Empty function removes it.
  static void SetSink(std::function<void(LogLevel, std::string_view)> sink);
};

// `text` with every control character (below 0x20, and 0x7F) written as \xNN.
std::string EscapeControlChars(std::string_view text);

// A log file for the windowed game: each line starts with its UTC wall time, and at `maxBytes`
// the file is rotated ("log.txt" -> "log.txt.1" -> "log.txt.2"; two old files are kept).
// While open it is the log's sink.
class LogFile {
 public:
  static constexpr uint64_t kDefaultMaxBytes = 1u << 20;

  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Appends to `path` (rotated first when already at the size). False when it cannot be opened.
  bool Open(const std::filesystem::path& path, uint64_t maxBytes = kDefaultMaxBytes);
  // One line as "<ISO time> <I|W|E> <text>".
  void WriteLine(LogLevel level, std::string_view text, std::string_view isoTime);

 private:
  void Rotate();
  std::filesystem::path path_;
  std::ofstream out_;
  uint64_t size_ = 0;
  uint64_t maxBytes_ = kDefaultMaxBytes;
};

// Records every line logged while it lives. Captures nest; each sees all lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  // Number of lines at `level` containing `needle`.
  int count(LogLevel level, std::string_view needle = {}) const;
  // Number of lines at any level containing `needle`.
  int count(std::string_view needle) const;
  bool contains(std::string_view needle) const { return count(needle) > 0; }
  int errors() const { return count(LogLevel::Error); }
  int warnings() const { return count(LogLevel::Warning); }
  void clear() { entries_.clear(); }
  std::string dump() const;

 private:
  friend class Log;
  std::vector<LogEntry> entries_;
};

}  // namespace plat
