/*
 * Defines the services' settings, each with its table, name, built-in value and description.
 */
#include "services/ServicesSettings.hpp"

namespace {
constexpr const char* kTable = "services";
}  // namespace

// The built-in value stops right after "?id=", so it is not a complete address by itself.
const bw::Setting<std::string> ServicesSettings::storeListingWebUrl(
    kTable, {.name = "storeListingWebUrl",
             .value = "https://brindlewisp.example/store/android/details?id=",
             .about = "the store address shares carry, up to its \"?id=\""});
// The three literals join into one string; the space that ends the first and second keeps
// neighbouring addresses apart.
const bw::Setting<std::string> ServicesSettings::youTubeVideoUrl(
    kTable, {.name = "youTubeVideoUrl",
             .value = "https://brindlewisp.example/videos/ride-1 https://brindlewisp.example/videos/ride-2 "
                      "https://brindlewisp.example/videos/ride-3 https://brindlewisp.example/videos/ride-4 "
                      "https://brindlewisp.example/videos/ride-5 https://brindlewisp.example/videos/ride-6",
             .about = "the videos the video credit opens, separated by spaces"});
