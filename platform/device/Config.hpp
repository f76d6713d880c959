#pragma once
// Deployment settings (addresses, ids, switches) keyed by the name the code
// uses for them. Code reads them with its own built-in default, so a setting
// that was never given behaves as shipped; a `--settings` file overrides them.
// Thread-safe.
#include <string>

namespace bw {

class Config {
 public:
  // A string setting; numbers and booleans read as their JSON text.
  static std::string Get(const std::string& name, const std::string& def = "");
  // An integral number, or a string holding exactly one; else `def`.
  static int GetInt(const std::string& name, int def = 0);
  // A number, or a string holding exactly one; else `def`.
  static float GetFloat(const std::string& name, float def = 0.f);
  // true/false, 0/1, or the strings "true"/"false"; else `def`.
  static bool GetBool(const std::string& name, bool def = false);
  static bool Has(const std::string& name);

  static void Set(const std::string& name, const std::string& value);
  static void Set(const std::string& name, const char* value);
  static void Set(const std::string& name, int value);
  static void Set(const std::string& name, double value);
  static void Set(const std::string& name, bool value);

  // Reads a JSON object keyed by setting name whose values are strings,
  // numbers or booleans. All or nothing: a file that cannot be read, is not
  // such an object, or holds another kind of value changes nothing, logs one
  // error line and returns false.
  static bool LoadOverrides(const std::string& jsonFile);

  static void Clear();
};

}  // namespace bw
