/*
 * Sends every log line to stderr, to one optional sink and to the registered captures, and can
 * keep a log file of limited size. The level functions all go through one write step, which
 * escapes control characters once and gives each receiver the same text. The echo switch, sink and
 * captures live in a single state for the whole process. An opened log file receives lines by
 * installing itself as the sink, replacing the one before it, while a capture is registered for
 * exactly as long as it lives.
 */
#include "plat/log.h"
#include "plat/log_capture.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "plat/clock.h"

namespace plat {
namespace {

struct LogState {
  // Lines may come from several threads (the maths report's evaluators): each is written whole.
  std::recursive_mutex lock;
  bool echo = true;
  std::function<void(LogLevel, std::string_view)> sink;
  std::vector<LogCapture*> captures;
  // The captures that keep only lines from a level up (KeepOnlyFrom).
  std::map<const LogCapture*, LogLevel> least;
};

// Built on first use, so logging works even from the initialisers of other sources' globals.
LogState& state() {
  static LogState s;
  return s;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "[info] ";
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

// A newline becomes the text \x0A, which keeps one message on one line. Bytes from 0x80 up pass
// unchanged, so UTF-8 survives; the unsigned cast keeps them from looking negative and thus below
// 0x20.
std::string EscapeControlChars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) {
      out += fmt::format("\\x{:02X}", c);
    } else {
      out += ch;
    }
  }
  return out;
}

void Log::Write(LogLevel level, std::string_view raw) {
  LogState& s = state();
  // Held while the sink runs. Being recursive, it doesn't deadlock if the sink logs from the same
  // thread.
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  const std::string text = EscapeControlChars(raw);
  if (s.echo) {
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
  }
  if (s.sink) s.sink(level, text);
  for (LogCapture* c : s.captures) {
    const auto least = s.least.find(c);
    // A capture without an entry in least keeps every level.
    if (least == s.least.end() || level >= least->second) c->entries_.push_back({level, text});
  }
}

LogFile::~LogFile() {
  // The sink refers to this object, so it has to go before the object does.
  if (out_.is_open()) Log::SetSink({});
}

bool LogFile::Open(const std::filesystem::path& path, uint64_t maxBytes) {
  path_ = path;
  maxBytes_ = std::max<uint64_t>(maxBytes, 1);
  std::error_code ec;
  const uintmax_t existing = std::filesystem::file_size(path_, ec);
  // A file that can't be measured, such as one not yet made, counts as empty.
  size_ = ec ? 0 : static_cast<uint64_t>(existing);
  if (size_ >= maxBytes_) {
    // Rotate also opens the fresh file, so both branches end with an open attempt.
    Rotate();
  } else {
    out_.open(path_, std::ios::app | std::ios::binary);
  }
  if (!out_) return false;
  // Wall time, not the game's clock: the file is read next to other programs' logs.
  Log::SetSink(
      [this](LogLevel level, std::string_view text) { WriteLine(level, text, SystemClock{}.UtcNow().ToIso()); });
  return true;
}

void LogFile::WriteLine(LogLevel level, std::string_view text, std::string_view isoTime) {
  // Indexed by the level's numeric value, so the letters must follow the order of LogLevel.
  static constexpr const char* kLevel[] = {"I", "W", "E"};
  if (!out_.is_open()) return;
  const std::string line = fmt::format("{} {} {}\n", isoTime, kLevel[static_cast<int>(level)], text);
  // With a limit of 100, 90 bytes written and a 20-byte line, the file rotates first. The size_ >
  // 0 test lets a line longer than the limit go into an empty file instead of rotating again.
  if (size_ > 0 && size_ + line.size() > maxBytes_) Rotate();
  out_ << line;
  out_.flush();
  size_ += line.size();
}

// Shifts from the oldest up: .2 is dropped, .1 becomes .2, and the current file becomes .1. In
// another order a file would be overwritten before it moved. Errors go into ec and are ignored, as
// .1 and .2 may not exist yet.
void LogFile::Rotate() {
  out_.close();
  namespace fs = std::filesystem;
  const fs::path one = path_.string() + ".1";
  const fs::path two = path_.string() + ".2";
  std::error_code ec;
  fs::remove(two, ec);
  fs::rename(one, two, ec);
  fs::rename(path_, one, ec);
  out_.open(path_, std::ios::trunc | std::ios::binary);
  size_ = 0;
}

void Log::SetEcho(bool on) { state().echo = on; }

void Log::SetSink(std::function<void(LogLevel, std::string_view)> sink) { state().sink = std::move(sink); }

LogCapture::LogCapture() { state().captures.push_back(this); }

LogCapture::~LogCapture() {
  LogState& s = state();
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
  s.least.erase(this);
}

void KeepOnlyFrom(LogCapture& capture, LogLevel least) {
  LogState& s = state();
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  // Info keeps everything, which is what having no entry already means.
  if (least == LogLevel::Info)
    s.least.erase(&capture);
  else
    s.least[&capture] = least;
}

int LogCapture::count(LogLevel level, std::string_view needle) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.text.find(needle) != std::string::npos;
  }));
}

int LogCapture::count(std::string_view needle) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const LogEntry& e) { return e.text.find(needle) != std::string::npos; }));
}

std::string LogCapture::dump() const {
  std::string out;
  for (const auto& e : entries_) {
    out += prefix(e.level);
    out += e.text;
    out += '\n';
  }
  return out;
}

}  // namespace plat
