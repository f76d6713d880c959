// The settings file given with --settings against the game's whole table:
// a refused file says why in one line and changes nothing; an accepted one
// is applied whole and every setting it names reads back as its kind.
#include <nlohmann/json.hpp>

#include "platform/device/Config.hpp"
#include "platform/device/Settings.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::fuzz::Quiet();
  bw::Config::Clear();
  const std::string text = bw::fuzz::Text(data, size);
  std::string error;
  const bool loaded = bw::Config::LoadOverrides(bw::fuzz::Scratch::Write("settings.json", text), &error);
  if (!loaded) {
    if (error.empty() || error.find('\n') != std::string::npos) std::abort();  // one line, always
    for (const bw::SettingDecl& s : bw::Settings::All())
      if (bw::Config::Has(s.name)) std::abort();  // a refused file changes nothing
    return 0;
  }
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) std::abort();  // only an object is taken
  for (const auto& [key, value] : doc.items()) {
    const bw::SettingDecl* s = bw::Settings::Find(key);
    if (!s || !bw::Config::Has(key)) std::abort();  // every key declared, and applied
    bool reads = false;
    switch (s->kind) {
      case bw::SettingKind::Text: reads = bw::Config::Text(key).has_value(); break;
      case bw::SettingKind::Whole: reads = bw::Config::Whole(key).has_value(); break;
      case bw::SettingKind::Number: reads = bw::Config::Number(key).has_value(); break;
      case bw::SettingKind::Flag: reads = bw::Config::Flag(key).has_value(); break;
    }
    if (!reads) std::abort();  // what the check let in, the reader takes
  }
  return 0;
}
