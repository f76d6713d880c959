#pragma once
// One deployment setting, declared once by the subsystem that reads it: the
// key a `--settings` file gives it under, its kind, its built-in value, its
// unit and the values it may take. Declare each at namespace scope in its
// subsystem's table file, so a program knows every setting it reads before
// main() and a settings file is checked against the whole table
// (platform/device/Settings.hpp) before anything reads it.
//
//   const bw::Setting<float> adCloseSeconds("platform/sdk",
//       {.name = "adCloseSeconds", .value = 3, .unit = "s", .min = 0, .max = 600,
//        .about = "how long an ad shows before its close control does"});
//   ... adCloseSeconds.Get() ...
//
// T is std::string (text), int (whole number), float (number) or bool.
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/device/Config.hpp"

namespace bw {

enum class SettingKind { Text, Whole, Number, Flag };

// One row of the table, as the check and the listing read it.
struct SettingDecl {
  std::string table;  // the folder that declares and reads it ("ads", "platform/sdk")
  std::string name;
  SettingKind kind = SettingKind::Text;
  std::string value;               // the built-in value as the listing shows it
  bool derived = false;            // `value` says how the reader derives it
  std::string unit;                // of a number ("s"); empty when it has none
  double min = 0, max = 0;         // a number's bounds, both included
  std::vector<std::string> words;  // the words a text may be; empty: any text
  std::string about;               // what it sets, in one line
  int order = 0;                   // declaration order, for the listing
};

namespace setting_detail {
void Declare(SettingDecl decl);
std::string Show(const std::string& v);
std::string Show(int v);
std::string Show(float v);
std::string Show(bool v);
}  // namespace setting_detail

template <typename T>
class Setting {
  static_assert(std::is_same_v<T, std::string> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                    std::is_same_v<T, bool>,
                "a setting is text, a whole number, a number or a flag");

 public:
  static constexpr SettingKind kKind = std::is_same_v<T, std::string> ? SettingKind::Text
                                       : std::is_same_v<T, int>       ? SettingKind::Whole
                                       : std::is_same_v<T, float>     ? SettingKind::Number
                                                                      : SettingKind::Flag;
  static constexpr double kLowest = std::is_same_v<T, int> ? std::numeric_limits<int>::min()
                                                           : std::numeric_limits<float>::lowest();
  static constexpr double kHighest =
      std::is_same_v<T, int> ? std::numeric_limits<int>::max() : std::numeric_limits<float>::max();

  struct Row {
    const char* name = "";
    T value{};
    const char* unit = "";
    double min = kLowest, max = kHighest;   // Whole and Number
    std::vector<std::string> words = {};    // Text: the only words it may be
    const char* about = "";
    // Listed instead of `value` when the reader derives the built-in value
    // (from another setting, or from where the program runs).
    const char* valueNote = nullptr;
  };

  Setting(const char* table, Row row) : name_(row.name), value_(row.value) {
    SettingDecl s;
    s.table = table;
    s.name = row.name;
    s.kind = kKind;
    s.value = row.valueNote ? row.valueNote : setting_detail::Show(row.value);
    s.derived = row.valueNote != nullptr;
    s.unit = row.unit;
    s.min = row.min;
    s.max = row.max;
    s.words = std::move(row.words);
    s.about = row.about;
    setting_detail::Declare(std::move(s));
  }
  Setting(const Setting&) = delete;
  Setting& operator=(const Setting&) = delete;

  // The value given (a settings file, or Set), else the built-in one.
  T Get() const { return Given().value_or(value_); }
  // The value given, or nothing when the built-in one stands.
  std::optional<T> Given() const {
    if constexpr (kKind == SettingKind::Text) return Config::Text(name_);
    else if constexpr (kKind == SettingKind::Whole) return Config::Whole(name_);
    else if constexpr (kKind == SettingKind::Number) return Config::Number(name_);
    else return Config::Flag(name_);
  }
  void Set(const T& v) const { Config::Set(name_, v); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  T value_;
};

}  // namespace bw
