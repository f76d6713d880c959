#pragma once
// The persistent key-value store of the process: int, float and string values,
// a default on every read. After Open() every read is served from memory and
// every write is committed to the file before the call returns, so a killed
// process loses no write that returned. Without Open() the store lives in
// memory only (tests).
//
// A key holds one type at a time: a Set of another type replaces the value,
// and reading a key as another type gives the default, as a phone's store does.
// Thread-safe, though the game only uses it from the main thread.
#include <string>
#include <vector>

namespace bw {

class Prefs {
 public:
  enum class PrefType { Int, Float, String };

  struct PrefEntry {
    std::string key;
    PrefType type = PrefType::Int;
    int i = 0;
    float f = 0;
    std::string s;
  };

  // Opens (creating folders and file as needed) and loads the whole store.
  // A file that is not a sound store is renamed aside to
  // `file + ".corrupt-" + UTC stamp` with one warning line, and a fresh store
  // is created. False only when no store could be opened at that path; the
  // store then keeps working in memory.
  static bool Open(const std::string& file);
  // Closes the file and forgets the values held in memory.
  static void Close();
  static bool IsOpen();
  // The store's path under `dataDir` if given, else under
  // $XDG_DATA_HOME/brindlewisp/, else ~/.local/share/brindlewisp/.
  static std::string DefaultPath(const std::string& dataDir = "");

  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0.f);
  static std::string GetString(const std::string& key, const std::string& def = "");

  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  // Every entry, sorted by key.
  static std::vector<PrefEntry> All();

  static const char* TypeName(PrefType type);  // "int", "float", "string"
};

using PrefType = Prefs::PrefType;
using PrefEntry = Prefs::PrefEntry;

}  // namespace bw
