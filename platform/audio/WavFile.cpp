/*
 * Converts between clips or float samples and RIFF WAVE bytes, holding the whole file in memory
 * either way. Write builds the header and samples in one string before opening the file. Read
 * walks the chunks, needs the format chunk ahead of the data chunk, and returns once it has
 * converted the first data chunk. The Put and Get helpers fix the order as low byte first,
 * whatever the machine uses.
 */
#include "platform/audio/WavFile.hpp"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/device/Log.hpp"

namespace bw {

namespace {

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
uint32_t GetU32(const unsigned char* p) {
  // Each byte is widened before its shift, so a high top byte cannot overflow a signed int.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t GetU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

std::vector<float> WavData::Mono() const {
  // With no channels FrameCount is 0, so the division below is not reached.
  std::vector<float> mono(FrameCount());
  for (size_t f = 0; f < mono.size(); ++f) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += samples[f * channels + c];
    mono[f] = sum / static_cast<float>(channels);
  }
  return mono;
}

bool WavFile::Write(const std::string& path, const AudioClip& clip) {
  const auto& pcm = clip.GetSamples();
  uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own 8-byte header: 44 - 8 = 36, plus the samples.
  PutU32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  PutU32(out, 16);
  PutU16(out, kFormatPcm);
  PutU16(out, 1);
  PutU32(out, static_cast<uint32_t>(clip.GetSampleRate()));
  // Bytes per second, at two bytes per mono frame: 22050 gives 44100. The next two fields are
  // bytes per frame and bits per sample.
  PutU32(out, static_cast<uint32_t>(clip.GetSampleRate()) * 2);
  PutU16(out, 2);
  PutU16(out, 16);
  out += "data";
  PutU32(out, dataBytes);
  for (int16_t s : pcm) PutU16(out, static_cast<uint16_t>(s));
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!f) {
    Log::Error("WAV: cannot write \"" + path + "\"");
    return false;
  }
  return true;
}

std::optional<WavData> WavFile::Read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto fail = [&](const char* why) -> std::optional<WavData> {
    Log::Warning("WAV: \"" + path + "\": " + why);
    return std::nullopt;
  };
  // The buffer iterators do not set the stream's state, so this catches a file that did not open.
  // An empty file gets past it and fails the size test below.
  if (!f.eof() && !f) return fail("cannot read");
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t size = bytes.size();
  if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
    return fail("not a RIFF WAVE file");

  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  size_t pos = 12;
  while (pos + 8 <= size) {
    const unsigned char* chunk = p + pos;
    size_t len = GetU32(chunk + 4);
    size_t body = pos + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields read below reach up to byte 16 of the body.
      if (len < 16 || body + len > size) return fail("bad format chunk");
      format = GetU16(p + body);
      channels = GetU16(p + body + 2);
      rate = GetU32(p + body + 4);
      bits = GetU16(p + body + 14);
      // The extensible header names the real format in its sub-format id.
      if (format == kFormatExtensible && len >= 26) format = GetU16(p + body + 24);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // Zero channels would also break the remainder taken below.
      if (!channels || !rate || !bits) return fail("data before format");
      bool isFloat = format == kFormatFloat && bits == 32;
      bool isInt = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      if (!isFloat && !isInt) return fail("unsupported sample format");
      // A writer that was not closed leaves the size at 0: read what is there.
      if (len == 0 || body + len > size) len = size - body;
      size_t width = bits / 8;
      WavData wav;
      wav.sampleRate = static_cast<int>(rate);
      wav.channels = channels;
      size_t count = len / width;
      // Drops an incomplete last frame: 7 stereo values become 6.
      count -= count % channels;
      wav.samples.resize(count);
      for (size_t i = 0; i < count; ++i) {
        const unsigned char* s = p + body + i * width;
        float v = 0;
        if (isFloat) {
          uint32_t raw = GetU32(s);
          std::memcpy(&v, &raw, 4);
        } else if (bits == 8) {
          // 8-bit samples are unsigned around 128, so 0 becomes -1 and 255 about 0.992.
          v = (static_cast<int>(s[0]) - 128) / 128.f;
        } else if (bits == 16) {
          v = static_cast<int16_t>(GetU16(s)) / 32768.f;
        } else if (bits == 24) {
          // The three bytes go into the top of the word so that their sign lands in its sign bit;
          // shifting back by 8 then extends it. FF FF FF becomes -256, then -1.
          int32_t x = static_cast<int32_t>(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 | uint32_t(s[2]) << 24);
          v = static_cast<float>(x >> 8) / 8388608.f;
        } else {
          v = static_cast<float>(static_cast<int32_t>(GetU32(s))) / 2147483648.f;
        }
        wav.samples[i] = v;
      }
      return wav;
    }
    // Chunks are padded to even length, so a 5-byte body is followed by one byte to skip.
    pos = body + len + (len & 1);
  }
  return fail("no data chunk");
}

}  // namespace bw
