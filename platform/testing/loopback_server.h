#pragma once
// A small HTTP server on 127.0.0.1 for tests of the web requests: it listens on a free port,
// answers one connection at a time on its own thread with what the test's handler returns, and
// records each request's head. The game side stays on the test's thread. A held connection
// ends when the client closes it or the server stops.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace plat {
class Engine;
}

namespace plat::testing {

class LoopbackServer {
 public:
  struct Answer {
    std::string bytes;  // written as they are, then the connection is closed
    bool hold = false;  // write `bytes`, then keep the connection open until the server stops
  };
  // The handler gets the request target ("/info_data.json?x=1").
  using Handler = std::function<Answer(std::string_view target)>;

  explicit LoopbackServer(Handler handler);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  uint16_t port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by `path` ("/a.json").
  std::string url(std::string_view path = "/") const;
  // The heads of the requests answered so far, in order.
  std::vector<std::string> requests() const;

  // "HTTP/1.1 <status> <reason>" with a Content-Length (or chunked, in pieces of `chunk`
  // bytes) and the body.
  static Answer Http(int status, std::string_view body, std::string_view reason = {}, size_t chunk = 0);
  // A port on 127.0.0.1 where nothing listens (it was bound and closed).
  static uint16_t ClosedPort();

 private:
  void Serve();

  Handler handler_;
  int listen_fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// Steps `engine` (a millisecond of real time between frames) until `done` holds; false when it
// still does not after `wallSeconds` of real time.
bool StepUntil(Engine& engine, const std::function<bool()>& done, double wallSeconds = 10);

}  // namespace plat::testing
