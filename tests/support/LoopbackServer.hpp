#pragma once
// A real HTTP server on 127.0.0.1 for tests of the game's HTTP client: routes
// are cpp-httplib handlers, every request's body is recorded. A route made
// with Hang() answers only once the test releases it (or the server stops).
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
 public:
  struct Seen {
    std::string method, path, body, contentType;
  };

  LoopbackServer() {
    // One request per connection, so stopping never waits for an idle keep-alive.
    server_.set_keep_alive_max_count(1);
    server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard lock(mutex_);
      seen_.push_back({req.method, req.path, req.body, req.get_header_value("Content-Type")});
    });
  }
  ~LoopbackServer() { Stop(); }

  httplib::Server& routes() { return server_; }

  // Answers `path` (GET and POST) with `status` and `body`.
  void Answer(const std::string& path, int status, const std::string& body, const std::string& type = "text/plain") {
    auto h = [status, body, type](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, type.c_str());
    };
    server_.Get(path, h);
    server_.Post(path, h);
  }
  // `path` accepts the request and sends nothing until Release() or Stop().
  void Hang(const std::string& path) {
    auto h = [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      released_.wait_for(lock, std::chrono::seconds(30), [this] { return release_; });
      res.set_content("late", "text/plain");
    };
    server_.Get(path, h);
    server_.Post(path, h);
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
  }

  // Binds to a free port and serves on a thread.
  void Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    Release();
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<Seen> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

  // A loopback port with nothing listening: connections to it are refused.
  static int ClosedPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
  std::vector<Seen> seen_;
};
