#pragma once
// The store of deployment settings (addresses, ids, switches) given to this
// run, keyed by the setting's name. Code does not read it directly: each
// setting is declared once with its built-in value (platform/device/Setting.hpp)
// and read through that declaration. A `--settings` file fills it, checked
// against the declarations. Thread-safe.
#include <optional>
#include <string>

namespace bw {

class Config {
 public:
  // The value given under `name`, read as that kind, or nothing when none
  // was given or it does not read so. Text also reads a number or a flag as
  // its JSON text; a whole number, a number or a flag also reads from text
  // that holds exactly one (values written by Set, which is not checked).
  static std::optional<std::string> Text(const std::string& name);
  static std::optional<int> Whole(const std::string& name);
  static std::optional<float> Number(const std::string& name);
  static std::optional<bool> Flag(const std::string& name);
  static bool Has(const std::string& name);

  static void Set(const std::string& name, const std::string& value);
  static void Set(const std::string& name, const char* value);
  static void Set(const std::string& name, int value);
  static void Set(const std::string& name, double value);
  static void Set(const std::string& name, bool value);

  // Reads a JSON object keyed by setting name. All or nothing: a file that
  // cannot be read or is not such an object, a key that names no declared
  // setting, or a value of the wrong kind or outside the setting's range
  // changes nothing and returns false with `error` one line,
  // "FILE: KEY: problem" (for the whole file, "FILE: problem").
  static bool LoadOverrides(const std::string& jsonFile, std::string* error);

  static void Clear();
};

}  // namespace bw
