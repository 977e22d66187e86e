#pragma once
// Web requests: plain HTTP/1.1 GET over a socket, for development tools that fetch data from a
// server on the developer's network. There is no TLS: an "https://" address is refused.
//
// A request is an AsyncOperation of the running engine: WebRequest::Get opens the connection
// (non-blocking) and the engine's async phase moves it on once per frame, polling the socket
// without waiting, so the game stays on its one thread. A routine waits for it with
// `co_await plat::Until{[r] { return r->isDone(); }}`, or code hangs a callback on OnCompleted.
//
// Each request has limits: the body's size (a Content-Length above it is refused before reading,
// a body that grows past it is cut off) and a wall-clock time from the start to the last byte.
// A request that fails for any reason ends done with error() naming the address and the reason
// ("GET http://127.0.0.1:8000/a.json: HTTP 404 Not Found"); a 2xx answer ends with error()
// empty. Redirects are not followed (an answer of 3xx is an error). A host name other than a
// numeric address is resolved once, when the request starts (that call may block).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plat/scene.h"

namespace plat {

struct WebLimits {
  size_t maxBodyBytes = 64u << 20;
  double timeoutSeconds = 30;
};

// "http://host[:port][/path][?query]" taken apart.
struct HttpUrl {
  std::string host;
  uint16_t port = 80;
  std::string target = "/";  // path and query, as sent in the request line
};
// nullopt, with the reason in `why`, for anything else: another scheme, no host, a bad port,
// spaces or control characters, a user part ("user@host").
std::optional<HttpUrl> ParseHttpUrl(std::string_view url, std::string* why = nullptr);

class WebRequest : public AsyncOperation {
 public:
  // Starts a GET in the running engine, which owns the request until it shuts down. Never
  // nullptr: a request that cannot start (no engine aside) is returned already done with its
  // error. Aborts the process when no engine runs.
  static WebRequest* Get(std::string_view url, WebLimits limits = {});
  ~WebRequest() override;

  const std::string& url() const { return url_; }
  // Empty until done and on success.
  const std::string& error() const { return error_; }
  bool succeeded() const { return isDone() && error_.empty(); }
  // The answer's status code; 0 when none arrived.
  int status() const { return status_; }
  // The body received so far (the whole body once done; kept on an error answer as well).
  const std::string& body() const { return body_; }
  // Moves the body out, freeing the request's copy.
  std::string TakeBody() { return std::move(body_); }
  // The body's length from the answer's header, when it gave one.
  std::optional<size_t> contentLength() const { return contentLength_; }

  // Ends a running request with the error "aborted".
  void Abort();

 protected:
  void Advance() override;

 private:
  enum class Stage { Connecting, Sending, Head, Body, Done };
  WebRequest(std::string url, WebLimits limits);
  void Start();
  void Fail(std::string reason);
  void Finish();
  bool Send();
  bool Receive();
  bool TakeHead();
  bool TakeBodyBytes(std::string_view bytes);
  bool TakeChunked();
  bool OverTime() const;

  std::string url_;
  WebLimits limits_;
  HttpUrl target_;
  int fd_ = -1;
  Stage stage_ = Stage::Connecting;
  double startSeconds_ = 0;
  std::string request_;
  size_t sent_ = 0;
  std::string raw_;  // bytes received and not yet taken (head, chunk framing)
  std::string body_;
  std::string error_;
  int status_ = 0;
  std::string reason_;
  std::optional<size_t> contentLength_;
  bool chunked_ = false;
  // Chunked bodies: bytes left in the current chunk, and whether its closing CRLF is pending.
  size_t chunkLeft_ = 0;
  bool chunkTail_ = false;
};

}  // namespace plat
