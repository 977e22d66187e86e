#include "plat/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace plat {
namespace {

struct LogState {
  // Lines may come from several threads (the maths report's evaluators): each is written whole.
  std::recursive_mutex lock;
  bool echo = true;
  std::function<void(LogLevel, std::string_view)> sink;
  std::vector<LogCapture*> captures;
};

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

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = state();
  std::lock_guard<std::recursive_mutex> hold(s.lock);
  if (s.echo) {
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
  }
  if (s.sink) s.sink(level, text);
  for (LogCapture* c : s.captures) c->entries_.push_back({level, std::string(text)});
}

void Log::SetEcho(bool on) { state().echo = on; }

void Log::SetSink(std::function<void(LogLevel, std::string_view)> sink) { state().sink = std::move(sink); }

LogCapture::LogCapture() { state().captures.push_back(this); }

LogCapture::~LogCapture() {
  auto& c = state().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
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
