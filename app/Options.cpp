/*
 * Turns the argument list into an `Options` value in one left-to-right pass, then settles window
 * or headless once every flag has been seen. Nothing is printed and the process is not ended here:
 * a problem, or a request for help, comes back as text in `error`, which the caller must check
 * before using the other fields.
 */
#include "app/Options.hpp"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The longest wait before a screenshot: a day (seconds). Not-a-number,
// infinity and 1e40 are refused, so a screenshot run always ends.
constexpr double kMaxAfterSeconds = 86400;

}  // namespace

Options Options::Parse(int argc, char** argv) {
  Options o;
  // Kept apart from `o.window` until the loop ends, so the order of the flags does not matter.
  bool windowAsked = false, headlessAsked = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        o.error = std::string(a) + " needs a value";
        return false;
      }
      // Moves `i` past the value, so the loop does not read it as a flag; even one starting with
      // "--" is taken as is.
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--drive") o.drive = true;
    else if (a == "--window") windowAsked = true;
    else if (a == "--headless") headlessAsked = true;
    else if (a == "--fullscreen") o.fullscreen = true;
    else if (a == "--keep-compiler-pages") o.keepCompilerPages = true;
    else if (a == "--list-settings") o.listSettings = true;
    else if (a == "--data-dir") value(o.dataDir);
    else if (a == "--scene") value(o.scene);
    else if (a == "--settings") value(o.settings);
    else if (a == "--screenshot") value(o.screenshot);
    else if (a == "--seed" || a == "--after") {
      // Leaves before the parsing below, which would replace "needs a value" with its own error
      // for the empty `v`.
      if (!value(v)) break;
      char* end = nullptr;
      if (a == "--seed") {
        unsigned long long s = std::strtoull(v.c_str(), &end, 10);
        // The first test catches text without a number, the second a leftover tail: "12x" stops at
        // "x".
        if (end == v.c_str() || *end) o.error = "--seed takes a whole number";
        else o.seed = s;
      } else {
        const double s = std::strtod(v.c_str(), &end);
        if (end == v.c_str() || *end || !std::isfinite(s) || s < 0 || s > kMaxAfterSeconds)
          o.error = "--after takes a number of seconds from 0 to " + std::to_string(static_cast<int>(kMaxAfterSeconds));
        else o.after = static_cast<float>(s);
      }
    } else if (a == "--help" || a == "-h") {
      o.error = "help";
    } else {
      o.error = "unknown flag " + std::string(a);
    }
    // The first error ends the pass; fields set before it keep their values.
    if (!o.error.empty()) break;
  }
  // `--drive` alone gives no window, `--drive --window` does, and so does no flag at all.
  o.window = windowAsked || (!headlessAsked && !o.drive);
  if (headlessAsked && windowAsked) o.error = "--headless and --window exclude each other";
  return o;
}

// A string literal, so the caller must not free it.
const char* Options::Usage() {
  return "usage: brindlewisp [--headless | --window] [--drive] [--data-dir DIR] [--seed N]\n"
         "                   [--scene NAME] [--settings FILE] [--fullscreen] [--keep-compiler-pages]\n"
         "                   [--screenshot FILE --after SECONDS] [--list-settings]\n"
         "  --drive     read one JSON command per line on standard input, answer one line each\n"
         "              (headless unless --window is given)\n"
         "  --data-dir  where progress is kept; one game per folder (a second one exits with 3)\n"
         "  --settings  a JSON object of settings by name; a name the game does not know, or a\n"
         "              value of the wrong kind or out of range, stops it with exit code 2\n"
         "  --list-settings  print every setting with its kind, built-in value and range\n"
         "  --keep-compiler-pages  keep the shader compiler's code resident between compiles\n"
         "              (by default it goes back to the page cache once compiling settles)\n";
}
