#pragma once
// Reading the data files the game is given (levels, templates, settings, the
// sound bank): only regular files are opened, and only up to a size limit, so
// a directory, a FIFO or a device in a file's place is refused at once
// instead of blocking or aborting the game.
//
// JSON text is parsed with the path of the value being read when it fails
// ("pieces[3].position[1]"), so a number beyond a double's range (1e400)
// is reported as a field like any other bad value.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace bw {

class DataFile {
 public:
  // Reads the whole file into `text`. False, with `problem` saying why (not
  // there, not a regular file, larger than `maxBytes`, a read error).
  static bool Read(const std::string& path, size_t maxBytes, std::string* text, std::string* problem);

  // Parses JSON text. False on a syntax error (`field` "(document)", `problem`
  // "not valid JSON at byte N") or a number beyond a double's range (`field`
  // the path of that value, `problem` saying so).
  static bool ParseJson(std::string_view text, nlohmann::json* out, std::string* field, std::string* problem);
};

}  // namespace bw
