/*
 * Plays the server side of web requests inside the test's own process. The constructor binds the
 * socket before it starts the thread, so the port is known and connections can queue as soon as it
 * returns. The thread takes each connection through reading, recording, the handler and the reply
 * before it accepts the next. The two threads share the atomic stop flag and the request list,
 * which the mutex guards. StepUntil belongs to the test's side and drives the engine until the
 * awaited result is there.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include <fmt/format.h>

#include "plat/engine.h"

namespace plat::testing {

namespace {

int ListenOnLoopback(uint16_t& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below reads back which one it took.
  addr.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0) {
    ::close(fd);
    throw std::runtime_error("bind/listen on 127.0.0.1");
  }
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take only part of the bytes, so the loop goes on with the rest. MSG_NOSIGNAL turns
    // a closed peer into an error return; otherwise SIGPIPE could end the test process.
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

LoopbackServer::LoopbackServer(Handler handler) : handler_(std::move(handler)) {
  listen_fd_ = ListenOnLoopback(port_);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
  // The flag is set before the shutdown so that a woken Serve sees it. The descriptor is closed
  // only after the join, since its number could otherwise be reused while the thread still polls
  // it.
  stop_ = true;
  ::shutdown(listen_fd_, SHUT_RDWR);
  thread_.join();
  ::close(listen_fd_);
}

std::string LoopbackServer::url(std::string_view path) const {
  return fmt::format("http://127.0.0.1:{}{}", port_, path);
}

std::vector<std::string> LoopbackServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackServer::Serve() {
  while (!stop_) {
    pollfd p{listen_fd_, POLLIN, 0};
    // The 20 ms timeout bounds how long an idle server takes to notice stop_.
    if (::poll(&p, 1, 20) <= 0) continue;
    const int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
      pollfd c{client, POLLIN, 0};
      if (::poll(&c, 1, 2000) <= 0) break;
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      head.append(buffer, static_cast<size_t>(n));
    }
    const size_t end = head.find("\r\n\r\n");
    if (end != std::string::npos) head.resize(end);
    {
      // Recorded before the handler runs and the reply is sent, so a test that has its answer also
      // finds the request in the list.
      std::lock_guard lock(mutex_);
      requests_.push_back(head);
    }
    // "GET <target> HTTP/1.1"
    std::string target;
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so 6 - 3 - 1 = 2 characters from index 4
    // give "/a". Without a second space substr takes the rest; without any space the target stays
    // empty.
    if (const size_t sp = head.find(' '); sp != std::string::npos)
      target = head.substr(sp + 1, head.find(' ', sp + 1) - sp - 1);
    // The handler runs on the server thread, so data it shares with the test needs its own
    // synchronization.
    const Answer answer = handler_(target);
    WriteAll(client, answer.bytes);
    // A held connection ends when the server stops or the client goes away.
    while (answer.hold && !stop_) {
      pollfd c{client, POLLIN, 0};
      if (::poll(&c, 1, 5) > 0 && ::recv(client, buffer, sizeof buffer, 0) <= 0) break;
    }
    ::close(client);
  }
}

LoopbackServer::Answer LoopbackServer::Http(int status, std::string_view body, std::string_view reason, size_t chunk) {
  if (reason.empty()) reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Status";
  std::string out = fmt::format("HTTP/1.1 {} {}\r\nConnection: close\r\n", status, reason);
  if (chunk == 0) {
    out += fmt::format("Content-Length: {}\r\n\r\n", body.size());
    out += body;
    return {out};
  }
  out += "Transfer-Encoding: chunked\r\n\r\n";
  // Sizes are hexadecimal and the last piece may be shorter: "hello" with chunk 2 goes out as
  // pieces of 2, 2 and 1 bytes. An empty body sends just the terminating zero chunk.
  for (size_t at = 0; at < body.size(); at += chunk) {
    std::string_view piece = body.substr(at, chunk);
    out += fmt::format("{:x}\r\n", piece.size());
    out += piece;
    out += "\r\n";
  }
  out += "0\r\n\r\n";
  return {out};
}

uint16_t LoopbackServer::ClosedPort() {
  uint16_t port = 0;
  ::close(ListenOnLoopback(port));
  return port;
}

bool StepUntil(Engine& engine, const std::function<bool()>& done, double wallSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  // The condition is tested before the clock, so one that already holds costs no frame and
  // succeeds even past the deadline.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace plat::testing
