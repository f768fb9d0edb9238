// The HTTP client against servers on this machine: what a post sends, how each kind of ending
// is reported, on which thread, and that shutting down ends everything in flight at once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpStatus.h"
#include "tests/support/loopback/LoopbackServer.h"

namespace dreeve {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;
using ::testing::HasSubstr;

/// Results as the completions deliver them, from the worker thread.
class Results {
 public:
  // The returned callback keeps a bare pointer to this object, so the object must outlive every
  // post that was handed it. Result and thread id are pushed under one lock, so the same index in
  // both vectors belongs to the same completion.
  HttpCompletion Completion() {
    return [this](const HttpResult& result) {
      std::lock_guard lock(mutex);
      results.push_back(result);
      threads.push_back(std::this_thread::get_id());
      changed.notify_all();
    };
  }
  // The predicate is tested before sleeping, so completions that ran before this call still count.
  // It returns false if fewer than count results are in when the timeout ends; extra results do no
  // harm, since the test is for at least count.
  bool WaitFor(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, timeout, [&] { return results.size() >= count; });
  }
  // Hands out a copy made under the lock, so a caller can go through it while the worker appends
  // more.
  std::vector<HttpResult> All() {
    std::lock_guard lock(mutex);
    return results;
  }
  std::vector<std::thread::id> Threads() {
    std::lock_guard lock(mutex);
    return threads;
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<HttpResult> results;
  std::vector<std::thread::id> threads;
};

// The bearer token is a recognisable marker: one test expects it in the header the server
// received, another expects it to be absent from error texts.
HttpRequest Request(const std::string& url, std::string body = R"({"n":1})") {
  return HttpRequest{url,
                     {{"Accept", "application/json"},
                      {"Authorization", "Bearer secret-token-42"},
                      {"Content-Type", "application/json; charset=utf-8"}},
                     std::move(body)};
}

// A floating-point duration with the default period counts in seconds, so fractions survive: 400
// ms gives 0.4.
double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

TEST(HttpClientTest, APostCarriesItsHeadersAndBodyAndCompletesOnTheWorker) {
  LoopbackServer server;
  ASSERT_TRUE(server.Running());
  Results results;
  HttpClient client;
  // Checked before Post, because the first post is what starts the worker; line by line the test
  // then sees it running after the answer.
  EXPECT_FALSE(client.WorkerRunning()) << "no thread before the first request";

  client.Post(Request(server.BaseUrl() + "api/v1/events", R"({"event_name":"é"})"), results.Completion());
  ASSERT_TRUE(results.WaitFor(1, 5s));

  const HttpResult result = results.All()[0];
  EXPECT_EQ(result.outcome, HttpResult::Outcome::Answered);
  EXPECT_EQ(result.status, 200);
  EXPECT_TRUE(result.IsSuccessStatusCode());
  // The completion stored the id of the thread it ran on; comparing it with the test's own id
  // shows the callback did not run inside Post.
  EXPECT_NE(results.Threads()[0], std::this_thread::get_id());
  EXPECT_TRUE(client.WorkerRunning());

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/api/v1/events");
  EXPECT_EQ(requests[0].Header("Accept"), "application/json");
  EXPECT_EQ(requests[0].Header("Authorization"), "Bearer secret-token-42");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json; charset=utf-8");
  // The client must not add an Expect header of its own, which in HTTP asks the server for an
  // interim 100 Continue before the body is sent.
  EXPECT_EQ(requests[0].Header("Expect"), "");
  EXPECT_EQ(requests[0].body, R"({"event_name":"é"})");
}

TEST(HttpClientTest, EveryStatusIsAnAnswerAndRedirectsAreNotFollowed) {
  LoopbackServer server;
  ASSERT_TRUE(server.Running());
  HttpClient client;
  // Success covers the 2xx codes here; 302 counts as an answer but not as a success, which also
  // shows that the client hands a redirect back instead of following it.
  const std::pair<int, bool> cases[] = {{200, true},  {201, true},  {204, true},  {202, true}, {302, false},
                                        {400, false}, {404, false}, {500, false}, {503, false}};
  for (const auto& [status, success] : cases) {
    server.AnswerWith(status);
    // A fresh collector for each status, so index 0 is this case's result. It can live inside the
    // loop because the wait below sees its one completion through before it goes out of scope.
    Results results;
    // The server is shared by all the cases and its count keeps growing, so each case compares
    // with the count just before its own post.
    const std::size_t before = server.RequestCount();
    client.Post(Request(server.BaseUrl() + "e"), results.Completion());
    ASSERT_TRUE(results.WaitFor(1, 5s)) << status;
    const HttpResult result = results.All()[0];
    EXPECT_EQ(result.outcome, HttpResult::Outcome::Answered) << status;
    EXPECT_EQ(result.status, status);
    EXPECT_EQ(result.IsSuccessStatusCode(), success) << status;
    EXPECT_EQ(server.RequestCount(), before + 1) << "one request per post, none retried or followed";
  }
}

TEST(HttpClientTest, RequestsThatGetNoAnswerFailWithTheTransportErrorWithinTheirTimeout) {
  test::RefusedPort refused;
  test::SilentPort silent;
  // Both limits, 2000 ms and 400 ms, lie well under the 3 seconds allowed below, which leaves
  // slack for a slow machine.
  HttpClient client(HttpClientSettings{std::chrono::milliseconds(2000), std::chrono::milliseconds(400)});
  struct Case {
    std::string name, url, error;
  };
  const Case cases[] = {{"refused", refused.BaseUrl() + "e", "connect"},
                        {"never answers", silent.BaseUrl() + "e", "timed out"}};
  for (const Case& c : cases) {
    Results results;
    const auto start = std::chrono::steady_clock::now();
    client.Post(Request(c.url), results.Completion());
    // The wait is longer than the 3 second bound checked afterwards, so an ending that comes late,
    // say after 5 seconds, is reported with its time instead of as a missing result.
    ASSERT_TRUE(results.WaitFor(1, 10s)) << c.name;
    const double took = Seconds(std::chrono::steady_clock::now() - start);
    const HttpResult result = results.All()[0];
    EXPECT_EQ(result.outcome, HttpResult::Outcome::Failed) << c.name;
    EXPECT_FALSE(result.IsSuccessStatusCode());
    EXPECT_THAT(result.error, HasSubstr(c.error)) << c.name;
    // Error texts may end up in logs, so the request's credentials must not be quoted in them.
    EXPECT_THAT(result.error, ::testing::Not(HasSubstr("secret-token-42"))) << c.name;
    EXPECT_LT(took, 3.0) << c.name << " ended only after " << took << " s";
  }
}

TEST(HttpClientTest, AServerWithASelfSignedCertificateIsRefused) {
  LoopbackServer server(LoopbackServer::SelfSignedTls{});
  // GTEST_SKIP returns from the test, so nothing below runs without a TLS server.
  if (!server.Running()) GTEST_SKIP() << "a TLS server with a self-signed certificate cannot be made on this machine";
  Results results;
  HttpClient client;
  client.Post(Request(server.BaseUrl() + "e"), results.Completion());
  ASSERT_TRUE(results.WaitFor(1, 10s));
  const HttpResult result = results.All()[0];
  EXPECT_EQ(result.outcome, HttpResult::Outcome::Failed);
  EXPECT_THAT(result.error, HasSubstr("certificate"));
  // Zero requests means the connection was given up during the TLS handshake, before headers and
  // token were sent.
  EXPECT_EQ(server.RequestCount(), 0u) << "the request must not reach a server nobody vouches for";
}

TEST(HttpClientTest, ShutdownAbortsWhatIsInFlightAndJoinsAtOnce) {
  test::SilentPort silent;
  Results results;
  HttpClient client;  // the default 15 s timeout: only the shutdown can end these
  for (int i = 0; i < 3; ++i) client.Post(Request(silent.BaseUrl() + "e"), results.Completion());
  std::this_thread::sleep_for(50ms);  // connected and waiting for an answer
  // Nothing has ended yet, as the silent port gives no answer; otherwise the shutdown below would
  // have less than three requests to abort.
  EXPECT_EQ(client.InFlightCount(), 3u);

  const auto start = std::chrono::steady_clock::now();
  client.Shutdown();
  // One second is far below the 15 second timeout, so passing means the requests were cut off and
  // not waited out.
  EXPECT_LT(Seconds(std::chrono::steady_clock::now() - start), 1.0);
  EXPECT_FALSE(client.WorkerRunning());
  EXPECT_EQ(client.InFlightCount(), 0u);
  const auto aborted = results.All();
  ASSERT_EQ(aborted.size(), 3u) << "every completion ran before the shutdown returned";
  for (const HttpResult& result : aborted) EXPECT_EQ(result.outcome, HttpResult::Outcome::Aborted);

  // Later posts end at once, on the caller's thread.
  client.Post(Request(silent.BaseUrl() + "e"), results.Completion());
  // No wait is needed before reading: the completion has already run by the time Post returns, and
  // the thread id at index 3 confirms it.
  ASSERT_EQ(results.All().size(), 4u);
  EXPECT_EQ(results.All()[3].outcome, HttpResult::Outcome::Aborted);
  EXPECT_EQ(results.Threads()[3], std::this_thread::get_id());
}

TEST(HttpClientTest, ManyPostsRunTogetherAndAThrowingCompletionIsLogged) {
  LoopbackServer server;
  ASSERT_TRUE(server.Running());
  LogCapture log;
  Results results;
  HttpClient client;
  // Five recorded posts and the throwing one make six connections, exactly what the queue takes.
  constexpr int kPosts = 5;  // the test server's accept queue holds six connections
  for (int i = 0; i < kPosts; ++i) {
    // The throwing post goes out after two ordinary ones and before three more, so the other
    // completions must still arrive around it.
    if (i == 2) {
      client.Post(Request(server.BaseUrl() + "e", "throws"),
                  [](const HttpResult&) { throw std::runtime_error("the completion broke"); });
    }
    client.Post(Request(server.BaseUrl() + "e", std::to_string(i)), results.Completion());
  }
  ASSERT_TRUE(results.WaitFor(kPosts, 10s));
  // The throwing completion records nothing in results, so the wait above can finish before it has
  // run. Waiting for zero in flight makes sure its error is logged before the count is read.
  ASSERT_TRUE(test::WaitFor([&] { return client.InFlightCount() == 0; }, 5s));
  // Posts run together and may arrive in any order, so bodies are compared as a set: "0" to "4"
  // and "throws" give six distinct entries.
  std::set<std::string> bodies;
  for (const auto& request : server.Requests()) bodies.insert(request.body);
  EXPECT_EQ(bodies.size(), static_cast<std::size_t>(kPosts + 1));
  EXPECT_EQ(log.Count(LogLevel::Error, "[Http] A request's completion failed: the completion broke"), 1);
}

}  // namespace
}  // namespace dreeve
