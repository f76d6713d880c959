#include "platform/image/Jpeg.hpp"

// jpeglib.h needs size_t and FILE declared first.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "platform/device/Log.hpp"

namespace bw {
namespace {

// libjpeg reports errors by calling error_exit, which must not return; we
// jump back to the call that set `back`. Warnings (a picture cut short,
// corrupt data it would paper over with grey) are refused the same way: a
// promotion picture is either whole or not shown.
struct ErrorJump {
  jpeg_error_mgr mgr;
  jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpBack(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<ErrorJump*>(cinfo->err);
  e->mgr.format_message(cinfo, e->message);
  std::longjmp(e->back, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0) JumpBack(cinfo);  // a warning: the data is damaged
}

struct ScanLimit {
  jpeg_progress_mgr mgr;
  int maxScans;
};

// A progressive file can declare thousands of tiny scans, each a full pass
// over the coefficients; stop long before that costs seconds.
void CheckScans(j_common_ptr cinfo) {
  auto* limit = reinterpret_cast<ScanLimit*>(cinfo->progress);
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > limit->maxScans) {
    auto* e = reinterpret_cast<ErrorJump*>(cinfo->err);
    std::snprintf(e->message, sizeof e->message, "more than %d scans", limit->maxScans);
    std::longjmp(e->back, 1);
  }
}

void SetUpErrors(ErrorJump& err) {
  jpeg_std_error(&err.mgr);
  err.mgr.error_exit = JumpBack;
  err.mgr.emit_message = OnMessage;
  err.message[0] = '\0';
}

// Everything between setjmp and the jumps is C: no destructor is skipped.
// `out` is sized here once the header has passed the limits. Returns false
// with `why` filled.
bool DecodeInto(const unsigned char* data, unsigned long size, const PictureLimits& limits, Texture* out,
                char* why, size_t whyLen) {
  jpeg_decompress_struct cinfo;
  ErrorJump err;
  ScanLimit scans;
  SetUpErrors(err);
  cinfo.err = &err.mgr;
  if (setjmp(err.back)) {
    std::snprintf(why, whyLen, "%s", err.message);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  scans.mgr.progress_monitor = CheckScans;
  scans.maxScans = limits.maxScans;
  cinfo.progress = &scans.mgr;
  // Coefficient buffers of a progressive picture; no backing store.
  cinfo.mem->max_memory_to_use = static_cast<long>(limits.maxPixels) * 8 + (8L << 20);
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  long w = cinfo.image_width, h = cinfo.image_height;
  if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide || w * h > limits.maxPixels) {
    std::snprintf(why, whyLen, "declared size %ldx%ld is over the limit", w, h);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  out->width = static_cast<int>(cinfo.output_width);
  out->height = static_cast<int>(cinfo.output_height);
  out->rgba.resize(static_cast<size_t>(out->width) * out->height * 4);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out->rgba.data() + static_cast<size_t>(cinfo.output_scanline) * out->width * 4;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

std::shared_ptr<const Texture> Jpeg::Decode(std::string_view bytes, std::string_view source,
                                            const PictureLimits& limits) {
  char why[JMSG_LENGTH_MAX + 64];
  if (bytes.size() > limits.maxBytes) {
    Log::Warning("Picture " + std::string(source) + " refused: " + std::to_string(bytes.size()) +
                 " bytes is over the limit");
    return nullptr;
  }
  if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xD8) {
    Log::Warning("Picture " + std::string(source) + " refused: not a JPEG");
    return nullptr;
  }
  auto tex = std::make_shared<Texture>();
  if (!DecodeInto(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()),
                  limits, tex.get(), why, sizeof why)) {
    Log::Warning("Picture " + std::string(source) + " refused: " + why);
    return nullptr;
  }
  return tex;
}

bool Jpeg::ReadSize(std::string_view bytes, int& width, int& height) {
  jpeg_decompress_struct cinfo;
  ErrorJump err;
  SetUpErrors(err);
  cinfo.err = &err.mgr;
  if (setjmp(err.back)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  width = static_cast<int>(cinfo.image_width);
  height = static_cast<int>(cinfo.image_height);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

namespace {

bool EncodeInto(const Texture& t, int quality, unsigned char** buf, unsigned long* len) {
  jpeg_compress_struct cinfo;
  ErrorJump err;
  SetUpErrors(err);
  cinfo.err = &err.mgr;
  if (setjmp(err.back)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, buf, len);
  cinfo.image_width = static_cast<JDIMENSION>(t.width);
  cinfo.image_height = static_cast<JDIMENSION>(t.height);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(t.rgba.data() + static_cast<size_t>(cinfo.next_scanline) * t.width * 4);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

std::string Jpeg::Encode(const Texture& texture, int quality) {
  if (texture.Empty() || texture.rgba.size() < static_cast<size_t>(texture.width) * texture.height * 4) return {};
  unsigned char* buf = nullptr;
  unsigned long len = 0;
  bool ok = EncodeInto(texture, quality < 1 ? 1 : quality > 100 ? 100 : quality, &buf, &len);
  std::string out = ok && buf ? std::string(reinterpret_cast<const char*>(buf), len) : std::string();
  std::free(buf);
  return out;
}

}  // namespace bw
