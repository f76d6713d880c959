#pragma once
// The table of every setting the program declares (platform/device/Setting.hpp):
// what a settings file is checked against, and the listing the README's
// settings section is generated from (`brindlewisp --list-settings`).
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/device/Setting.hpp"

namespace bw {

class Settings {
 public:
  // Every declared setting: grouped by table (the platform's first, then the
  // game's folders in layer order), each table in declaration order.
  static std::vector<SettingDecl> All();
  static const SettingDecl* Find(std::string_view name);

  // Why `value` cannot stand for the setting `name` in a settings file ("is
  // not a setting ...", "must be a number", "must be from 0 to 1", ...), or
  // "" when it can.
  static std::string Problem(std::string_view name, const nlohmann::json& value);

  // The table as Markdown rows, one per setting, under a header row.
  static std::string Listing();
};

}  // namespace bw
