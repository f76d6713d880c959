#pragma once
// Reading the data files the game is given (levels, templates, settings, the
// sound bank): only regular files are opened, and only up to a size limit, so
// a directory, a FIFO or a device in a file's place is refused at once
// instead of blocking or aborting the game.
//
// JSON text is parsed with the path of the value being read when it fails
// ("pieces[3].position[1]"), so a number beyond a double's range (1e400)
// is reported as a field like any other bad value. A document nested deeper
// than kMaxDepth is refused while it is read: the library's printing and
// copying recurse once per level, so a value nested 100,000 deep would
// overflow the stack wherever it went next.
//
// Error lines quote a bad value through Excerpt, never whole: a quoted value
// is at most a short prefix however large or deep the value is.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace bw {

class DataFile {
 public:
  // Levels of arrays and objects a data document may open.
  static constexpr size_t kMaxDepth = 64;
  // Characters of a bad value an error line quotes.
  static constexpr size_t kExcerptChars = 40;

  // Reads the whole file into `text`. False, with `problem` saying why (not
  // there, not a regular file, larger than `maxBytes`, a read error). Never
  // blocks: a FIFO or a device in the file's place is refused unread.
  static bool Read(const std::string& path, size_t maxBytes, std::string* text, std::string* problem);
  // Whether anything is at `path`, a dangling or looping symlink included (so
  // its reader can say what is wrong with it); never throws. A path the
  // system cannot look up (too long, through a symlink loop) has nothing.
  static bool Exists(const std::string& path);

  // Parses JSON text. False on a syntax error (`field` "(document)", `problem`
  // "not valid JSON at byte N"), nesting past kMaxDepth (the same, "nested
  // deeper than 64 levels at byte N") or a number beyond a double's range (`field`
  // the path of that value, `problem` saying so).
  static bool ParseJson(std::string_view text, nlohmann::json* out, std::string* field, std::string* problem);

  // The value as JSON text, at most `maxChars` characters ("..." ending a cut
  // one); the walk stops there, so its cost does not grow with the value.
  static std::string Excerpt(const nlohmann::json& value, size_t maxChars = kExcerptChars);
  // The first characters of a text, the same way.
  static std::string Excerpt(std::string_view text, size_t maxChars = kExcerptChars);
};

}  // namespace bw
