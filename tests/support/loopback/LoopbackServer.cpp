/*
 * Provides loopback endpoints for testing HTTP clients: a server that records requests and answers
 * with a chosen status, a port that accepts connections but stays silent, and a port that refuses
 * them. The server listens on its own thread, and its handlers share the request list and the
 * status with the test under one mutex. Construction binds the port, starts the thread and waits
 * for the loop to run; destruction stops the loop and joins the thread.
 */
#include "tests/support/loopback/LoopbackServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace dreeve::test {
namespace {

/// A self-signed certificate for 127.0.0.1 and its key, freed when it goes.
struct Certificate {
  // Each early return leaves `valid` false, and the destructor frees whatever was made by then.
  Certificate() {
    key = EVP_EC_gen("P-256");
    if (key == nullptr) return;
    certificate = X509_new();
    if (certificate == nullptr) return;
    // Versions count from zero, so 2 means X.509 v3, the version that allows the extension added
    // below.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Starts a minute in the past, so the certificate is already valid when a client checks it,
    // and ends an hour from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer equal to subject, together with signing by its own key, is what makes it self-signed.
    X509_set_issuer_name(certificate, name);
    // The address matches, so the only fault a client can find is that nobody vouches for it.
    if (X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1")) {
      // The certificate stores a copy, so the extension is still ours to free.
      X509_add_ext(certificate, san, -1);
      X509_EXTENSION_free(san);
    }
    // Signing comes last because the signature covers all the fields set above; it returns the
    // signature's size, or 0 on failure.
    valid = X509_sign(certificate, key, EVP_sha256()) > 0;
  }
  ~Certificate() {
    if (certificate != nullptr) X509_free(certificate);
    if (key != nullptr) EVP_PKEY_free(key);
  }
  Certificate(const Certificate&) = delete;
  Certificate& operator=(const Certificate&) = delete;

  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  bool valid = false;
};

// Returns an open socket that the caller must close, and puts its port number in `port`. The
// socket is bound but not listening.
int BoundSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; `getsockname` then reads back which one it chose.
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot bind a loopback port");
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

// Names match without regard to case, so "content-type" finds "Content-Type". The first match
// wins, and a missing header gives an empty string. Comparing sizes first keeps a mere prefix from
// matching.
std::string ReceivedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
  return {};
}

struct LoopbackServer::Impl {
  void Start() {
    if (!server->is_valid()) return;
    // Runs on the server's worker threads. The request is stored before the answer goes out, so a
    // client that has its response can rely on the request being counted.
    auto record = [this](const httplib::Request& request, httplib::Response& response) {
      ReceivedRequest received{request.method, request.path, request.body, {}};
      for (const auto& [key, value] : request.headers) received.headers.emplace_back(key, value);
      int answer = 200;
      {
        std::lock_guard lock(mutex);
        requests.push_back(std::move(received));
        // Read under the same lock as the push, so an `AnswerWith` call applies to requests
        // recorded after it, not to ones already stored.
        answer = status;
      }
      arrived.notify_all();
      response.status = answer;
      // No body where HTTP allows none: a client would read it as the start of the next answer.
      if (answer != 204 && answer != 304 && answer >= 200) response.set_content("{}", "application/json");
    };
    server->Post(R"(/.*)", record);
    server->Get(R"(/.*)", record);
    server->Put(R"(/.*)", record);
    // One request per connection: a worker thread of the server never sits on an idle
    // connection while other clients wait, and stopping never waits for one.
    server->set_keep_alive_max_count(1);
    server->set_keep_alive_timeout(1);
    // Binding here, before the thread starts, makes the port known to the constructing thread; a
    // result of 0 or less leaves `running` false.
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) return;
    thread = std::thread([this] { server->listen_after_bind(); });
    // A stop before the loop runs would be missed; wait until it does.
    running = WaitFor([this] { return server->is_running(); }, std::chrono::seconds(5));
  }
  // Does nothing if no thread was started, which also covers a TLS server whose certificate failed
  // and whose `server` is still null.
  void Stop() {
    if (!thread.joinable()) return;
    WaitFor([this] { return server->is_running(); }, std::chrono::seconds(5));
    server->stop();
    thread.join();
  }

  std::unique_ptr<httplib::Server> server;
  bool tls = false;
  bool running = false;
  int port = 0;
  std::thread thread;
  // Guards `requests` and `status`; mutable so that the const queries can lock it.
  mutable std::mutex mutex;
  mutable std::condition_variable arrived;
  std::vector<ReceivedRequest> requests;
  int status = 200;
};

LoopbackServer::LoopbackServer() : impl(std::make_unique<Impl>()) {
  impl->server = std::make_unique<httplib::Server>();
  impl->Start();
}

LoopbackServer::LoopbackServer(SelfSignedTls) : impl(std::make_unique<Impl>()) {
  impl->tls = true;
  Certificate certificate;
  // Leaves the object usable but not running, so a test should check `Running` first.
  if (!certificate.valid) return;
  // The server takes its own references to the certificate and the key.
  impl->server = std::make_unique<httplib::SSLServer>(certificate.certificate, certificate.key);
  impl->Start();
}

LoopbackServer::~LoopbackServer() {
  impl->Stop();
}

bool LoopbackServer::Running() const {
  return impl->running;
}

int LoopbackServer::Port() const {
  return impl->port;
}

std::string LoopbackServer::BaseUrl() const {
  return std::string(impl->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl->port) + "/";
}

void LoopbackServer::AnswerWith(int status) {
  std::lock_guard lock(impl->mutex);
  impl->status = status;
}

// Returns a copy, so the caller can inspect it without the lock while more requests arrive.
std::vector<ReceivedRequest> LoopbackServer::Requests() const {
  std::lock_guard lock(impl->mutex);
  return impl->requests;
}

std::size_t LoopbackServer::RequestCount() const {
  std::lock_guard lock(impl->mutex);
  return impl->requests.size();
}

bool LoopbackServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(impl->mutex);
  // The wait releases the mutex while it sleeps, letting handlers add requests. It returns at once
  // if enough have already come, and more than `count` also satisfies it.
  return impl->arrived.wait_for(lock, timeout, [&] { return impl->requests.size() >= count; });
}

SilentPort::SilentPort() {
  socket = BoundSocket(port);
  // Connections complete in the kernel's backlog; nobody ever accepts, reads or answers them.
  ::listen(socket, 64);
}

SilentPort::~SilentPort() {
  if (socket >= 0) ::close(socket);
}

std::string SilentPort::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port) + "/";
}

RefusedPort::RefusedPort() {
  // Bound but never set to listen, so connection attempts are refused. Keeping the socket open
  // reserves the port, so no other program can start answering there.
  socket = BoundSocket(port);
}

RefusedPort::~RefusedPort() {
  if (socket >= 0) ::close(socket);
}

std::string RefusedPort::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port) + "/";
}

// Polls on the calling thread about every 2 ms. The condition is tested before the deadline, so
// even a zero timeout checks it once, and the steady clock keeps changes of the system time from
// affecting the wait.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace dreeve::test
