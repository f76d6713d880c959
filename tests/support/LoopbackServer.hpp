#pragma once
// A real HTTP server on 127.0.0.1 for tests of the game's HTTP client: routes
// are cpp-httplib handlers, every request's body is recorded. A route made
// with Hang() answers only once the test releases it (or the server stops).
// A route made with Misbehave() goes wrong the way real servers do and stops
// at a gate in the middle of its fault until the test opens the gate, so the
// test can run frames while the server is provably mid-fault.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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

  // How a misbehaving route goes wrong. "At the gate" it waits for OpenGate().
  enum class Fault {
    Silent,      // accepts the request and never sends a byte
    Status,      // at the gate, then answers `status` with `body`
    CutMidBody,  // promises the whole body, sends half, at the gate, then drops the connection
    Trickle,     // sends the first piece, at the gate, then the rest a piece every `pauseMs`
    Stall,       // sends the first piece and stays at the gate: the body never ends
  };
  struct Misbehaviour {
    Fault fault = Fault::Silent;
    std::string body;
    int status = 200;
    std::string type = "text/plain";
    size_t piece = 64;  // bytes a trickle sends at a time
    int pauseMs = 5;    // between two of them
  };
  // `path` (GET and POST) goes wrong as `m` says. Silent and Stall routes
  // end only when the client gives up or the server stops.
  void Misbehave(const std::string& path, Misbehaviour m) {
    auto h = [this, m](const httplib::Request&, httplib::Response& res) {
      if (m.fault == Fault::Silent) {
        AtGate(true);
        res.status = 204;
        return;
      }
      if (m.fault == Fault::Status) {
        AtGate(false);
        res.status = m.status;
        res.set_content(m.body, m.type.c_str());
        return;
      }
      res.status = m.status;
      const size_t first = m.fault == Fault::CutMidBody ? m.body.size() / 2 : std::min(m.piece, m.body.size());
      res.set_content_provider(m.body.size(), m.type.c_str(),
                               [this, m, first](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset == 0) return sink.write(m.body.data(), first);
        if (offset == first) {
          if (!AtGate(m.fault == Fault::Stall) || m.fault == Fault::CutMidBody) return false;
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(m.pauseMs));
        }
        if (Stopping()) return false;
        return sink.write(m.body.data() + offset, std::min(m.piece, m.body.size() - offset));
      });
    };
    server_.Get(path, h);
    server_.Post(path, h);
  }
  // Lets every request at the gate, and every later one, go on.
  void OpenGate() {
    {
      std::lock_guard lock(mutex_);
      gateOpen_ = true;
    }
    released_.notify_all();
  }
  // Requests stopped at the gate right now.
  int atGate() const {
    std::lock_guard lock(mutex_);
    return atGate_;
  }
  // Requests that reached the gate so far.
  int reachedGate() const {
    std::lock_guard lock(mutex_);
    return reachedGate_;
  }

  // Binds to a free port and serves on a thread.
  void Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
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
  bool gateOpen_ = false, stopping_ = false;
  int atGate_ = 0, reachedGate_ = 0;

  // Waits at the gate (for good when `forever`); false when the server stops.
  bool AtGate(bool forever) {
    std::unique_lock lock(mutex_);
    ++atGate_;
    ++reachedGate_;
    released_.wait(lock, [&] { return stopping_ || (gateOpen_ && !forever); });
    --atGate_;
    return !stopping_;
  }
  bool Stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
  }
};
