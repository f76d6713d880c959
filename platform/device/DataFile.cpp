#include "platform/device/DataFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <vector>

namespace bw {

bool DataFile::Read(const std::string& path, size_t maxBytes, std::string* text, std::string* problem) {
  auto fail = [&](const std::string& why) {
    if (problem) *problem = why;
    return false;
  };
  // Non-blocking, so a FIFO nobody writes to is opened and refused, not waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail("cannot be read");
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail("cannot be read");
  if (S_ISDIR(st.st_mode)) return fail("is a directory, not a file");
  if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
  if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    return fail("is larger than " + std::to_string(maxBytes) + " bytes");

  std::string data;
  data.reserve(static_cast<size_t>(st.st_size));
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot be read");
    }
    if (n == 0) break;
    // The file may grow while it is read; the limit still holds.
    if (data.size() + static_cast<size_t>(n) > maxBytes)
      return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    data.append(buffer, static_cast<size_t>(n));
  }
  if (text) *text = std::move(data);
  return true;
}

bool DataFile::ParseJson(std::string_view text, nlohmann::json* out, std::string* field, std::string* problem) {
  using nlohmann::json;
  // Where the parser is: one frame per open object or array; an object's
  // frame holds the key being read, an array's the index of the element.
  struct Frame {
    bool array = false;
    size_t index = 0;
    std::string key;
  };
  std::vector<Frame> stack;
  auto elementDone = [&] {
    if (!stack.empty() && stack.back().array) ++stack.back().index;
  };
  auto track = [&](int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start: stack.push_back({false, 0, {}}); break;
      case json::parse_event_t::array_start: stack.push_back({true, 0, {}}); break;
      case json::parse_event_t::key:
        if (!stack.empty() && parsed.is_string()) stack.back().key = parsed.get<std::string>();
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        if (!stack.empty()) stack.pop_back();
        elementDone();
        break;
      case json::parse_event_t::value: elementDone(); break;
    }
    return true;
  };
  auto where = [&] {
    std::string path;
    for (const Frame& f : stack) {
      if (f.array) path += "[" + std::to_string(f.index) + "]";
      else if (!f.key.empty()) path += (path.empty() ? "" : ".") + f.key;
    }
    return path.empty() ? std::string("(document)") : path;
  };
  try {
    json doc = json::parse(text.begin(), text.end(), track);
    if (out) *out = std::move(doc);
    return true;
  } catch (const json::parse_error& e) {
    // A syntax error is a place in the text, not a field.
    if (field) *field = "(document)";
    if (problem) *problem = "not valid JSON at byte " + std::to_string(e.byte);
  } catch (const json::out_of_range&) {
    if (field) *field = where();
    if (problem) *problem = "is a number beyond the range of a double";
  } catch (const json::exception& e) {
    if (field) *field = where();
    if (problem) *problem = e.what();
  }
  return false;
}

}  // namespace bw
