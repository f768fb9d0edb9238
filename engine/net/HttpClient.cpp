/*
 * Runs HTTP POSTs on one worker thread that drives them all through a single libcurl multi handle.
 * `Post` queues a request under the mutex and wakes the worker, whose loop turns queued requests
 * into transfers, advances them together and hands each result to its completion. The queue and
 * the state flags are shared under the mutex, the in-flight count is atomic, and running transfers
 * belong to the worker alone. `Shutdown` sets a flag, wakes and joins the worker, and frees the
 * multi handle last.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/core/LoggedCall.h"

namespace dreeve {
namespace {

// Called from the constructor, so libcurl's global state is set up before a worker can exist;
// several clients share the one call.
void InitializeCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl takes a return value other than the full byte count as a write error and fails the
// transfer, so the dropped bytes are reported as consumed.
std::size_t DiscardBody(char*, std::size_t size, std::size_t count, void*) {
  return size * count;
}

struct Pending {
  HttpRequest request;
  HttpCompletion completion;
};

/// One request on the worker: the easy handle and everything it points into.
struct Transfer {
  ~Transfer() {
    // The easy handle goes first because it still refers to the header list and the error buffer.
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headers != nullptr) curl_slist_free_all(headers);
  }

  Pending pending;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

HttpResult Failure(std::string error) {
  HttpResult result;
  result.outcome = HttpResult::Outcome::Failed;
  result.error = std::move(error);
  return result;
}

HttpResult Aborted() {
  HttpResult result;
  result.outcome = HttpResult::Outcome::Aborted;
  result.error = "the HTTP client was shut down";
  return result;
}

}  // namespace

struct HttpClient::Impl {
  explicit Impl(HttpClientSettings settings) : settings(settings) {}

  void Run();
  std::unique_ptr<Transfer> Start(Pending pending, std::string& error);
  void Complete(const HttpCompletion& completion, const HttpResult& result);

  HttpClientSettings settings;
  // Guards `queue` and the three flags. `multi` needs no lock in the worker: it is set before the
  // thread starts and cleared after the join.
  mutable std::mutex mutex;
  std::vector<Pending> queue;  // posted, not yet taken by the worker
  bool started = false, stopping = false, stopped = false;
  std::thread thread;
  CURLM* multi = nullptr;
  std::atomic<std::size_t> inFlight{0};
};

HttpClient::HttpClient() : HttpClient(HttpClientSettings{}) {}

HttpClient::HttpClient(HttpClientSettings settings) : impl(std::make_unique<Impl>(settings)) {
  InitializeCurlOnce();
}

HttpClient::~HttpClient() {
  Shutdown();
}

const HttpClientSettings& HttpClient::Settings() const {
  return impl->settings;
}

std::size_t HttpClient::InFlightCount() const {
  return impl->inFlight.load();
}

// Stays true while a shutdown is still aborting requests, since `stopped` is set only after the
// join.
bool HttpClient::WorkerRunning() const {
  std::lock_guard lock(impl->mutex);
  return impl->started && !impl->stopped;
}

void HttpClient::Post(HttpRequest request, HttpCompletion completion) {
  {
    std::unique_lock lock(impl->mutex);
    if (!impl->stopping) {
      if (!impl->started) {
        impl->multi = curl_multi_init();
        if (impl->multi == nullptr) {
          lock.unlock();
          impl->Complete(completion, Failure("cannot start the HTTP transfer engine"));
          return;
        }
        impl->started = true;
        // The new worker's first step is to take the mutex, so it waits until the request below is
        // queued. The raw pointer stays valid because the destructor joins the thread before
        // `impl` goes.
        impl->thread = std::thread([impl = impl.get()] { impl->Run(); });
      }
      ++impl->inFlight;
      impl->queue.push_back({std::move(request), std::move(completion)});
      lock.unlock();
      // A wakeup sent while the worker is not polling makes its next poll return at once, so a
      // post made in mid-loop does not wait out the poll.
      curl_multi_wakeup(impl->multi);
      return;
    }
  }
  // Counted here because `Complete` lowers the count; the lock is already released when the
  // completion runs.
  ++impl->inFlight;
  impl->Complete(completion, Aborted());
}

void HttpClient::Shutdown() {
  {
    std::lock_guard lock(impl->mutex);
    if (impl->stopping) return;
    impl->stopping = true;
  }
  // The mutex must be free during the join, as the worker locks it to see `stopping` and again to
  // empty the queue.
  if (impl->thread.joinable()) {
    curl_multi_wakeup(impl->multi);
    impl->thread.join();
  }
  if (impl->multi != nullptr) {
    curl_multi_cleanup(impl->multi);
    impl->multi = nullptr;
  }
  std::lock_guard lock(impl->mutex);
  impl->stopped = true;
}

void HttpClient::Impl::Complete(const HttpCompletion& completion, const HttpResult& result) {
  if (completion) LoggedCall([&] { completion(result); }, "[Http] A request's completion failed");
  // Lowered after the completion has returned, so a running completion still counts as in flight.
  --inFlight;
}

std::unique_ptr<Transfer> HttpClient::Impl::Start(Pending pending, std::string& error) {
  auto transfer = std::make_unique<Transfer>();
  // Moved to its final place before libcurl gets pointers into it: the body is not copied, and
  // moving a short string later would change its address. An early return below frees whatever was
  // made so far through `~Transfer`.
  transfer->pending = std::move(pending);
  transfer->easy = curl_easy_init();
  if (transfer->easy == nullptr) {
    error = "cannot make an HTTP transfer";
    return nullptr;
  }
  for (const HttpHeader& header : transfer->pending.request.headers) {
    const std::string line = header.name + ": " + header.value;
    // A failed append returns null and leaves the old list intact, so the result is checked before
    // it replaces `headers`.
    curl_slist* grown = curl_slist_append(transfer->headers, line.c_str());
    if (grown == nullptr) {
      error = "cannot set the request headers";
      return nullptr;
    }
    transfer->headers = grown;
  }
  // No "Expect: 100-continue" round trip for larger bodies.
  if (curl_slist* grown = curl_slist_append(transfer->headers, "Expect:")) transfer->headers = grown;

  CURL* easy = transfer->easy;
  const HttpRequest& request = transfer->pending.request;
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.requestTimeout.count()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DiscardBody);
  curl_easy_setopt(easy, CURLOPT_POST, 1L);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
  // The explicit size lets a body contain zero bytes; without it libcurl would measure the body as
  // a terminated string.
  curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  if (curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) != CURLE_OK) {
    error = "bad request address";
    return nullptr;
  }
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
    error = "cannot start the HTTP transfer";
    return nullptr;
  }
  return transfer;
}

void HttpClient::Impl::Run() {
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
  for (;;) {
    std::vector<Pending> incoming;
    {
      std::lock_guard lock(mutex);
      if (stopping) break;
      incoming.swap(queue);
    }
    for (Pending& pending : incoming) {
      // Copied because `Start` takes `pending` over and destroys it when it fails, and the failure
      // must still be reported.
      HttpCompletion completion = pending.completion;
      std::string error;
      if (std::unique_ptr<Transfer> transfer = Start(std::move(pending), error)) {
        CURL* easy = transfer->easy;
        active.emplace(easy, std::move(transfer));
      } else {
        Complete(completion, Failure(error));
      }
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    // One pass can finish several transfers, so the messages are read until none is left.
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      // Read now because the message does not survive `curl_multi_remove_handle`.
      const CURLcode code = message->data.result;
      auto it = active.find(easy);
      if (it == active.end()) continue;
      std::unique_ptr<Transfer> transfer = std::move(it->second);
      active.erase(it);
      curl_multi_remove_handle(multi, easy);

      HttpResult result;
      // `CURLE_OK` means an answer arrived, whatever its status: a 404 becomes `Answered` with
      // status 404, while a timeout goes to the other branch and keeps status 0.
      if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        result.outcome = HttpResult::Outcome::Answered;
        result.status = static_cast<int>(status);
      } else {
        std::string error = curl_easy_strerror(code);
        if (transfer->errorBuffer[0] != '\0') error += " (" + std::string(transfer->errorBuffer) + ")";
        result = Failure(std::move(error));
      }
      HttpCompletion completion = std::move(transfer->pending.completion);
      transfer.reset();  // the connection's buffers go before the completion runs
      Complete(completion, result);
    }
    // Sleeps until a socket is ready, a timeout is due or a post or the shutdown wakes it.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }

  for (auto& [easy, transfer] : active) {
    // An easy handle has to leave the multi handle before `~Transfer` cleans it up.
    curl_multi_remove_handle(multi, easy);
    HttpCompletion completion = std::move(transfer->pending.completion);
    transfer.reset();
    Complete(completion, Aborted());
  }
  active.clear();
  std::vector<Pending> never;
  {
    std::lock_guard lock(mutex);
    // `Post` queues nothing once `stopping` is set, so this swap takes the last requests, and they
    // complete without the lock held.
    never.swap(queue);
  }
  for (Pending& pending : never) Complete(pending.completion, Aborted());
}

}  // namespace dreeve
