#include "platform/prefs/Prefs.hpp"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "platform/device/Log.hpp"

namespace bw {

namespace {

namespace fs = std::filesystem;

// One row per key. `value` has no declared type, so SQLite keeps each value
// in its own storage class (integer, real or text); `type` says which one the
// game wrote.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

enum class OpenResult { Ok, Corrupt, Failed };

using Values = std::map<std::string, Prefs::PrefEntry, std::less<>>;

struct Store {
  std::mutex mutex;
  std::string path;  // set by Open: the store is meant to be on disk
  sqlite3* db = nullptr;  // open for writing
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  Values values;
  // What memory holds that the file does not: keys to write (or delete, when
  // absent from `values`), and a DeleteAll not yet done.
  std::set<std::string, std::less<>> unsaved;
  bool clearOwed = false;
  std::string lastError;
  int batchDepth = 0;  // writes wait for the outermost batch to end
};

Store& TheStore() {
  // Never destroyed: a write from a static destructor at exit must not touch
  // a dead store. Every returned write is already committed, so nothing is owed at exit.
  static auto* store = new Store;
  return *store;
}

void CloseDb(Store& s) {
  sqlite3_finalize(s.upsert);
  sqlite3_finalize(s.remove);
  sqlite3_finalize(s.removeAll);
  s.upsert = s.remove = s.removeAll = nullptr;
  if (s.db) sqlite3_close_v2(s.db);
  s.db = nullptr;
}

// Damage to the file itself, as opposed to a locked, unreadable or full disk,
// which must leave the file alone.
bool IsCorruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

OpenResult Fail(Store& s, int rc, std::string& reason) {
  reason = s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc);
  CloseDb(s);
  return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed;
}

// Runs a statement that yields at most one text row; `out` gets that text.
int QueryText(sqlite3* db, const char* sql, std::string* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    if (out) {
      const auto* text = sqlite3_column_text(stmt, 0);
      *out = text ? reinterpret_cast<const char*>(text) : "";
    }
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

Prefs::PrefEntry ReadRow(sqlite3_stmt* stmt, bool& valid) {
  Prefs::PrefEntry e;
  const auto* key = sqlite3_column_text(stmt, 0);
  e.key.assign(key ? reinterpret_cast<const char*>(key) : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
  const int type = sqlite3_column_int(stmt, 1);
  valid = true;
  switch (type) {
    case 0: {
      e.type = Prefs::PrefType::Int;
      const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      e.i = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
      break;
    }
    case 1:
      e.type = Prefs::PrefType::Float;
      // SQLite stores NaN as NULL; read it back as NaN rather than as 0.
      e.f = sqlite3_column_type(stmt, 2) == SQLITE_NULL ? NAN : static_cast<float>(sqlite3_column_double(stmt, 2));
      break;
    case 2: {
      e.type = Prefs::PrefType::String;
      const auto* text = sqlite3_column_text(stmt, 2);
      e.s.assign(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
      break;
    }
    default:
      valid = false;
  }
  return e;
}

// Opens the file, checks it is a sound store, loads every value into `out`
// and prepares the write statements. Read-only, it only loads and closes.
// On failure the database is closed again.
// `immutable`: read the main file as it is, with no locks and no journal
// (for a read-only disk, where SQLite cannot make the WAL file it expects).
OpenResult OpenDb(Store& s, const std::string& path, std::string& reason, Values& out, bool readOnly = false,
                  bool immutable = false) {
  int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  std::string name = path;
  if (immutable) {
    flags |= SQLITE_OPEN_URI;
    name = "file:";
    for (const char c : path) {
      if (c == '%' || c == '?' || c == '#') {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
        name += hex;
      } else {
        name += c;
      }
    }
    name += "?immutable=1";
  }
  int rc = sqlite3_open_v2(name.c_str(), &s.db, flags, nullptr);
  if (rc != SQLITE_OK) return Fail(s, rc, reason);
  sqlite3_extended_result_codes(s.db, 1);
  sqlite3_busy_timeout(s.db, 2000);
  if (!readOnly && sqlite3_db_readonly(s.db, "main") == 1) {
    CloseDb(s);
    reason = "the file is read-only";
    return OpenResult::Failed;
  }
  // One process holds the store, so the WAL index can live in this
  // process's memory: no shared-memory file, which a full disk could not
  // take and without which stored values could not be read.
  if ((rc = QueryText(s.db, "PRAGMA locking_mode=EXCLUSIVE", nullptr)) != SQLITE_OK) return Fail(s, rc, reason);

  if (!readOnly) {
    std::string mode;
    if ((rc = QueryText(s.db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return Fail(s, rc, reason);
    // WAL with NORMAL sync survives a killed process; without WAL only FULL does.
    const char* sync = mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL";
    if ((rc = QueryText(s.db, sync, nullptr)) != SQLITE_OK) return Fail(s, rc, reason);
  }

  std::string check;
  if ((rc = QueryText(s.db, "PRAGMA quick_check", &check)) != SQLITE_OK) return Fail(s, rc, reason);
  if (check != "ok") {
    CloseDb(s);
    reason = "integrity check: " + check;
    return OpenResult::Corrupt;
  }
  if (!readOnly && (rc = QueryText(s.db, kSchema, nullptr)) != SQLITE_OK) return Fail(s, rc, reason);

  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
  if (rc != SQLITE_OK) {
    // A database of some other shape: not ours to write into.
    reason = std::string("unexpected layout: ") + sqlite3_errmsg(s.db);
    CloseDb(s);
    return OpenResult::Corrupt;
  }
  int skipped = 0;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    bool valid = false;
    Prefs::PrefEntry e = ReadRow(select, valid);
    if (valid) {
      std::string key = e.key;
      out[std::move(key)] = std::move(e);
    } else {
      ++skipped;
    }
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) {
    out.clear();
    return Fail(s, rc, reason);
  }
  if (skipped > 0) {
    Log::Warning("Prefs: ignored " + std::to_string(skipped) + " entries of unknown type in " + path);
  }

  if (readOnly) {
    CloseDb(s);
    return OpenResult::Ok;
  }

  const char* upsert =
      "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
  if ((rc = sqlite3_prepare_v2(s.db, upsert, -1, &s.upsert, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?1", -1, &s.remove, nullptr)) != SQLITE_OK ||
      (rc = sqlite3_prepare_v2(s.db, "DELETE FROM prefs", -1, &s.removeAll, nullptr)) != SQLITE_OK) {
    out.clear();
    return Fail(s, rc, reason);
  }
  return OpenResult::Ok;
}

std::string UtcStamp() {
  // The real time, not the device clock: tests set that one freely.
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&t, &utc);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
  return buf;
}

// Renames the store and its companion files aside; returns the new name of
// the store, or "" when it could not be moved.
std::string MoveAside(const std::string& path) {
  std::string aside = path + ".corrupt-" + UtcStamp();
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) return "";
  // The journal files travel with it, so the damaged store can still be examined as a whole.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::error_code ignored;
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
  }
  return aside;
}

// Commits one prepared write; false (with the reason kept and logged) when
// it did not reach the file.
bool Commit(Store& s, sqlite3_stmt* stmt, const std::string& key) {
  const int rc = sqlite3_step(stmt);
  const bool ok = rc == SQLITE_DONE;
  if (!ok) {
    s.lastError = sqlite3_errmsg(s.db);
    Log::Error("Prefs: could not save \"" + key + "\": " + s.lastError + "; kept in memory and tried again later");
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return ok;
}

// Writes what memory holds for `key` to the file: its value, or its absence.
bool Persist(Store& s, const std::string& key) {
  auto it = s.values.find(key);
  if (it == s.values.end()) {
    sqlite3_bind_text(s.remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return Commit(s, s.remove, key);
  }
  const Prefs::PrefEntry& e = it->second;
  sqlite3_bind_text(s.upsert, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(s.upsert, 2, static_cast<int>(e.type));
  switch (e.type) {
    case Prefs::PrefType::Int: sqlite3_bind_int(s.upsert, 3, e.i); break;
    case Prefs::PrefType::Float: sqlite3_bind_double(s.upsert, 3, e.f); break;
    case Prefs::PrefType::String:
      sqlite3_bind_text(s.upsert, 3, e.s.data(), static_cast<int>(e.s.size()), SQLITE_TRANSIENT);
      break;
  }
  return Commit(s, s.upsert, key);
}

// Writes everything still owed; stops at the first write the file refuses.
bool Flush(Store& s) {
  if (s.clearOwed) {
    if (!Commit(s, s.removeAll, "*")) return false;
    s.clearOwed = false;
    for (const auto& [key, entry] : s.values) s.unsaved.insert(key);
  }
  while (!s.unsaved.empty()) {
    if (!Persist(s, *s.unsaved.begin())) return false;
    s.unsaved.erase(s.unsaved.begin());
  }
  return true;
}

// A store that could not be opened for writing tries again with each write
// (the game writes on events, not every frame). The file is only ever
// changed by this process, so it holds what memory held when it was read,
// except what is owed.
bool Reopen(Store& s) {
  Values stored;
  std::string reason;
  if (OpenDb(s, s.path, reason, stored) != OpenResult::Ok) {
    s.lastError = reason;
    return false;
  }
  if (!s.clearOwed) {
    // Memory wins for what is owed; the file for everything else, in case it could not be read at Open.
    for (const std::string& key : s.unsaved) {
      auto mine = s.values.find(key);
      if (mine == s.values.end()) stored.erase(key);
      else stored[key] = mine->second;
    }
    s.values = std::move(stored);
  }
  Log::Info("Prefs: " + s.path + " takes writes again");
  return true;
}

// Everything owed, in one transaction: all of it reaches the file or none.
bool FlushAtomically(Store& s) {
  if (!s.clearOwed && s.unsaved.empty()) return true;
  std::string keys = s.clearOwed ? "*" : "";
  for (const std::string& k : s.unsaved) keys += (keys.empty() ? "" : ", ") + k;
  if (!s.db && !Reopen(s)) {
    Log::Error("Prefs: could not save " + keys + ": " + s.lastError + "; kept in memory and tried again later");
    return false;
  }
  char* error = nullptr;
  if (sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, &error) != SQLITE_OK) {
    s.lastError = error ? error : sqlite3_errmsg(s.db);
    sqlite3_free(error);
    Log::Error("Prefs: could not save " + keys + ": " + s.lastError + "; kept in memory and tried again later");
    return false;
  }
  bool ok = true;
  if (s.clearOwed) {
    ok = Commit(s, s.removeAll, "*");
    for (auto it = s.values.begin(); ok && it != s.values.end(); ++it) ok = Persist(s, it->first);
  }
  for (auto it = s.unsaved.begin(); ok && it != s.unsaved.end(); ++it) ok = Persist(s, *it);
  if (ok && sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, &error) != SQLITE_OK) {
    ok = false;
    s.lastError = error ? error : sqlite3_errmsg(s.db);
    sqlite3_free(error);
  }
  if (!ok) {
    // SQLite may have rolled back already (a full disk does that).
    if (!sqlite3_get_autocommit(s.db)) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
    Log::Error("Prefs: could not save " + keys + " together: " + s.lastError +
               "; kept in memory and tried again later");
    return false;
  }
  s.clearOwed = false;
  s.unsaved.clear();
  return true;
}

// Saves `key` as memory now holds it, and whatever is still owed.
bool Save(Store& s, const std::string& key) {
  if (s.path.empty()) return true;  // a store in memory by design
  s.unsaved.insert(key);
  if (s.batchDepth > 0) return true;  // the batch's end saves it
  if (!s.db && !Reopen(s)) {
    Log::Error("Prefs: could not save \"" + key + "\": " + s.lastError + "; kept in memory and tried again later");
    return false;
  }
  if (s.clearOwed) return Flush(s);
  if (!Persist(s, key)) return false;
  s.unsaved.erase(key);
  Flush(s);
  return true;
}

bool Put(Prefs::PrefEntry entry) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  std::string key = entry.key;
  s.values[key] = std::move(entry);
  return Save(s, key);
}

const Prefs::PrefEntry* Find(Store& s, const std::string& key, Prefs::PrefType type) {
  auto it = s.values.find(key);
  if (it == s.values.end() || it->second.type != type) return nullptr;
  return &it->second;
}

}  // namespace

bool Prefs::Open(const std::string& file) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  CloseDb(s);
  s.values.clear();
  s.unsaved.clear();
  s.clearOwed = false;
  s.lastError.clear();
  // From here on the store is meant to be on disk: a write that misses it says so.
  s.path = file;

  std::error_code ec;
  const fs::path path(file);
  if (path.has_parent_path()) {
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
      s.lastError = "cannot create folder " + path.parent_path().string() + ": " + ec.message();
      Log::Error("Prefs: " + s.lastError + "; progress is kept in memory only");
      return false;
    }
  }
  // A path that cannot even be looked at (a symlink loop, a name too long,
  // a folder that may not be searched) is neither read nor written.
  const fs::file_status status = fs::status(path, ec);
  if (ec && status.type() != fs::file_type::not_found) {
    s.lastError = "cannot look at " + file + ": " + ec.message();
    Log::Error("Prefs: " + s.lastError + "; progress is kept in memory only");
    return false;
  }
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    s.lastError = file + " is not a regular file";
    Log::Error("Prefs: " + s.lastError + "; progress is kept in memory only");
    return false;
  }

  std::string reason;
  OpenResult result;
  // SQLite takes an empty file for a new store and would drop a journal next
  // to it; an empty store file only comes from damage, so it goes aside whole.
  if (fs::exists(path, ec) && fs::file_size(path, ec) == 0 && !ec) {
    result = OpenResult::Corrupt;
    reason = "the file is empty";
  } else {
    result = OpenDb(s, file, reason, s.values);
  }

  if (result == OpenResult::Corrupt) {
    const std::string aside = MoveAside(file);
    if (aside.empty()) {
      s.lastError = "the file is damaged and cannot be moved aside";
      Log::Error("Prefs: " + file + " is not a valid preference store (" + reason +
                 ") and cannot be moved aside; progress is kept in memory only");
      return false;
    }
    Log::Warning("Prefs: " + file + " is not a valid preference store (" + reason + "); moved it to " + aside +
                 " and started a fresh store");
    result = OpenDb(s, file, reason, s.values);
  }
  if (result == OpenResult::Ok) return true;
  // A full disk or a read-only file: what is stored still shows, and
  // writes are tried again until the file takes them.
  s.values.clear();
  s.lastError = reason;
  std::string readReason = "there is no file yet";
  bool read = fs::exists(path, ec) && OpenDb(s, file, readReason, s.values, true) == OpenResult::Ok;
  if (ec) readReason = ec.message();
  // Without a WAL file the main file holds everything committed, so reading it as it is loses nothing.
  if (!read && fs::exists(path, ec) && !fs::exists(file + "-wal", ec))
    read = OpenDb(s, file, readReason, s.values, true, true) == OpenResult::Ok;
  Log::Error("Prefs: cannot open " + file + " for writing (" + reason + "); " +
             (read ? "its " + std::to_string(s.values.size()) + " values are read, " : "not read either (" + readReason + "), ") +
             "new progress is kept in memory and saved once the file takes writes");
  return false;
}

bool Prefs::Close() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  bool saved = true;
  s.batchDepth = 0;  // a batch still open at the end is saved with the rest
  if (!s.path.empty() && (s.clearOwed || !s.unsaved.empty())) {
    if ((s.db || Reopen(s)) && Flush(s)) {
      Log::Info("Prefs: saved what was owed before closing");
    } else {
      saved = false;
      std::string keys = s.clearOwed ? "*" : "";
      for (const std::string& k : s.unsaved) keys += (keys.empty() ? "" : ", ") + k;
      Log::Error("Prefs: closing " + s.path + " with values that never reached it (" + s.lastError + "): " + keys);
    }
  }
  CloseDb(s);
  s.values.clear();
  s.unsaved.clear();
  s.clearOwed = false;
  s.path.clear();
  return saved;
}

bool Prefs::IsOpen() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  return s.db != nullptr;
}

std::string Prefs::DefaultPath(const std::string& dataDir) {
  fs::path dir;
  if (!dataDir.empty()) {
    dir = dataDir;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    // Relative values are invalid by the XDG rules and are ignored.
    dir = fs::path(xdg) / "brindlewisp";
  } else if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
    dir = fs::path(home) / ".local" / "share" / "brindlewisp";
  } else {
    dir = fs::path(".local") / "share" / "brindlewisp";
  }
  return (dir / "prefs.db").string();
}

int Prefs::GetInt(const std::string& key, int def) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  const PrefEntry* e = Find(s, key, PrefType::Int);
  return e ? e->i : def;
}

float Prefs::GetFloat(const std::string& key, float def) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  const PrefEntry* e = Find(s, key, PrefType::Float);
  return e ? e->f : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  const PrefEntry* e = Find(s, key, PrefType::String);
  return e ? e->s : def;
}

bool Prefs::SetInt(const std::string& key, int value) {
  PrefEntry e;
  e.key = key;
  e.type = PrefType::Int;
  e.i = value;
  return Put(std::move(e));
}

bool Prefs::SetFloat(const std::string& key, float value) {
  PrefEntry e;
  e.key = key;
  e.type = PrefType::Float;
  e.f = value;
  return Put(std::move(e));
}

bool Prefs::SetString(const std::string& key, const std::string& value) {
  PrefEntry e;
  e.key = key;
  e.type = PrefType::String;
  e.s = value;
  return Put(std::move(e));
}

bool Prefs::HasKey(const std::string& key) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  return s.values.find(key) != s.values.end();
}

bool Prefs::DeleteKey(const std::string& key) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.values.erase(key);
  return Save(s, key);
}

bool Prefs::DeleteAll() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.values.clear();
  if (s.path.empty()) return true;
  s.unsaved.clear();
  s.clearOwed = true;
  if (s.batchDepth > 0) return true;
  if (!s.db && !Reopen(s)) return false;
  return Flush(s);
}

std::vector<Prefs::PrefEntry> Prefs::All() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  std::vector<PrefEntry> out;
  out.reserve(s.values.size());
  for (const auto& [key, entry] : s.values) out.push_back(entry);
  return out;
}

std::vector<std::string> Prefs::Unsaved() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> out;
  if (s.clearOwed) out.push_back("*");
  out.insert(out.end(), s.unsaved.begin(), s.unsaved.end());
  return out;
}

std::string Prefs::LastError() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  return s.lastError;
}

Prefs::Batch::Batch() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  ++s.batchDepth;
}

Prefs::Batch::~Batch() {
  if (!ended_) End();
}

bool Prefs::Batch::End() {
  if (ended_) return true;
  ended_ = true;
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  if (s.batchDepth == 0 || --s.batchDepth > 0) return true;
  if (s.path.empty()) return true;
  return FlushAtomically(s);
}

const char* Prefs::TypeName(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "int";
}

}  // namespace bw
