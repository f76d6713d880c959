#pragma once
// The persistent key-value store of the process: int, float and string values,
// a default on every read. After Open() every read is served from memory and
// every write is committed to the file before the call returns, so a killed
// process loses no write that returned true. Without Open() the store lives in
// memory only (tests).
//
// A write that cannot reach the file (a full disk, a read-only file) keeps
// its value in memory, answers false, and is tried again with every later
// write and at Close(), so it lands once there is room. A store that cannot
// be opened for writing is still read, so stored progress shows.
//
// A player's action that writes several keys (coins and what they paid
// for) writes them inside one Batch: they reach the file in one transaction
// when the outermost batch ends, so a process killed at any moment leaves
// all of them or none. Reads inside a batch see its writes at once.
//
// One process per store: the file is held exclusively while open (the
// caller keeps other processes off its folder, see DataDirLock).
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
  // is created. False when the store could not be opened for writing; what
  // the file holds is then still read when it can be, writes answer false
  // until the file takes them, and the store keeps working in memory.
  static bool Open(const std::string& file);
  // Saves what is still unsaved if it can (one error line naming what could
  // not be), closes the file and forgets the values held in memory. False
  // when values that were meant for the file never reached it.
  static bool Close();
  // Open for writing.
  static bool IsOpen();
  // The store's path under `dataDir` if given, else under
  // $XDG_DATA_HOME/brindlewisp/, else ~/.local/share/brindlewisp/.
  static std::string DefaultPath(const std::string& dataDir = "");

  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0.f);
  static std::string GetString(const std::string& key, const std::string& def = "");

  // True when the write reached the file (or the store lives in memory
  // only because it was never opened). False: the value is in memory but not
  // stored yet; see LastError().
  static bool SetInt(const std::string& key, int value);
  static bool SetFloat(const std::string& key, float value);
  static bool SetString(const std::string& key, const std::string& value);

  static bool HasKey(const std::string& key);
  static bool DeleteKey(const std::string& key);
  static bool DeleteAll();

  // Every entry, sorted by key.
  static std::vector<PrefEntry> All();
  // Keys whose value in memory is not in the file yet, sorted ("*" first
  // when a DeleteAll is still owed).
  static std::vector<std::string> Unsaved();
  // Why the last write that failed did not reach the file.
  static std::string LastError();

  static const char* TypeName(PrefType type);  // "int", "float", "string"

  // Writes made while a batch is alive are held until the outermost batch
  // ends, then committed together (see above). Batches nest; the game uses
  // them from one thread.
  class Batch {
   public:
    Batch();
    ~Batch();  // ends the batch if End() was not called
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // True when every write of the batch reached the file (or the store
    // lives in memory only); false: they are kept in memory and tried again
    // with later writes, as a single write that fails is. An inner batch
    // answers true: its writes go with the outer one.
    bool End();

   private:
    bool ended_ = false;
  };
};

using PrefType = Prefs::PrefType;
using PrefEntry = Prefs::PrefEntry;

}  // namespace bw
