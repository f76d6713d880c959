#pragma once
// A picture fetched by address: an HTTP GET, then the JPEG decoded on a
// worker thread, so neither a slow server nor a large picture holds a frame.
// A timed sequence waits for one with
//
//   auto pic = bw::Picture::Get(url);
//   co_await bw::Picture::Wait(pic);
//   if (pic->ok()) holder->texture = pic->texture();
//
// The outcome is read on the main thread only. An HTTP error, a refused
// connection and bytes that are not a whole JPEG within the limits all end
// the request without a texture (the decoder logs its one line).
#include <memory>
#include <string>

#include "platform/core/Sequence.hpp"
#include "platform/image/Jpeg.hpp"
#include "platform/ui/Texture.hpp"

namespace bw {

class PictureRequest {
 public:
  ~PictureRequest();
  const std::string& url() const { return url_; }
  // True once the download and the decoding have ended (main thread).
  bool isDone();
  // Done with a texture.
  bool ok() { return isDone() && texture_ != nullptr; }
  const std::shared_ptr<const Texture>& texture() const { return texture_; }
  // The transport's or server's error ("HTTP 404"), or why the bytes were refused.
  const std::string& error() const { return error_; }

  struct Decoding;  // the worker's share of it

 private:
  friend class Picture;
  std::string url_;
  bool done_ = false;
  std::shared_ptr<const Texture> texture_;
  std::string error_;
  std::shared_ptr<Decoding> decoding_;  // while the worker has the bytes
};

using PictureHandle = std::shared_ptr<PictureRequest>;

class Picture {
 public:
  static PictureHandle Get(const std::string& url, const PictureLimits& limits = {});
  // Awaitable in a timed sequence: resumes in the first frame in which the
  // request is done.
  static detail::WaitAwaiter Wait(PictureHandle request);
};

}  // namespace bw
