#include "plat/web.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <memory>

#include <fmt/format.h>

#include "plat/engine.h"

namespace plat {

namespace {

// The answer's status line and headers may not exceed this.
constexpr size_t kMaxHeadBytes = 64u << 10;
// At most this much is read in one frame, so a fast server cannot stall a frame.
constexpr size_t kMaxReadPerFrame = 1u << 20;

// The steady clock does not jump when the system time is set, so the timeout stays correct.
double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The whole text has to be a number: "80x" fails although from_chars reads 80 from it, and so does
// a value too large for T. A failed call may already have changed out.
template <class T>
bool ParseNumber(std::string_view s, T& out, int base = 10) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(std::string_view url, std::string* why) {
  auto refuse = [&](std::string reason) -> std::optional<HttpUrl> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  // Host and target go into the request text as they are, where a space or line break would change
  // its structure.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
      return refuse("the address holds a space or control character");
  constexpr std::string_view kScheme = "http://";
  if (Lower(url.substr(0, 8)) == "https://") return refuse("https is not supported (no TLS); use http://");
  if (Lower(url.substr(0, kScheme.size())) != kScheme) return refuse("only http:// addresses are supported");
  std::string_view rest = url.substr(kScheme.size());
  const size_t slash = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, slash);
  std::string_view target = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
  if (const size_t hash = target.find('#'); hash != std::string_view::npos) target = target.substr(0, hash);
  if (authority.find('@') != std::string_view::npos) return refuse("a user part (user@host) is not supported");

  HttpUrl out;
  std::string_view host = authority;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return refuse("an IPv6 address without its closing ']'");
    // The brackets are dropped because getaddrinfo wants the bare address; Start puts them back
    // for the Host header.
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return refuse("text after the IPv6 address");
      authority = after;
    } else {
      authority = {};
    }
    if (!authority.empty()) {
      unsigned port = 0;
      if (!ParseNumber(authority.substr(1), port) || port == 0 || port > 65535) return refuse("a bad port");
      out.port = static_cast<uint16_t>(port);
    }
  } else if (const size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    unsigned port = 0;
    // The port is checked in a wider type before the cast, where 65616 would wrap to 80.
    if (!ParseNumber(authority.substr(colon + 1), port) || port == 0 || port > 65535) return refuse("a bad port");
    out.port = static_cast<uint16_t>(port);
  }
  if (host.empty()) return refuse("no host");
  out.host = std::string(host);
  if (target.empty()) {
    out.target = "/";
  } else if (target.front() == '?') {
    out.target = "/" + std::string(target);
  } else {
    out.target = std::string(target);
  }
  return out;
}

WebRequest::WebRequest(std::string url, WebLimits limits) : url_(std::move(url)), limits_(limits) {}

WebRequest::~WebRequest() {
  // This covers a request destroyed before its end. Finish and Fail set fd_ to -1 after closing,
  // so no descriptor is closed twice.
  if (fd_ >= 0) ::close(fd_);
}

WebRequest* WebRequest::Get(std::string_view url, WebLimits limits) {
  std::unique_ptr<WebRequest> request(new WebRequest(std::string(url), limits));
  // A bad address does not make Get return early: Start records the error, and the finished
  // request is handed on like any other.
  request->Start();
  return Engine::current().StartAsync(std::move(request));
}

void WebRequest::Start() {
  startSeconds_ = WallSeconds();
  std::string why;
  std::optional<HttpUrl> parsed = ParseHttpUrl(url_, &why);
  if (!parsed) return Fail(why);
  target_ = *parsed;

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(target_.port);
  // getaddrinfo waits for the name to be resolved, so this step runs inside the call to Get and
  // not in Advance.
  if (int rc = ::getaddrinfo(target_.host.c_str(), port.c_str(), &hints, &found); rc != 0 || !found)
    return Fail(fmt::format("cannot resolve '{}': {}", target_.host, ::gai_strerror(rc)));
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> guard(found, &::freeaddrinfo);

  fd_ = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
  if (fd_ < 0) return Fail(fmt::format("cannot open a socket: {}", std::strerror(errno)));
  // A non-blocking connect usually answers EINPROGRESS; Advance picks up the real result later.
  if (::connect(fd_, found->ai_addr, found->ai_addrlen) != 0 && errno != EINPROGRESS)
    return Fail(fmt::format("cannot connect: {}", std::strerror(errno)));

  const bool defaultPort = target_.port == 80;
  const bool v6 = target_.host.find(':') != std::string::npos;
  const std::string host = v6 ? "[" + target_.host + "]" : target_.host;
  // Closing the connection marks the end of a body that has no announced length, and the identity
  // encoding is asked for because nothing here unpacks a compressed body.
  request_ = fmt::format(
      "GET {} HTTP/1.1\r\nHost: {}{}\r\nUser-Agent: tidecrown\r\nAccept-Encoding: identity\r\n"
      "Connection: close\r\n\r\n",
      target_.target, host, defaultPort ? std::string() : ":" + port);
  stage_ = Stage::Connecting;
}

void WebRequest::Fail(std::string reason) {
  // The first ending wins, so an Abort after completion changes nothing.
  if (isDone()) return;
  error_ = fmt::format("GET {}: {}", url_, reason);
  stage_ = Stage::Done;
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  Complete();
}

void WebRequest::Finish() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (status_ < 200 || status_ > 299) {
    std::string reason = fmt::format("HTTP {} {}", status_, reason_);
    if (status_ >= 300 && status_ <= 399) reason += " (redirects are not followed)";
    // The stage must not be Done yet, or Fail would return without recording the error.
    return Fail(reason);
  }
  stage_ = Stage::Done;
  Complete();
}

void WebRequest::Abort() { Fail("aborted"); }

bool WebRequest::OverTime() const { return WallSeconds() - startSeconds_ > limits_.timeoutSeconds; }

void WebRequest::Advance() {
  if (isDone()) return;
  // The limit covers the whole request since Start, not each stage by itself.
  if (OverTime()) return Fail(fmt::format("no complete answer within {} s", limits_.timeoutSeconds));

  if (stage_ == Stage::Connecting) {
    pollfd p{fd_, POLLOUT, 0};
    // A timeout of zero just looks: if the socket is not ready, the next Advance tries again.
    if (::poll(&p, 1, 0) <= 0) return;
    int err = 0;
    socklen_t len = sizeof err;
    // A socket also reports ready when connecting has failed, so the pending error has to be asked
    // for.
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    if (err != 0) return Fail(fmt::format("cannot connect: {}", std::strerror(err)));
    stage_ = Stage::Sending;
  }
  // The stages follow without an else, so a fast server can take the request from connecting to
  // reading in one frame.
  if (stage_ == Stage::Sending && !Send()) return;
  if (stage_ == Stage::Head || stage_ == Stage::Body) Receive();
}

bool WebRequest::Send() {
  while (sent_ < request_.size()) {
    // MSG_NOSIGNAL turns a broken connection into an error code instead of a SIGPIPE. sent_ keeps
    // the place when the socket takes just part of the request.
    const ssize_t n = ::send(fd_, request_.data() + sent_, request_.size() - sent_, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
      if (errno == EINTR) continue;
      Fail(fmt::format("cannot send the request: {}", std::strerror(errno)));
      return false;
    }
    sent_ += static_cast<size_t>(n);
  }
  stage_ = Stage::Head;
  return true;
}

bool WebRequest::Receive() {
  char buffer[16384];
  size_t readThisFrame = 0;
  while (!isDone() && readThisFrame < kMaxReadPerFrame) {
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      if (errno == EINTR) continue;
      Fail(fmt::format("cannot read the answer: {}", std::strerror(errno)));
      return false;
    }
    if (n == 0) {  // the server closed the connection
      // What a close means depends on the stage and the framing. It is a proper end for a body of
      // unannounced length; a missing header, last chunk or announced byte makes it an error.
      if (stage_ == Stage::Head) {
        Fail(raw_.empty() ? "the server closed the connection without an answer"
                          : "the server closed the connection inside the answer's header");
      } else if (chunked_) {
        Fail("the server closed the connection before the last chunk");
      } else if (contentLength_ && body_.size() < *contentLength_) {
        Fail(fmt::format("the server closed the connection after {} of {} bytes", body_.size(), *contentLength_));
      } else {
        Finish();
      }
      return false;
    }
    readThisFrame += static_cast<size_t>(n);
    std::string_view got(buffer, static_cast<size_t>(n));
    if (stage_ == Stage::Head) {
      raw_.append(got);
      if (!TakeHead()) return false;
      // TakeHead also returns true while the header is incomplete, so the stage tells the two
      // cases apart.
      if (stage_ != Stage::Body) continue;
      // The bytes after the header already belong to the body. raw_ is emptied first because
      // TakeBodyBytes appends chunked data to it.
      std::string rest = std::move(raw_);
      raw_.clear();
      if (!TakeBodyBytes(rest)) return false;
    } else if (!TakeBodyBytes(got)) {
      return false;
    }
  }
  return !isDone();
}

bool WebRequest::TakeHead() {
  const size_t end = raw_.find("\r\n\r\n");
  if (end == std::string::npos) {
    if (raw_.size() > kMaxHeadBytes) {
      Fail(fmt::format("the answer's header is over {} bytes", kMaxHeadBytes));
      return false;
    }
    return true;
  }
  if (end > kMaxHeadBytes) {
    Fail(fmt::format("the answer's header is over {} bytes", kMaxHeadBytes));
    return false;
  }
  std::string_view head(raw_.data(), end);
  const size_t lineEnd = head.find("\r\n");
  std::string_view statusLine = head.substr(0, lineEnd);
  // "HTTP/1.1 200 OK"
  if (statusLine.substr(0, 7) != "HTTP/1." || statusLine.size() < 12 || statusLine[8] != ' ' ||
      !ParseNumber(statusLine.substr(9, 3), status_) || (statusLine.size() > 12 && statusLine[12] != ' ')) {
    // ParseNumber may have stored a value before a later test failed.
    status_ = 0;
    Fail("the answer is not HTTP/1.x");
    return false;
  }
  reason_ = std::string(Trim(statusLine.size() > 12 ? statusLine.substr(13) : std::string_view{}));
  std::string_view headers = lineEnd == std::string_view::npos ? std::string_view{} : head.substr(lineEnd + 2);
  while (!headers.empty()) {
    const size_t eol = headers.find("\r\n");
    std::string_view line = headers.substr(0, eol);
    headers = eol == std::string_view::npos ? std::string_view{} : headers.substr(eol + 2);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      Fail("a header line without ':'");
      return false;
    }
    const std::string name = Lower(Trim(line.substr(0, colon)));
    std::string_view value = Trim(line.substr(colon + 1));
    if (name == "content-length") {
      size_t length = 0;
      // A repeated length is accepted if it agrees with the first.
      if (!ParseNumber(value, length) || (contentLength_ && *contentLength_ != length)) {
        Fail(fmt::format("a bad Content-Length '{}'", value));
        return false;
      }
      contentLength_ = length;
    } else if (name == "transfer-encoding") {
      if (Lower(value) != "chunked") {
        Fail(fmt::format("the transfer encoding '{}' is not supported", value));
        return false;
      }
      chunked_ = true;
    }
  }
  // Chunked framing takes precedence, so a length sent along with it must not end the body.
  if (chunked_) contentLength_.reset();
  if (contentLength_ && *contentLength_ > limits_.maxBodyBytes) {
    Fail(fmt::format("the answer is {} bytes, over the limit of {}", *contentLength_, limits_.maxBodyBytes));
    return false;
  }
  raw_.erase(0, end + 4);
  stage_ = Stage::Body;
  // No further bytes will come for an empty body, so it is finished here instead of in
  // TakeBodyBytes.
  if (contentLength_ && *contentLength_ == 0 && raw_.empty()) {
    Finish();
    return false;
  }
  return true;
}

bool WebRequest::TakeBodyBytes(std::string_view bytes) {
  if (chunked_) {
    raw_.append(bytes);
    return TakeChunked();
  }
  if (contentLength_) {
    // Bytes beyond the announced length are dropped. The body cannot be longer than that length,
    // so the subtraction does not wrap.
    const size_t room = *contentLength_ - body_.size();
    body_.append(bytes.substr(0, room));
  } else {
    if (body_.size() + bytes.size() > limits_.maxBodyBytes) {
      Fail(fmt::format("the answer is over the limit of {} bytes", limits_.maxBodyBytes));
      return false;
    }
    body_.append(bytes);
  }
  if (contentLength_) {
    // Progress stops at 0.99 here, short of full until the request is completed.
    SetProgress(*contentLength_ ? 0.99f * static_cast<float>(body_.size()) / static_cast<float>(*contentLength_) : 0);
    if (body_.size() == *contentLength_) {
      Finish();
      return false;
    }
  }
  return true;
}

// Works through raw_ as far as it reaches and returns true when more bytes are needed; chunkLeft_
// and chunkTail_ remember the place between calls. From "3\r\nabc\r\n0\r\n" it reads the size 3,
// moves "abc" to the body, drops the line end and finishes at the size 0.
bool WebRequest::TakeChunked() {
  for (;;) {
    if (chunkTail_) {
      if (raw_.size() < 2) return true;
      if (raw_.compare(0, 2, "\r\n") != 0) {
        Fail("a chunk does not end with CRLF");
        return false;
      }
      raw_.erase(0, 2);
      chunkTail_ = false;
    }
    if (chunkLeft_ == 0) {
      const size_t eol = raw_.find("\r\n");
      if (eol == std::string::npos) {
        if (raw_.size() > 1024) {
          Fail("a chunk size line is too long");
          return false;
        }
        return true;
      }
      // Sizes are hexadecimal, and anything after a ';' is ignored: "1A;x" means 26 bytes. A ';'
      // beyond the line end does not matter, as the smaller position is taken.
      std::string_view sizeText = Trim(std::string_view(raw_).substr(0, std::min(eol, raw_.find(';'))));
      size_t size = 0;
      if (!ParseNumber(sizeText, size, 16)) {
        Fail(fmt::format("a bad chunk size '{}'", sizeText));
        return false;
      }
      raw_.erase(0, eol + 2);
      if (size == 0) {  // the last chunk; trailers are not read
        Finish();
        return false;
      }
      // Comparing with the room left avoids the overflow that adding a huge size to the body's
      // length could cause.
      if (size > limits_.maxBodyBytes - body_.size()) {
        Fail(fmt::format("the answer is over the limit of {} bytes", limits_.maxBodyBytes));
        return false;
      }
      chunkLeft_ = size;
    }
    const size_t take = std::min(chunkLeft_, raw_.size());
    body_.append(raw_, 0, take);
    raw_.erase(0, take);
    chunkLeft_ -= take;
    if (chunkLeft_ > 0) return true;
    chunkTail_ = true;
  }
}

}  // namespace plat
