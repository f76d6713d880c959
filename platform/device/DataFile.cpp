#include "platform/device/DataFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

namespace bw {

namespace {

// The byte of the first bracket that opens a level past `maxDepth`, or npos.
// A scan of its own, before the parser builds anything.
size_t TooDeepAt(std::string_view text, size_t maxDepth) {
  size_t depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

bool DataFile::Read(const std::string& path, size_t maxBytes, std::string* text, std::string* problem) {
  auto fail = [&](const std::string& why) {
    if (problem) *problem = why;
    return false;
  };
  // Non-blocking, so a FIFO nobody writes to is opened and refused, not waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Missing is the common case; anything else (a symlink loop, a name too
    // long, no permission) says which.
    const int why = errno;
    return fail(why == ENOENT ? "cannot be read" : std::string("cannot be read (") + std::strerror(why) + ")");
  }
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

bool DataFile::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec)) && !ec;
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
      else if (!f.key.empty()) path += (path.empty() ? "" : ".") + Excerpt(std::string_view(f.key));
      if (path.size() > 4 * kExcerptChars) return Excerpt(std::string_view(path), 4 * kExcerptChars);
    }
    return path.empty() ? std::string("(document)") : path;
  };
  if (const size_t deep = TooDeepAt(text, kMaxDepth); deep != std::string_view::npos) {
    if (field) *field = "(document)";
    if (problem) *problem = "nested deeper than " + std::to_string(kMaxDepth) + " levels at byte " + std::to_string(deep);
    return false;
  }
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
    if (problem) *problem = Excerpt(std::string_view(e.what()), 4 * kExcerptChars);
  }
  return false;
}

std::string DataFile::Excerpt(std::string_view text, size_t maxChars) {
  if (text.size() <= maxChars) return std::string(text);
  return std::string(text.substr(0, maxChars > 3 ? maxChars - 3 : 0)) + "...";
}

std::string DataFile::Excerpt(const nlohmann::json& value, size_t maxChars) {
  using nlohmann::json;
  // An explicit stack instead of recursion, and a stop once the text is long
  // enough: one level costs at least one character, so the stack stays short.
  struct Frame {
    const json* node;
    json::const_iterator next;
    bool first;
  };
  std::vector<Frame> stack;
  std::string out;
  auto quoted = [&](const std::string& s) {
    out += json(s.substr(0, maxChars + 1)).dump(-1, ' ', false, json::error_handler_t::replace);
  };
  auto put = [&](const json& j) {
    if (j.is_array() || j.is_object()) {
      out += j.is_array() ? '[' : '{';
      stack.push_back({&j, j.cbegin(), true});
    } else if (j.is_string()) {
      quoted(j.get_ref<const std::string&>());
    } else {
      out += j.dump();
    }
  };
  put(value);
  while (!stack.empty() && out.size() <= maxChars) {
    Frame& f = stack.back();
    if (f.next == f.node->cend()) {
      out += f.node->is_array() ? ']' : '}';
      stack.pop_back();
      continue;
    }
    if (!f.first) out += ',';
    f.first = false;
    const json::const_iterator item = f.next++;
    if (f.node->is_object()) {
      quoted(item.key());
      out += ':';
    }
    put(*item);  // may grow the stack: `f` is not used after this
  }
  return Excerpt(std::string_view(out), maxChars);
}

}  // namespace bw
