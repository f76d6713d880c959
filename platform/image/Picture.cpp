/*
 * Chains a download and a JPEG decode, and hands the outcome back through a shared request object.
 * The HTTP callback puts the response into a job that the request and the single decode thread
 * both hold. The worker stores the texture and raises a flag; the next isDone() call that sees the
 * flag takes the texture over, so a decoded picture counts as done only once somebody polls.
 */
#include "platform/image/Picture.hpp"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/net/Http.hpp"

namespace bw {

// The bytes of one download on their way through the decode worker.
struct PictureRequest::Decoding {
  std::string bytes;
  std::string source;
  PictureLimits limits;
  std::shared_ptr<const Texture> texture;  // written by the worker before `finished`
  std::atomic<bool> finished{false};
};

namespace {

// One thread decodes every picture in turn; joined at exit.
class DecodeWorker {
 public:
  static DecodeWorker& Get() {
    static DecodeWorker worker;
    return worker;
  }
  void Submit(std::shared_ptr<PictureRequest::Decoding> job) {
    {
      std::lock_guard lock(mutex_);
      // Started by the first picture, under the lock so that two submitters cannot both start it.
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      queue_.push_back(std::move(job));
    }
    wake_.notify_one();
  }
  ~DecodeWorker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
    for (;;) {
      std::shared_ptr<PictureRequest::Decoding> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // Stopping wins over waiting jobs: those still queued at exit are dropped and never become
        // finished.
        if (stop_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      job->texture = Jpeg::Decode(job->bytes, job->source, job->limits);
      job->bytes.clear();
      job->bytes.shrink_to_fit();
      // The release store pairs with the acquire load in isDone(), which makes the texture written
      // above visible there.
      job->finished.store(true, std::memory_order_release);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<PictureRequest::Decoding>> queue_;
  std::thread thread_;
  bool stop_ = false;
};

}  // namespace

PictureRequest::~PictureRequest() = default;

bool PictureRequest::isDone() {
  if (!done_ && decoding_ && decoding_->finished.load(std::memory_order_acquire)) {
    texture_ = std::move(decoding_->texture);
    if (!texture_) error_ = "not a whole JPEG within the limits";
    decoding_.reset();
    done_ = true;
  }
  return done_;
}

PictureHandle Picture::Get(const std::string& url, const PictureLimits& limits) {
  auto pic = std::make_shared<PictureRequest>();
  pic->url_ = url;
  HttpOptions options;
  options.maxBytes = limits.maxBytes;
  // The callback holds the request weakly, so dropping the handle during the download skips the
  // decode.
  std::weak_ptr<PictureRequest> weak = pic;
  Http::Get(url, options, [weak, limits](const HttpRequest& r) {
    auto p = weak.lock();
    if (!p) return;  // nobody waits for it any more
    if (!r.ok()) {
      p->error_ = r.error();
      p->done_ = true;
      return;
    }
    auto job = std::make_shared<PictureRequest::Decoding>();
    job->bytes = r.text();
    job->source = r.url();
    job->limits = limits;
    p->decoding_ = job;
    DecodeWorker::Get().Submit(std::move(job));
  });
  return pic;
}

detail::WaitAwaiter Picture::Wait(PictureHandle request) {
  // A null handle counts as done, otherwise the sequence would wait forever.
  return WaitUntil([request = std::move(request)] { return !request || request->isDone(); });
}

}  // namespace bw
