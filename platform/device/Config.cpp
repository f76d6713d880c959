/*
 * Keeps named settings as JSON values in one process-wide map guarded by a mutex, filled by single
 * Set calls or by a whole override file. Each typed getter takes a copy of the value through
 * Lookup and converts it after the lock is released. A value that is missing or does not convert
 * exactly gives nullopt, so the caller can tell "not set" from a real 0 or false.
 */
#include "platform/device/Config.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/device/DataFile.hpp"
#include "platform/device/Settings.hpp"

namespace bw {

namespace {

using Json = nlohmann::json;

constexpr size_t kMaxSettingsBytes = 1 << 20;  // a settings file is a few lines

struct ConfigState {
  std::mutex mutex;
  std::map<std::string, Json, std::less<>> values;
};

ConfigState& State() {
  // Never destroyed: static destructors elsewhere may still call in at exit.
  static auto* state = new ConfigState;
  return *state;
}

// A copy of the value under `name`, or null when absent.
Json Lookup(const std::string& name) {
  // Returning a copy lets callers inspect the value without the lock, even if another thread
  // replaces or clears the entry meanwhile.
  ConfigState& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(name);
  return it == s.values.end() ? Json() : it->second;
}

void Store(const std::string& name, Json value) {
  ConfigState& s = State();
  std::lock_guard lock(s.mutex);
  s.values[name] = std::move(value);
}

// Succeeds only if the number takes up the whole text: "12" parses, while "12px" stops at the p
// and fails, as do an empty text and an out-of-range number. from_chars ignores the locale and
// skips no leading spaces.
template <typename T>
bool ParseWhole(const std::string& text, T& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last && !text.empty();
}

// A key as one line of an error: control bytes written as \xNN.
std::string Printable(const std::string& key) {
  std::string out;
  // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, are not negative and pass through
  // unchanged. A newline becomes \x0a, which keeps the error on one line.
  for (unsigned char c : key) {
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> Config::Text(const std::string& name) {
  const Json v = Lookup(name);
  if (v.is_string()) return v.get<std::string>();
  // Numbers and booleans come back as their JSON text, so a stored true reads as "true"; null,
  // arrays and objects give nullopt.
  if (v.is_number() || v.is_boolean()) return v.dump();
  return std::nullopt;
}

std::optional<int> Config::Whole(const std::string& name) {
  const Json v = Lookup(name);
  if (v.is_number_integer()) {
    const auto n = v.get<int64_t>();
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
    return std::nullopt;
  }
  if (v.is_number_unsigned()) {
    const auto n = v.get<uint64_t>();
    if (n <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(n);
    return std::nullopt;
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // A float counts only when it holds a whole number: 3.0 gives 3, 3.5 gives nullopt. The range
    // is checked before the cast, which would be undefined for a value an int cannot hold.
    if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
        d <= std::numeric_limits<int>::max()) {
      return static_cast<int>(d);
    }
    return std::nullopt;
  }
  int n;
  if (v.is_string() && ParseWhole(v.get<std::string>(), n)) return n;
  return std::nullopt;
}

std::optional<float> Config::Number(const std::string& name) {
  const Json v = Lookup(name);
  if (v.is_number()) {
    // Beyond a float's range the setting cannot mean what it says.
    const double d = v.get<double>();
    if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
    return std::nullopt;
  }
  float f;
  // from_chars also accepts "inf" and "nan", hence the finite check after parsing.
  if (v.is_string() && ParseWhole(v.get<std::string>(), f) && std::isfinite(f)) return f;
  return std::nullopt;
}

std::optional<bool> Config::Flag(const std::string& name) {
  const Json v = Lookup(name);
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_integer() || v.is_number_unsigned()) {
    const auto n = v.get<int64_t>();
    // Only 0 and 1 stand for a flag; 2 falls through to nullopt instead of reading as true.
    if (n == 0 || n == 1) return n == 1;
  }
  if (v.is_string()) {
    const std::string t = v.get<std::string>();
    if (t == "true") return true;
    if (t == "false") return false;
  }
  return std::nullopt;
}

bool Config::Has(const std::string& name) { return !Lookup(name).is_null(); }

void Config::Set(const std::string& name, const std::string& value) { Store(name, value); }
// Without this overload a string literal would pick the bool one, since pointer to bool is a
// built-in conversion and outranks building a std::string. Null is stored as an empty string.
void Config::Set(const std::string& name, const char* value) { Store(name, std::string(value ? value : "")); }
void Config::Set(const std::string& name, int value) { Store(name, value); }
void Config::Set(const std::string& name, double value) { Store(name, value); }
void Config::Set(const std::string& name, bool value) { Store(name, value); }

// All or nothing: every entry is checked before the first is stored, so a failed load leaves the
// settings as they were. On success the file's entries replace those of the same name and others
// stay. `error` may be null and is written only on failure.
bool Config::LoadOverrides(const std::string& jsonFile, std::string* error) {
  auto fail = [&](const std::string& line) {
    if (error) *error = line;
    return false;
  };
  const std::string file = Printable(jsonFile);
  std::string text, field, problem;
  if (!DataFile::Read(jsonFile, kMaxSettingsBytes, &text, &problem)) return fail(file + ": " + problem);
  Json doc;
  if (!DataFile::ParseJson(text, &doc, &field, &problem)) return fail(file + ": " + Printable(field) + ": " + problem);
  if (!doc.is_object()) return fail(file + ": must hold one JSON object keyed by setting name");
  for (const auto& [key, value] : doc.items()) {
    const std::string why = Settings::Problem(key, value);
    if (!why.empty()) return fail(file + ": " + Printable(key) + ": " + why);
  }
  // Locked only now, so other threads can read settings during the file read and the checks, and
  // then see the entries appear together.
  ConfigState& s = State();
  std::lock_guard lock(s.mutex);
  for (const auto& [key, value] : doc.items()) s.values[key] = value;
  return true;
}

void Config::Clear() {
  ConfigState& s = State();
  std::lock_guard lock(s.mutex);
  s.values.clear();
}

}  // namespace bw
