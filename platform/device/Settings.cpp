/*
 * Collects setting declarations into one process-wide table, then answers from it: lookup by name,
 * a check of a JSON value, and a Markdown listing. Declare appends rows under the table's mutex
 * and stops the program on a repeated name. All copies the rows under the same mutex and sorts the
 * copy, which feeds both the listing and the search for a near name. Problem finds the row first
 * and judges the value by its kind, giving an empty string when it fits.
 */
#include "platform/device/Settings.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>

namespace bw {

namespace {

struct Table {
  std::mutex mutex;
  // Guarded by mutex. Growth may move the rows, so a pointer into them holds only while nothing
  // more is declared.
  std::vector<SettingDecl> rows;
};

// Built on the first call, so a declaration works whichever source file's statics are initialised
// first.
Table& Rows() {
  // Never destroyed: declarations run before main, reads may come at exit.
  static auto* t = new Table;
  return *t;
}

// The listing's order of tables: the platform's services, then the game's
// folders from the lowest layer up; a table not named here comes last.
int TableRank(const std::string& table) {
  static const char* const kOrder[] = {"platform/device", "platform/sdk", "progress", "ads",   "houseads",
                                       "services",        "frontend",     "game",     "scenes", "app"};
  for (size_t i = 0; i < std::size(kOrder); ++i)
    if (table == kOrder[i]) return static_cast<int>(i);
  return static_cast<int>(std::size(kOrder));
}

// The shortest digits that read back as the same double: 0.5 gives "0.5" and 1.0 gives "1".
std::string Number(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// A bound equal to the limit of the kind's type counts as no bound, so a row with neither gives
// "".
std::string Bounds(const SettingDecl& s) {
  const bool low = s.kind == SettingKind::Whole ? s.min > std::numeric_limits<int>::min()
                                                 : s.min > std::numeric_limits<float>::lowest();
  const bool high = s.kind == SettingKind::Whole ? s.max < std::numeric_limits<int>::max()
                                                  : s.max < std::numeric_limits<float>::max();
  if (low && high) return "from " + Number(s.min) + " to " + Number(s.max);
  if (low) return Number(s.min) + " or more";
  if (high) return Number(s.max) + " or less";
  return "";
}

// `last` goes before the final word only: a, b, c with " or " gives "a, b or c". One word stands
// alone, and no words give "".
std::string Words(const std::vector<std::string>& words, const char* last) {
  std::string out;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i) out += i + 1 == words.size() ? last : ", ";
    out += words[i];
  }
  return out;
}

// Edits (insert, delete, replace, letter case ignored) from one name to another.
size_t Distance(std::string_view a, std::string_view b) {
  // One row of the edit table is enough: before pass i, row[j] is the distance from the first i -
  // 1 letters of `a` to the first j of `b`.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, since the next column needs it as its diagonal.
      const size_t above = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The declared name a misspelling most likely meant, or "".
std::string Nearest(std::string_view name) {
  std::string best;
  // One more than the edits allowed, because the test below is strict: 2 edits for names under 15
  // letters, 4 for 20. On a tie the earlier row in listing order stays.
  size_t bestDistance = std::max<size_t>(2, name.size() / 5) + 1;
  for (const SettingDecl& s : Settings::All()) {
    const size_t d = Distance(name, s.name);
    if (d < bestDistance) best = s.name, bestDistance = d;
  }
  return best;
}

}  // namespace

namespace setting_detail {

void Declare(SettingDecl decl) {
  Table& t = Rows();
  std::lock_guard lock(t.mutex);
  for (const SettingDecl& s : t.rows) {
    if (s.name == decl.name) {
      // Two homes for one setting: a settings file could not say which it sets.
      std::fprintf(stderr, "setting \"%s\" is declared by %s and again by %s\n", decl.name.c_str(), s.table.c_str(),
                   decl.table.c_str());
      std::abort();
    }
  }
  // Counts across all tables, but All compares it only within one table.
  decl.order = static_cast<int>(t.rows.size());
  t.rows.push_back(std::move(decl));
}

std::string Show(const std::string& v) { return v; }
std::string Show(int v) { return std::to_string(v); }
// Formatted as a float, not widened first: 0.1f gives "0.1", where its double would give
// 0.10000000149011612.
std::string Show(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}
std::string Show(bool v) { return v ? "true" : "false"; }

}  // namespace setting_detail

std::vector<SettingDecl> Settings::All() {
  std::vector<SettingDecl> rows;
  {
    Table& t = Rows();
    std::lock_guard lock(t.mutex);
    rows = t.rows;
  }
  // Unlisted tables share the last rank, so comparing names keeps each one's rows together.
  std::stable_sort(rows.begin(), rows.end(), [](const SettingDecl& a, const SettingDecl& b) {
    const int ra = TableRank(a.table), rb = TableRank(b.table);
    if (ra != rb) return ra < rb;
    if (a.table != b.table) return a.table < b.table;
    return a.order < b.order;
  });
  return rows;
}

const SettingDecl* Settings::Find(std::string_view name) {
  Table& t = Rows();
  std::lock_guard lock(t.mutex);
  // Rows are only ever added, and all of them before main, so the pointer stays good.
  for (const SettingDecl& s : t.rows)
    if (s.name == name) return &s;
  return nullptr;
}

std::string Settings::Problem(std::string_view name, const nlohmann::json& v) {
  const SettingDecl* s = Find(name);
  if (!s) {
    // Nearest locks the table again through All, which works because Find has already released the
    // mutex.
    const std::string near = Nearest(name);
    return "is not a setting of this game" + (near.empty() ? std::string() : " (did you mean " + near + "?)");
  }
  switch (s->kind) {
    case SettingKind::Text:
      if (!v.is_string()) return "must be text (a JSON string)";
      // An empty word list allows any text; otherwise the match is exact, letter case included.
      if (!s->words.empty() && std::find(s->words.begin(), s->words.end(), v.get<std::string>()) == s->words.end())
        return "must be " + Words(s->words, " or ");
      return "";
    case SettingKind::Flag: return v.is_boolean() ? "" : "must be true or false";
    case SettingKind::Whole:
    case SettingKind::Number: {
      const bool whole = s->kind == SettingKind::Whole;
      const char* what = whole ? "must be a whole number" : "must be a number";
      if (!v.is_number()) return what;
      const double d = v.get<double>();
      // A whole value written as a fraction passes: 3.0 is accepted, 3.5 is not.
      if (whole && !(v.is_number_integer() || v.is_number_unsigned() || d == std::floor(d))) return what;
      // Integers past 2^53 lose digits as doubles, but every bound is far inside that.
      if (!(d >= s->min && d <= s->max)) {
        const std::string bounds = Bounds(*s);
        // No bounds to name means the type's own range was exceeded, as with 3000000000 for a
        // whole number.
        if (bounds.empty()) return whole ? "is beyond a 32-bit whole number" : "is beyond a float's range";
        return "must be " + bounds;
      }
      return "";
    }
  }
  return "";
}

std::string Settings::Listing() {
  std::string out =
      "| setting | in | kind | built-in value | may be | sets |\n"
      "|---|---|---|---|---|---|\n";
  for (const SettingDecl& s : All()) {
    std::string kind, may;
    switch (s.kind) {
      case SettingKind::Text:
        kind = "text";
        may = Words(s.words, ", ");
        break;
      case SettingKind::Flag:
        kind = "flag";
        may = "true, false";
        break;
      case SettingKind::Whole:
      case SettingKind::Number:
        kind = s.kind == SettingKind::Whole ? "whole number" : "number";
        if (!s.unit.empty()) kind += ", " + s.unit;
        may = Bounds(s);
        break;
    }
    // A derived value is printed bare, while others go in backticks, or as "(empty)" when there is
    // nothing to quote.
    out += "| `" + s.name + "` | " + s.table + " | " + kind + " | " + (s.derived ? s.value : s.value.empty() ? "(empty)" : "`" + s.value + "`") +
           " | " + may + " | " + s.about + " |\n";
  }
  return out;
}

}  // namespace bw
