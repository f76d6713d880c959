// The settings file given with --settings, then every setting it names read
// back the four ways the code reads settings.
#include <nlohmann/json.hpp>

#include "platform/device/Config.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::fuzz::Quiet();
  bw::Config::Clear();
  const std::string text = bw::fuzz::Text(data, size);
  const bool loaded = bw::Config::LoadOverrides(bw::fuzz::Scratch::Write("settings.json", text));
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!loaded || !doc.is_object()) return 0;
  for (const auto& [key, value] : doc.items()) {
    if (!bw::Config::Has(key)) std::abort();  // an accepted file is applied whole
    (void)bw::Config::Get(key, "default");
    (void)bw::Config::GetInt(key, 7);
    (void)bw::Config::GetFloat(key, 7.f);
    (void)bw::Config::GetBool(key, true);
  }
  return 0;
}
