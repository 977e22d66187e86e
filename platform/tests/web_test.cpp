/*
 * Checks the HTTP client in two layers: taking addresses apart, then running whole requests
 * against a server on the loopback interface. Requests move forward only while the engine is
 * stepped, so most tests start one and step until it is done. The server answers with fixed bytes
 * chosen by target, many of them cut short or malformed, and the tests compare status, body and
 * error text. Timeouts, refused connections and aborting are covered as well.
 */
#include "plat/web.h"

#include <gtest/gtest.h>

#include <string>

#include <fmt/format.h>

#include "loopback_server.h"
#include "plat/engine.h"

namespace plat {
namespace {

using testing::LoopbackServer;

// Accepted addresses show the defaults: the scheme's case does not matter, a missing port is 80, a
// missing path becomes "/" even before a query, the part from '#' on is dropped, and an IPv6 host
// loses its brackets. Refused ones must name the reason. Ports run from 1 to 65535, and a line
// break is refused because it could add header lines to the request.
TEST(HttpUrl, AddressesTakenApartOrRefused) {
  struct Case {
    const char* url;
    const char* host;  // nullptr: refused
    uint16_t port;
    const char* target;
    // Part of the expected reason; empty for addresses that are accepted.
    const char* why;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/a/b.json?x=1", "127.0.0.1", 8080, "/a/b.json?x=1", ""},
      {"http://devbox/", "devbox", 80, "/", ""},
      {"HTTP://devbox", "devbox", 80, "/", ""},
      {"http://devbox?x=1#top", "devbox", 80, "/?x=1", ""},
      {"http://[::1]:81/p", "::1", 81, "/p", ""},
      {"https://devbox/a", nullptr, 0, "", "no TLS"},
      {"ftp://devbox/a", nullptr, 0, "", "only http://"},
      {"http:///a", nullptr, 0, "", "no host"},
      {"http://devbox:0/", nullptr, 0, "", "bad port"},
      {"http://devbox:65536/", nullptr, 0, "", "bad port"},
      {"http://devbox:8a/", nullptr, 0, "", "bad port"},
      {"http://user@devbox/", nullptr, 0, "", "user part"},
      {"http://devbox/a b", nullptr, 0, "", "space"},
      {"http://devbox/a\r\nHost: x", nullptr, 0, "", "control"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string why;
    std::optional<HttpUrl> url = ParseHttpUrl(c.url, &why);
    if (!c.host) {
      EXPECT_FALSE(url);
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
      continue;
    }
    ASSERT_TRUE(url) << why;
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->target, c.target);
  }
}

class WebRequests : public ::testing::Test {
 protected:
  // Steps the engine until the request is done. A request that never finishes fails the check here
  // but is still returned, so callers may get one that is not done.
  WebRequest* Run(const std::string& url, WebLimits limits = {}) {
    WebRequest* r = WebRequest::Get(url, limits);
    EXPECT_TRUE(testing::StepUntil(engine, [r] { return r->isDone(); })) << url;
    return r;
  }
  Engine engine;
};

TEST_F(WebRequests, AnswersAndFailuresOfALoopbackServer) {
  // Larger than the 4096-byte limit used below. The server's handler refers to it, so it is
  // declared first and outlives the server.
  const std::string big(5000, 'x');
  LoopbackServer server([&](std::string_view target) -> LoopbackServer::Answer {
    if (target == "/length") return LoopbackServer::Http(200, "hello, package");
    if (target == "/chunked") return LoopbackServer::Http(200, "hello, chunked body", {}, 4);
    // Neither a length nor chunks: the body is whatever arrives until the connection closes.
    if (target == "/close") return {"HTTP/1.0 200 OK\r\n\r\nto the end"};
    if (target == "/empty") return LoopbackServer::Http(200, "");
    if (target == "/missing") return LoopbackServer::Http(404, "no such file");
    if (target == "/moved") return {"HTTP/1.1 302 Found\r\nLocation: /x\r\nContent-Length: 0\r\n\r\n"};
    if (target == "/big") return LoopbackServer::Http(200, big);
    if (target == "/big-chunked") return LoopbackServer::Http(200, big, {}, 1000);
    if (target == "/big-close") return {"HTTP/1.1 200 OK\r\n\r\n" + big};
    // Promises 10 bytes and sends 4, so the close must count as an error and not as the end of the
    // body.
    if (target == "/cut") return {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabcd"};
    // A complete chunk, but the closing chunk of size 0 never comes.
    if (target == "/cut-chunked") return {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n"};
    if (target == "/bad-chunk") return {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabcd\r\n"};
    if (target == "/bad-length") return {"HTTP/1.1 200 OK\r\nContent-Length: -3\r\n\r\nabc"};
    if (target == "/gzip") return {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\nabc"};
    if (target == "/not-http") return {"hello there\r\n\r\n"};
    if (target == "/nothing") return {""};
    if (target == "/half-head") return {"HTTP/1.1 200 OK\r\nContent-"};
    // The second field keeps the connection open after the bytes are sent, so only the client's
    // time limit can end the request.
    if (target == "/silent") return {"", true};
    if (target == "/slow-body") return {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc", true};
    // A target without an answer above gets 500, so a mistyped path in the cases shows up as a
    // wrong status.
    return LoopbackServer::Http(500, "?", "Internal Server Error");
  });

  struct Case {
    const char* path;
    int status;
    const char* body;   // expected body on success
    const char* error;  // part of the error; nullptr for success
  };
  // The status is kept even when the body fails, as with 200 for "/cut"; it is 0 when no complete
  // HTTP header arrived. For "/big" the length is announced, so the error can name 5000 bytes; the
  // chunked and unannounced bodies can only be reported as over the limit.
  const Case cases[] = {
      {"/length", 200, "hello, package", nullptr},
      {"/chunked", 200, "hello, chunked body", nullptr},
      {"/close", 200, "to the end", nullptr},
      {"/empty", 200, "", nullptr},
      {"/missing", 404, "", "HTTP 404 Not Found"},
      {"/moved", 302, "", "redirects are not followed"},
      {"/big", 200, "", "the answer is 5000 bytes, over the limit of 4096"},
      {"/big-chunked", 200, "", "over the limit of 4096 bytes"},
      {"/big-close", 200, "", "over the limit of 4096 bytes"},
      {"/cut", 200, "", "closed the connection after 4 of 10 bytes"},
      {"/cut-chunked", 200, "", "before the last chunk"},
      {"/bad-chunk", 200, "", "a bad chunk size 'zz'"},
      {"/bad-length", 200, "", "a bad Content-Length '-3'"},
      {"/gzip", 200, "", "transfer encoding 'gzip' is not supported"},
      {"/not-http", 0, "", "not HTTP/1.x"},
      {"/nothing", 0, "", "closed the connection without an answer"},
      {"/half-head", 0, "", "inside the answer's header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    WebRequest* r = Run(server.url(c.path), WebLimits{.maxBodyBytes = 4096, .timeoutSeconds = 5});
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->status(), c.status);
    if (c.error) {
      EXPECT_FALSE(r->succeeded());
      // Each error starts with the method and the full address, so a log line tells which request
      // failed.
      EXPECT_NE(r->error().find("GET " + server.url(c.path) + ": "), std::string::npos) << r->error();
      EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
    } else {
      EXPECT_TRUE(r->succeeded()) << r->error();
      EXPECT_EQ(r->body(), c.body);
      EXPECT_FLOAT_EQ(r->progress(), 1.0f);
    }
  }

  // A server that never answers, or stops in the middle of the body, is given up on in time.
  for (const char* path : {"/silent", "/slow-body"}) {
    SCOPED_TRACE(path);
    // One server sends nothing and the other 3 of 100 bytes; both must run into the same limit, so
    // a partial answer does not lift it.
    WebRequest* r = Run(server.url(path), WebLimits{.timeoutSeconds = 0.3});
    EXPECT_NE(r->error().find("no complete answer within 0.3 s"), std::string::npos) << r->error();
  }
}

TEST_F(WebRequests, SendsOneGetWithTheTargetAndHost) {
  LoopbackServer server([](std::string_view) { return LoopbackServer::Http(200, "ok"); });
  WebRequest* r = Run(server.url("/AssetBundle/Slot/s021?v=3"));
  EXPECT_TRUE(r->succeeded()) << r->error();
  const std::vector<std::string> heads = server.requests();
  // Exactly one request reaches the server for one Get().
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(heads[0].substr(0, heads[0].find("\r\n")), "GET /AssetBundle/Slot/s021?v=3 HTTP/1.1");
  // The port belongs in the Host line because it is not the default 80.
  EXPECT_NE(heads[0].find(fmt::format("\r\nHost: 127.0.0.1:{}\r\n", server.port())), std::string::npos);
  EXPECT_NE(heads[0].find("\r\nConnection: close"), std::string::npos);
}

TEST_F(WebRequests, FailsAtOnceOrOnConnectWithTheReason) {
  // A port with no listener, so the system refuses the connection at once and no time limit is
  // involved.
  const std::string refused = fmt::format("http://127.0.0.1:{}/a", LoopbackServer::ClosedPort());
  WebRequest* r = Run(refused);
  EXPECT_NE(r->error().find("GET " + refused + ": cannot connect: Connection refused"), std::string::npos)
      << r->error();

  // A refused address is done before any frame, with nothing sent.
  WebRequest* tls = WebRequest::Get("https://127.0.0.1/a");
  EXPECT_TRUE(tls->isDone());
  EXPECT_NE(tls->error().find("https is not supported"), std::string::npos);
}

// The server accepts the request but never answers, so without Abort() it would still be waiting
// after these few frames.
TEST_F(WebRequests, AbortEndsARunningRequestAndTheGameKeepsStepping) {
  LoopbackServer server([](std::string_view) { return LoopbackServer::Answer{"", true}; });
  WebRequest* r = WebRequest::Get(server.url("/hang"));
  bool completed = false;
  r->OnCompleted([&] { completed = true; });
  // Three frames pass with the request open, which shows that waiting for the network does not
  // hold up the engine.
  engine.RunFrames(3);
  EXPECT_FALSE(r->isDone());
  r->Abort();
  // No step lies between, so Abort() itself has to run the completion callback.
  EXPECT_TRUE(completed);
  EXPECT_NE(r->error().find("aborted"), std::string::npos);
}

}  // namespace
}  // namespace plat
