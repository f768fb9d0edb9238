#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dreeve::test {

/// One request a loopback server received.
struct ReceivedRequest {
  std::string method;
  std::string path;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;

  /// The first value of the header (names compare without case), or "" when there is none.
  std::string Header(std::string_view name) const;
};

/// An HTTP server on 127.0.0.1 at a free port, for tests only: it records every request (any
/// method, any path) and answers each with the status set (200 by default) and a small JSON body.
/// Started by the constructor, stopped and joined by the destructor.
class LoopbackServer {
 public:
  /// Plain HTTP.
  LoopbackServer();
  /// HTTPS with a fresh self-signed certificate for 127.0.0.1 (made in memory).
  struct SelfSignedTls {};
  explicit LoopbackServer(SelfSignedTls);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  /// False when the server could not be made (for example no TLS context); nothing listens then.
  bool Running() const;
  int Port() const;
  /// "http://127.0.0.1:<port>/" (or https).
  std::string BaseUrl() const;

  /// The status of the answers from now on.
  void AnswerWith(int status);
  std::vector<ReceivedRequest> Requests() const;
  std::size_t RequestCount() const;
  /// Waits until at least `count` requests arrived; false when `timeout` passed first.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

/// A port on 127.0.0.1 that takes connections and never reads or answers: a server that hangs.
class SilentPort {
 public:
  SilentPort();
  ~SilentPort();
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;

  int Port() const { return port; }
  std::string BaseUrl() const;

 private:
  int socket = -1;
  int port = 0;
};

/// A port on 127.0.0.1 that refuses connections (bound, never listening, so nobody else takes it).
class RefusedPort {
 public:
  RefusedPort();
  ~RefusedPort();
  RefusedPort(const RefusedPort&) = delete;
  RefusedPort& operator=(const RefusedPort&) = delete;

  int Port() const { return port; }
  std::string BaseUrl() const;

 private:
  int socket = -1;
  int port = 0;
};

/// Polls `condition` (every 2 ms) until it holds; false when `timeout` passed first.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

}  // namespace dreeve::test
