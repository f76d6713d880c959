/*
 * Runs HTTP requests on one background thread and hands the results back on the main one. Send
 * packs a request into a Job and submits it; the worker drives the jobs through a libcurl multi
 * handle and moves finished ones to a list, from which Pump fills in the HttpRequest and runs the
 * completion. Jobs change threads only through the two mutex-guarded lists, and the worker leaves
 * the HttpRequest's fields alone, so those need no lock. A request becomes done only when Pump is
 * called.
 */
#include "platform/net/Http.hpp"

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/core/Engine.hpp"
#include "platform/net/HttpService.hpp"

namespace bw {

namespace {

// One request as the worker sees it. The worker owns everything but `handle`
// until the job reaches the finished list; the main thread then copies the
// outcome into the handle.
struct Job {
  HttpHandle handle;
  Http::Done done;
  std::string url;
  bool post = false;
  std::string form;
  HttpOptions options;
  CURL* easy = nullptr;
  std::string body;
  bool tooLarge = false;
  long status = 0;
  std::string error;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Called by libcurl for each chunk of the body. With maxBytes 100 and 90 bytes held, a chunk of 10
// still fits and one of 11 fails the request; the 90 bytes stay in body.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  Job& job = *static_cast<Job*>(user);
  const size_t n = size * count;
  if (job.body.size() + n > job.options.maxBytes) {
    job.tooLarge = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  job.body.append(data, n);
  return n;
}

class Worker {
 public:
  static Worker& Get() {
    // Joined at exit; nothing else at exit calls in.
    static Worker worker;
    return worker;
  }

  void Submit(std::unique_ptr<Job> job) {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(job));
    }
    ++pending_;
    // Cuts short the worker's poll, which could otherwise leave the new job waiting for up to a
    // second.
    curl_multi_wakeup(multi_);
  }

  std::vector<std::unique_ptr<Job>> TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
  }

  // pending_ counts a job from Submit until Pump takes it, so it covers queued, running and
  // finished ones.
  void Delivered(int n) { pending_ -= n; }
  int Pending() const { return pending_; }

 private:
  Worker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    // Started last: Run needs multi_ at once, and the members declared after thread_ are
    // constructed by now.
    thread_ = std::thread([this] { Run(); });
  }

  ~Worker() {
    stop_ = true;
    curl_multi_wakeup(multi_);
    // Run detaches its transfers before it returns, so multi_ may be cleaned up only after the
    // join.
    thread_.join();
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
  }

  // libcurl keeps pointers into the job (form, error buffer, write target), so the Job must stay
  // at one address until its easy handle is cleaned up. Moving the unique_ptr from list to list
  // doesn't move the Job.
  void Start(Job& job) {
    CURL* e = curl_easy_init();
    job.easy = e;
    curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorBuffer);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Addresses come from settings and from downloaded documents: never let
    // one reach a local file or another protocol, not even by a redirect.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    if (job.options.timeoutSeconds > 0)
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(job.options.timeoutSeconds * 1000.f));
    if (job.post) {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.form.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, job.form.c_str());
    }
    curl_multi_add_handle(multi_, e);
  }

  // The first match sets the error. Too large comes first because libcurl would only report a
  // write error for it, then a transport failure, then a status such as 404, which gives "HTTP
  // 404" and keeps the body. If none matches, the error stays empty, which ok() relies on.
  void Finish(Job& job, CURLcode code) {
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &job.status);
    if (job.tooLarge) {
      job.error = "response larger than " + std::to_string(job.options.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
      job.error = curl_easy_strerror(code);
      if (job.errorBuffer[0] && job.error != job.errorBuffer) job.error += std::string(": ") + job.errorBuffer;
    } else if (job.status >= 400) {
      job.error = "HTTP " + std::to_string(job.status);
    }
    curl_multi_remove_handle(multi_, job.easy);
    curl_easy_cleanup(job.easy);
    job.easy = nullptr;
  }

  void Run() {
    std::vector<std::unique_ptr<Job>> active;
    while (!stop_) {
      {
        std::lock_guard lock(mutex_);
        for (auto& j : incoming_) {
          Start(*j);
          active.push_back(std::move(j));
        }
        incoming_.clear();
      }
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Job* job = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &job);
        // Finish removes the easy handle, which invalidates msg, so the result is passed by value
        // and msg isn't used afterwards.
        Finish(*job, msg->data.result);
        for (auto it = active.begin(); it != active.end(); ++it) {
          if (it->get() != job) continue;
          std::lock_guard lock(mutex_);
          finished_.push_back(std::move(*it));
          active.erase(it);
          break;
        }
      }
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& j : active) {
      curl_multi_remove_handle(multi_, j->easy);
      curl_easy_cleanup(j->easy);
    }
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> pending_{0};
  std::mutex mutex_;
  std::vector<std::unique_ptr<Job>> incoming_;
  std::vector<std::unique_ptr<Job>> finished_;
};

}  // namespace

std::string Http::EncodeForm(const Fields& fields) {
  static const char* const kHex = "0123456789ABCDEF";
  auto encode = [](std::string& out, const std::string& s) {
    // unsigned char keeps bytes above 127 positive for the table lookup: 0xC3 gives %C3.
    for (unsigned char c : s) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
          c == '.' || c == '~') {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 15];
      }
    }
  };
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    encode(out, name);
    out += '=';
    encode(out, value);
  }
  return out;
}

HttpHandle Http::PostForm(const std::string& url, const Fields& fields, const HttpOptions& options, Done done) {
  return Send(url, true, EncodeForm(fields), options, std::move(done));
}

HttpHandle Http::Get(const std::string& url, const HttpOptions& options, Done done) {
  return Send(url, false, {}, options, std::move(done));
}

HttpHandle Http::Send(const std::string& url, bool post, std::string form, const HttpOptions& options,
                      Http::Done done) {
  auto handle = std::make_shared<HttpRequest>();
  handle->url_ = url;
  auto job = std::make_unique<Job>();
  job->handle = handle;
  job->done = std::move(done);
  job->url = url;
  job->post = post;
  job->form = std::move(form);
  job->options = options;
  // With an engine, the service pumps at the end of the frame; without one, the caller has to call
  // Pump.
  if (Engine* e = Engine::CurrentOrNull()) e->Service<HttpService>();
  Worker::Get().Submit(std::move(job));
  return handle;
}

int Http::Pump() {
  Worker& w = Worker::Get();
  std::vector<std::unique_ptr<Job>> finished = w.TakeFinished();
  for (auto& job : finished) {
    HttpRequest& r = *job->handle;
    r.status_ = job->status;
    r.body_ = std::move(job->body);
    r.error_ = std::move(job->error);
    r.done_ = true;
  }
  // Counted off before the completions run, so Pending() inside one no longer includes this batch.
  w.Delivered(static_cast<int>(finished.size()));
  // Completions run after every request of this batch is marked done, so one
  // may start the next request safely.
  for (auto& job : finished)
    if (job->done) job->done(*job->handle);
  return static_cast<int>(finished.size());
}

// A null handle counts as done, so a sequence doesn't hang on it; the captured handle keeps the
// request alive during the wait.
detail::WaitAwaiter Http::Wait(HttpHandle request) {
  return WaitUntil([request = std::move(request)] { return !request || request->isDone(); });
}

int Http::Pending() { return Worker::Get().Pending(); }

}  // namespace bw
