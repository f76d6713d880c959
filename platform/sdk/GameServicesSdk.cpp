/*
 * Keeps one player's sign-in flag, achievement progress and best scores in a single process-wide
 * state and writes the two maps to a JSON store after each accepted report. A report is judged and
 * stored inside the call, and only its completion is posted for later. Sign-in works the other way
 * round: the flag changes in the posted step, so a report made between Authenticate and that step
 * is refused. Load fills the maps from the store. The flag, the request count and the list of
 * reports last only as long as the process.
 */
#include "platform/sdk/GameServicesSdk.hpp"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/device/Log.hpp"
#include "platform/sdk/PlatformOverlay.hpp"
#include "platform/sdk/PlatformSdk.hpp"
#include "platform/sdk/SdkSettings.hpp"

namespace bw {

namespace {

using Json = nlohmann::json;

constexpr const char* kStoreFile = "game_services.json";

struct ServicesState {
  bool authenticated = false;
  int authRequests = 0;
  std::map<std::string, double> progress;  // achievement id -> percent
  std::map<std::string, int64_t> best;     // leaderboard id -> best score
  std::vector<GameServicesSdk::ScoreReport> reports;
};

// Allocated once and never freed, so the state stays usable while static objects are destroyed at
// exit.
ServicesState& State() {
  static auto* state = new ServicesState;
  return *state;
}

// Rewrites the whole store from the two maps. Starting from empty objects keeps both keys JSON
// objects when a map has no entries, which is the shape Load checks for.
void Save() {
  const ServicesState& s = State();
  Json doc = {{"achievements", Json::object()}, {"leaderboards", Json::object()}};
  for (auto& [id, p] : s.progress) doc["achievements"][id] = p;
  for (auto& [id, b] : s.best) doc["leaderboards"][id] = b;
  PlatformSdk::WriteFile(kStoreFile, doc.dump(2));
}

// Completions come on the main thread after the call returns, as the service's do.
template <class F>
void Later(F f) {
  PlatformSdk::Post(std::move(f));
  PlatformOverlay::Ensure();
}

// Without an overlay the message is dropped.
void Banner(const std::string& title, const std::string& text) {
  if (PlatformOverlay* o = PlatformOverlay::Ensure()) o->QueueBanner(title, text);
}

// Rounds to a whole number, so 33.3 becomes "33%".
std::string Percent(double p) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.0f%%", p);
  return buf;
}

}  // namespace

void GameServicesSdk::Authenticate(std::function<void(bool success)> done) {
  ++State().authRequests;
  Later([done = std::move(done)] {
    // The setting is read when the posted step runs, not when sign-in was asked for. Any value
    // other than "failure" signs the player in.
    const std::string outcome = SdkSettings::gameServicesSignIn.Get();
    const bool ok = outcome != "failure";
    // Set before `done` runs, so a callback can report progress or scores straight away and have
    // them accepted.
    State().authenticated = ok;
    if (ok) Banner("Game services", "Signed in as " + PlayerName());
    else Banner("Game services", "Sign-in failed");
    if (done) done(ok);
  });
}

bool GameServicesSdk::IsAuthenticated() { return State().authenticated; }

std::string GameServicesSdk::PlayerName() { return SdkSettings::gameServicesPlayerName.Get(); }

void GameServicesSdk::SignOut() { State().authenticated = false; }

void GameServicesSdk::ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) {
  ServicesState& s = State();
  const bool ok = s.authenticated && !achievementId.empty();
  if (ok) {
    // A first report creates the entry at 0, so even a report of 0 percent makes the achievement
    // appear in the lists.
    double& p = s.progress[achievementId];
    // Read before the update, so the banner shows only on the report that crosses 100. With 60
    // stored, a report of 40 leaves 60, and one of 150 stores 100 and unlocks.
    const bool wasDone = p >= 100;
    p = std::max(p, std::clamp(percent, 0.0, 100.0));
    Save();
    if (!wasDone && p >= 100) Banner("Achievement unlocked", achievementId);
  }
  Later([ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

void GameServicesSdk::ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) {
  ServicesState& s = State();
  const bool ok = s.authenticated && !leaderboardId.empty();
  if (ok) {
    s.reports.push_back({leaderboardId, score});
    auto it = s.best.find(leaderboardId);
    // The test for a missing entry lets a negative first score count: -5 is stored rather than
    // losing to an assumed 0.
    if (it == s.best.end() || score > it->second) s.best[leaderboardId] = score;
    Save();
  }
  Later([ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

void GameServicesSdk::LoadAchievements(std::function<void(std::vector<Achievement>)> done) {
  // The list is gathered when the posted step runs, so it includes progress reported since the
  // call. A signed-out player gets an empty list.
  Later([done = std::move(done)] {
    if (done) done(IsAuthenticated() ? Achievements() : std::vector<Achievement>{});
  });
}

void GameServicesSdk::ShowAchievementsUI() {
  PlatformOverlay* o = PlatformOverlay::Ensure();
  if (!o) return;
  std::string body;
  if (!IsAuthenticated()) body = "Sign in to see your achievements.";
  for (const Achievement& a : IsAuthenticated() ? Achievements() : std::vector<Achievement>{})
    body += a.id + "   " + (a.completed ? "unlocked" : Percent(a.percentCompleted)) + "\n";
  if (body.empty()) body = "No achievements yet.";
  o->ShowScreen("achievements", "Achievements", body, "Close");
}

void GameServicesSdk::ShowLeaderboardUI() {
  PlatformOverlay* o = PlatformOverlay::Ensure();
  if (!o) return;
  std::string body;
  if (!IsAuthenticated()) body = "Sign in to see the leaderboard.";
  else
    for (auto& [id, b] : State().best) body += id + "\n1. " + PlayerName() + "   " + std::to_string(b) + "\n";
  if (body.empty()) body = "No scores yet.";
  o->ShowScreen("leaderboard", "Leaderboard", body, "Close");
}

std::vector<GameServicesSdk::Achievement> GameServicesSdk::Achievements() {
  std::vector<Achievement> out;
  for (auto& [id, p] : State().progress) out.push_back({id, p, p >= 100});
  return out;
}

std::vector<GameServicesSdk::ScoreReport> GameServicesSdk::Reports() { return State().reports; }

// A result of 0 can also be a stored best of exactly 0.
int64_t GameServicesSdk::BestScore(const std::string& leaderboardId) {
  auto it = State().best.find(leaderboardId);
  return it == State().best.end() ? 0 : it->second;
}

int GameServicesSdk::AuthenticationRequests() { return State().authRequests; }

void GameServicesSdk::Load() {
  const char* const what = "is not a game-services store";
  Json doc;
  if (!PlatformSdk::ReadJson(kStoreFile, what, &doc)) return;
  auto bad = [&] { PlatformSdk::SetAside(kStoreFile, what); };
  if (!doc.is_object()) return bad();
  const Json achievements = doc.value("achievements", Json::object());
  const Json leaderboards = doc.value("leaderboards", Json::object());
  if (!achievements.is_object() || !leaderboards.is_object()) return bad();
  // Filled apart from the live state, so an invalid entry halfway through leaves what is in memory
  // unchanged.
  std::map<std::string, double> progress;
  std::map<std::string, int64_t> best;
  for (auto& [id, p] : achievements.items()) {
    if (!p.is_number()) return bad();
    progress[id] = std::clamp(p.get<double>(), 0.0, 100.0);
  }
  for (auto& [id, b] : leaderboards.items()) {
    // Scores must be whole numbers, so 12.5 rejects the store, while progress may be any number
    // and is clamped to 0 to 100.
    if (!b.is_number_integer()) return bad();
    best[id] = b.get<int64_t>();
  }
  State().progress = std::move(progress);
  State().best = std::move(best);
}

// Clears memory only; the store on disk stays and a later Load reads it again.
void GameServicesSdk::Reset() { State() = ServicesState{}; }

}  // namespace bw
