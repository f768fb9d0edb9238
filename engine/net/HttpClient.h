#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"

namespace dreeve {

struct HttpHeader {
  std::string name;
  std::string value;
};

/// One POST: an absolute http(s) address, the request headers (content type included) and the
/// body. The client keeps its own copy while the request runs.
struct HttpRequest {
  std::string url;
  std::vector<HttpHeader> headers;
  std::string body;
};

/// How a request ended. `Answered`: the server sent a status (any status, 500 included).
/// `Failed`: no answer (refused, timed out, TLS refused, bad address); `error` says why and never
/// holds a header value. `Aborted`: the client was shut down first.
struct HttpResult {
  enum class Outcome { Answered, Failed, Aborted };
  Outcome outcome = Outcome::Failed;
  int status = 0;
  std::string error;

  bool IsAnswered() const { return outcome == Outcome::Answered; }
  /// An answer with a status from 200 to 299.
  bool IsSuccessStatusCode() const { return IsAnswered() && status >= 200 && status <= 299; }
};

/// Runs once per request, on the client's worker thread (see `HttpClient`).
using HttpCompletion = std::function<void(const HttpResult&)>;

struct HttpClientSettings {
  /// Longest wait for the connection (TLS included).
  std::chrono::milliseconds connectTimeout{5000};
  /// Longest time for the whole request, connection included.
  std::chrono::milliseconds requestTimeout{15000};
};

/// Sends HTTP requests without blocking the caller. Whoever keeps the client across frames holds
/// it as `Ref<IHttpClient>`: it is a global service and goes with its scope.
class IHttpClient : public virtual LifetimeOwner {
 public:
  virtual ~IHttpClient() = default;
  /// Starts a POST and returns at once. `completion` runs exactly once with the outcome, on the
  /// client's worker thread: it must touch no game state, only what it owns or what is safe to
  /// share between threads (the engine log is). Nothing retries.
  virtual void Post(HttpRequest request, HttpCompletion completion) = 0;
};

/// The HTTP client over libcurl: one worker thread, started with the first request, runs every
/// request at once (several may be in flight; they finish in any order). TLS peer and host
/// verification are on; redirects are not followed (a 3xx is an answer); each request has the
/// settings' connect and whole-request timeouts; the response body is read and dropped.
///
/// `Post` and `Shutdown` are called from one thread (the main thread), never from a completion.
/// `Shutdown`, which the destructor runs, aborts what is in flight, runs those completions as
/// `Aborted` on the worker and joins it: once it returns no completion runs any more, so a
/// completion may rely on whatever outlives the client. A post after the shutdown completes
/// `Aborted` at once, on the caller's thread.
class HttpClient final : public IHttpClient {
 public:
  HttpClient();
  explicit HttpClient(HttpClientSettings settings);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void Post(HttpRequest request, HttpCompletion completion) override;
  void Shutdown();

  const HttpClientSettings& Settings() const;
  /// Requests posted whose completion has not yet returned.
  std::size_t InFlightCount() const;
  /// Whether the worker thread has been started (by a first post) and not yet joined.
  bool WorkerRunning() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace dreeve
