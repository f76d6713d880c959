/*
 * Turns a bank's JSON text into playable rows in stages: the text becomes pending rows, each
 * holding a recipe and the names it serves, a clip is attached to each recipe, and the rows are
 * flattened into one list. Parse renders the clips before it returns; ParseDeferred attaches clips
 * that carry a render function and hands them to detached threads. Load adds a cache keyed by
 * path. Faults in a row or instrument travel as RecipeError up to ParseRows, which logs them and
 * goes on with the next.
 */
#include "platform/audio/SoundBank.hpp"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/audio/SoundRecipe.hpp"
#include "platform/audio/SoundSynth.hpp"
#include "platform/device/DataFile.hpp"
#include "platform/device/Log.hpp"

namespace bw {

namespace {

using json = nlohmann::json;


// Nothing locks this map, so Load and ClearCache must not run at the same time on two threads; the
// render threads touch only clips.
std::map<std::string, std::vector<SoundBankRow>>& Cache() {
  static std::map<std::string, std::vector<SoundBankRow>> cache;
  return cache;
}

// One row before rendering: its recipe plus the names it stands for.
struct PendingRow {
  // Never empty once ParseRow returns; the calls to rows.front() for the clip's name rely on it.
  std::vector<SoundBankRow> rows;
  SoundRecipe recipe;
};

// The shipped bank is some 40 kB of recipes.
constexpr size_t kMaxBankBytes = 4 << 20;

// Render threads at most; the bank has only a handful of long rows.
constexpr unsigned kMaxWorkers = 8;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

float RowNumber(const json& row, const char* key, float def, float lo, float hi) {
  auto it = row.find(key);
  if (it == row.end()) return def;
  if (!it->is_number()) throw RecipeError(key, "must be a number");
  double v = it->get<double>();
  if (!(v >= lo && v <= hi)) throw RecipeError(key, "must be between " + RecipeNumber(lo) + " and " + RecipeNumber(hi));
  return static_cast<float>(v);
}

// Throws RecipeError at the first fault and the caller drops the whole row, so a row with numbers
// yields all its names or none.
PendingRow ParseRow(const json& row, const SoundRecipe::Instruments& instruments) {
  if (!row.is_object()) throw RecipeError("", "must be an object");
  // Unknown keys are refused, so a misspelt optional field is reported instead of quietly taking
  // its default. "comment" is accepted but never read.
  for (auto it = row.begin(); it != row.end(); ++it) {
    static const char* kAllowed[] = {"name", "recipe", "volume", "pitch", "loop", "numbers", "pitches", "comment"};
    if (std::find(std::begin(kAllowed), std::end(kAllowed), it.key()) == std::end(kAllowed))
      throw RecipeError(it.key(), "unknown field");
  }
  auto name = row.find("name");
  if (name == row.end()) throw RecipeError("name", "is missing");
  if (!name->is_string() || name->get_ref<const std::string&>().empty())
    throw RecipeError("name", "must be a non-empty string");
  SoundBankRow base;
  base.name = name->get<std::string>();
  base.volume = RowNumber(row, "volume", 1.f, 0.f, 1.f);
  base.pitch = RowNumber(row, "pitch", 1.f, 0.01f, 8.f);
  // Read before the recipe, because SoundRecipe::Parse needs the flag: a looping recipe must state
  // its length.
  if (auto loop = row.find("loop"); loop != row.end()) {
    if (!loop->is_boolean()) throw RecipeError("loop", "must be true or false");
    base.loop = loop->get<bool>();
  }
  auto recipe = row.find("recipe");
  if (recipe == row.end()) throw RecipeError("recipe", "is missing");

  PendingRow pending;
  pending.recipe = SoundRecipe::Parse(*recipe, instruments, base.loop, "recipe");

  auto numbers = row.find("numbers");
  auto pitches = row.find("pitches");
  if (numbers == row.end()) {
    if (pitches != row.end()) throw RecipeError("pitches", "needs \"numbers\"");
    pending.rows.push_back(base);
    return pending;
  }
  if (!numbers->is_array() || numbers->empty()) throw RecipeError("numbers", "must be a non-empty list");
  if (pitches != row.end() && (!pitches->is_array() || pitches->size() != numbers->size()))
    throw RecipeError("pitches", "must be a list as long as \"numbers\"");
  for (size_t i = 0; i < numbers->size(); ++i) {
    const json& n = (*numbers)[i];
    std::string at = "[" + std::to_string(i) + "]";
    if (!n.is_number_integer()) throw RecipeError("numbers" + at, "must be a whole number");
    // Each copy keeps the base volume and loop flag. Name "Bike" with numbers [1, 2] and pitches
    // [0.9, 1.1] gives Bike1 at 0.9 and Bike2 at 1.1; a listed pitch replaces the row's own and is
    // not multiplied with it.
    SoundBankRow r = base;
    r.name += std::to_string(n.get<long long>());
    if (pitches != row.end()) {
      const json& p = (*pitches)[i];
      if (!p.is_number() || !(p.get<double>() >= 0.01 && p.get<double>() <= 8.0))
        throw RecipeError("pitches" + at, "must be a number between 0.01 and 8");
      r.pitch = p.get<float>();
    }
    pending.rows.push_back(std::move(r));
  }
  return pending;
}

// Rows are independent, so they render side by side; the longest go first
// so no worker is left with a long loop at the end.
void RenderAll(std::vector<PendingRow>& pending, int sampleRate) {
  // Sorts indices and not the rows themselves, so the rows keep the bank's order for Flatten.
  std::vector<size_t> order(pending.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return pending[a].recipe.length > pending[b].recipe.length; });
  // Each increment hands out an index once, so no two workers touch the same pending row and the
  // writes to its rows need no lock.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k = next++; k < order.size(); k = next++) {
      PendingRow& p = pending[order[k]];
      ClipPtr clip = SoundSynth::RenderClip(p.rows.front().name, p.recipe, sampleRate);
      for (SoundBankRow& r : p.rows) r.clip = clip;
    }
  };
  // hardware_concurrency may return 0 when unknown, hence the floor of 1. Four cores give 4
  // workers for ten rows and 2 for two rows.
  unsigned workers = std::min<unsigned>(
      {std::max(1u, std::thread::hardware_concurrency()), kMaxWorkers, static_cast<unsigned>(pending.size())});
  std::vector<std::thread> threads;
  // Counts from 1 because the calling thread is a worker too.
  for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
  work();
  // The workers use references to locals of this function, so they must end before it returns.
  for (std::thread& t : threads) t.join();
}

// Rendering a clip in the background: the longest first, so no worker is
// left with a long loop at the end. The queue keeps the clips alive until
// rendered; a clip wanted before its turn renders on the thread that wants it.
void RenderInBackground(std::vector<std::shared_ptr<const AudioClip>> clips) {
  std::sort(clips.begin(), clips.end(),
            [](const auto& a, const auto& b) { return a->GetSampleCount() > b->GetSampleCount(); });
  // Each thread holds a shared_ptr to it, so it outlives this function and goes away with its last
  // user.
  struct Queue {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    std::atomic<size_t> next{0};
  };
  auto queue = std::make_shared<Queue>();
  queue->clips = std::move(clips);
  unsigned workers = std::min<unsigned>({std::max(1u, std::thread::hardware_concurrency()), kMaxWorkers,
                                         static_cast<unsigned>(queue->clips.size())});
  for (unsigned i = 0; i < workers; ++i) {
    try {
      // Detached: exiting mid-way must not wait for sounds nobody will hear.
      std::thread([queue] {
        for (size_t k = queue->next++; k < queue->clips.size(); k = queue->next++) queue->clips[k]->Prepare();
      }).detach();
    } catch (const std::system_error&) {
      break;  // no thread to spare: the clips render when first used
    }
  }
}

// The rows of a bank text before rendering; `sampleRate` gets the bank's.
std::vector<PendingRow> ParseRows(std::string_view text, const std::string& source, int& sampleRate) {
  std::string where = "Sound bank " + Quoted(source) + ": ";
  json bank;
  std::string field, problem;
  if (!DataFile::ParseJson(text, &bank, &field, &problem)) {
    Log::Error(where + "field " + Quoted(field) + ": " + problem + "; no sounds loaded");
    return {};
  }
  if (!bank.is_object() || !bank.contains("sounds") || !bank["sounds"].is_array()) {
    Log::Error(where + "field \"sounds\" must be a list; no sounds loaded");
    return {};
  }
  sampleRate = SoundSynth::kDefaultSampleRate;
  if (auto sr = bank.find("sampleRate"); sr != bank.end()) {
    if (sr->is_number_integer() && sr->get<long long>() >= 8000 && sr->get<long long>() <= 96000)
      sampleRate = sr->get<int>();
    else
      Log::Warning(where + "field \"sampleRate\" must be a whole number from 8000 to 96000; using " +
                   std::to_string(sampleRate));
  }

  SoundRecipe::Instruments instruments;
  if (auto ins = bank.find("instruments"); ins != bank.end()) {
    if (!ins->is_object()) {
      Log::Error(where + "field \"instruments\" must be an object; no instruments");
    } else {
      for (auto it = ins->begin(); it != ins->end(); ++it) {
        try {
          // The right side is evaluated before the map entry is made, so an instrument that throws
          // leaves no empty entry; a row that names it then fails as an unknown instrument.
          instruments[it.key()] = SoundRecipe::ParseInstrument(*it, "instruments." + it.key());
        } catch (const RecipeError& e) {
          Log::Error(where + "instrument " + Quoted(DataFile::Excerpt(std::string_view(it.key()))) + ": field " + Quoted(e.field) + ": " + e.what() +
                     "; instrument skipped");
        }
      }
    }
  }

  std::vector<PendingRow> pending;
  const json& sounds = bank["sounds"];
  size_t samples = 0;  // of the clips kept so far
  for (size_t i = 0; i < sounds.size(); ++i) {
    const json& row = sounds[i];
    std::string label = "row " + std::to_string(i);
    if (row.is_object() && row.contains("name") && row["name"].is_string())
      label += " " + Quoted(DataFile::Excerpt(std::string_view(row["name"].get_ref<const std::string&>())));
    try {
      PendingRow p = ParseRow(row, instruments);
      // A few kilobytes of recipe can stand for gigabytes of samples.
      samples += SoundSynth::SampleCount(p.recipe, sampleRate);
      // A row with numbers counts its samples once, since its names share one clip. The cap is 16
      // << 20 = 16,777,216 samples, about 761 seconds at 22050 Hz.
      if (samples > SoundBank::kMaxSamples) {
        Log::Error(where + label + ": the bank's sounds pass " + std::to_string(SoundBank::kMaxSamples) +
                   " samples in all; this row and the " + std::to_string(sounds.size() - i - 1) +
                   " after it skipped");
        // Ends the loop instead of passing over one row, so a shorter row further on is not loaded
        // either; the rows kept so far stay.
        break;
      }
      pending.push_back(std::move(p));
    } catch (const RecipeError& e) {
      std::string field = e.field.empty() ? "" : "field " + Quoted(e.field) + ": ";
      Log::Error(where + label + ": " + field + e.what() + "; row skipped");
    }
  }

  return pending;
}

// Moves the rows out, so pending is spent afterwards. The order is the bank's, with numbered rows
// in the order of their list.
std::vector<SoundBankRow> Flatten(std::vector<PendingRow>& pending) {
  std::vector<SoundBankRow> rows;
  for (PendingRow& p : pending)
    for (SoundBankRow& r : p.rows) rows.push_back(std::move(r));
  return rows;
}

}  // namespace

std::vector<SoundBankRow> SoundBank::Parse(std::string_view text, const std::string& source) {
  int sampleRate = 0;
  std::vector<PendingRow> pending = ParseRows(text, source, sampleRate);
  // After a failed parse sampleRate may still be 0, but then there are no rows and nothing renders
  // at that rate.
  RenderAll(pending, sampleRate);
  return Flatten(pending);
}

std::vector<SoundBankRow> SoundBank::ParseDeferred(std::string_view text, const std::string& source) {
  int sampleRate = 0;
  std::vector<PendingRow> pending = ParseRows(text, source, sampleRate);
  std::vector<std::shared_ptr<const AudioClip>> clips;
  for (PendingRow& p : pending) {
    // The render function outlives pending, so it shares ownership of the recipe; p.recipe is
    // moved from here and must not be read after.
    auto recipe = std::make_shared<const SoundRecipe>(std::move(p.recipe));
    auto render = [recipe, sampleRate] { return SoundSynth::Render(*recipe, sampleRate); };
    // The sample count is given before rendering, which lets RenderInBackground sort by it. The
    // clip carries the name of the first row it serves.
    ClipPtr clip = std::make_shared<AudioClip>(p.rows.front().name, sampleRate,
                                               SoundSynth::SampleCount(*recipe, sampleRate), std::move(render));
    for (SoundBankRow& r : p.rows) r.clip = clip;
    clips.push_back(std::move(clip));
  }
  RenderInBackground(std::move(clips));
  return Flatten(pending);
}

const std::vector<SoundBankRow>& SoundBank::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::string text, problem;
  if (!DataFile::Read(path, kMaxBankBytes, &text, &problem)) {
    Log::Error("Sound bank " + Quoted(path) + ": " + problem + "; no sounds loaded");
    // The empty list is cached, so an unreadable file is tried and logged once per path until
    // ClearCache.
    return cache[path];
  }
  // References into a std::map survive later inserts, so callers may keep this one while other
  // banks load; ClearCache ends its life.
  return cache[path] = ParseDeferred(text, path);
}

std::string SoundBank::DefaultPath(const std::string& assetDir) { return assetDir + "/sounds/bank.json"; }

void SoundBank::ClearCache() { Cache().clear(); }

}  // namespace bw
