#pragma once
// Logging in the game's line form: "Class.Method():: message".
// Lines go to stderr (and to an optional file sink); a LogCapture records them for tests.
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
