#pragma once
// Command-line flags of the brindlewisp executable.
#include <optional>
#include <string>

struct Options {
  bool drive = false;     // read driver commands on standard input
  bool window = true;     // a window unless --headless (or --drive without --window)
  std::string dataDir;    // where the preference store lives
  std::optional<unsigned long long> seed;
  std::string scene;      // start scene instead of the default one
  std::string settings;   // JSON file of deployment-setting overrides
  std::string screenshot; // write a PNG after `after` seconds and quit
  float after = 2.f;
  bool fullscreen = false;
  bool keepCompilerPages = false;  // leave the shader compiler's idle code resident
  bool listSettings = false;       // print every setting the game takes and quit
  std::string error;      // set when the flags make no sense

  static Options Parse(int argc, char** argv);
  static const char* Usage();
};
