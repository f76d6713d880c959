#pragma once
// HTTP for the game: a form POST answered by text, a GET answered by bytes.
//
// Requests run on one worker thread (libcurl's multi interface), so the frame
// loop never waits on the network. A finished request is delivered on the
// main thread only: `Pump()` marks it done and runs its completion. The
// engine pumps once a frame (at the end of the frame) as soon as a request
// was made while an engine exists; a timed sequence waits for one with
//
//   auto req = bw::Http::PostForm(url, {{"appid", "cinderloop"}});
//   co_await bw::Http::Wait(req);
//   if (req->ok()) Use(req->text()); else bw::Log::Info(req->error());
//
// Only http and https addresses are fetched (also when redirected).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Sequence.hpp"

namespace bw {

class HttpRequest {
 public:
  const std::string& url() const { return url_; }
  // Set on the main thread by Http::Pump; the fields below are final then.
  bool isDone() const { return done_; }
  // Done, the exchange completed and the status is below 400.
  bool ok() const { return done_ && error_.empty(); }
  // The HTTP status, 0 when no answer arrived.
  long status() const { return status_; }
  // The response body: text for a POST, the raw bytes for a GET.
  const std::string& text() const { return body_; }
  // Why it failed: the transport's error text ("Couldn't connect to server",
  // "Timeout was reached", ...) or "HTTP 500" for an error status; empty when ok.
  const std::string& error() const { return error_; }

 private:
  friend class Http;
  std::string url_;
  bool done_ = false;
  long status_ = 0;
  std::string body_;
  std::string error_;
};

using HttpHandle = std::shared_ptr<HttpRequest>;

struct HttpOptions {
  // Whole-exchange limit in seconds (connect, send, answer); 0: none.
  float timeoutSeconds = 0;
  // A larger answer is cut off and the request fails.
  size_t maxBytes = 16u << 20;
};

class Http {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;
  using Done = std::function<void(const HttpRequest&)>;

  // POST with a URL-encoded form body ("appid=cinderloop").
  static HttpHandle PostForm(const std::string& url, const Fields& fields, const HttpOptions& options = {},
                             Done done = {});
  static HttpHandle Get(const std::string& url, const HttpOptions& options = {}, Done done = {});

  // Main thread: delivers every request that finished since the last call,
  // in the order they finished; returns how many.
  static int Pump();
  // Awaitable in a timed sequence: resumes in the first frame after the
  // request was delivered.
  static detail::WaitAwaiter Wait(HttpHandle request);
  // Requests sent and not yet delivered.
  static int Pending();

  // "a=1&b=x%20y": each name and value percent-encoded.
  static std::string EncodeForm(const Fields& fields);

 private:
  static HttpHandle Send(const std::string& url, bool post, std::string form, const HttpOptions& options, Done done);
};

}  // namespace bw
