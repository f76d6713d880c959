// bikecheck: how each bike template rides, in simulated time (the figures
// do not depend on the machine or its load).
//
//   bikecheck           print the figures of every bike
//   bikecheck --check   also fail unless the bikes differ as designed, a
//                       dearer bike (prices.json, when present) is no slower,
//                       and every bike coasts, brakes, wheelies and stops its turn
// Exit status: 0 when the figures (and with --check, the rules) are met.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BikeFigures.hpp"
#include "game/BikeFactory.hpp"
#include "platform/device/Log.hpp"

namespace {

// The rules the templates are tuned to.
constexpr float kSpread = 1.2f;          // quickest over slowest, in top speed and in acceleration
constexpr float kFlipSpread = 1.25f;     // lightest over heaviest, in turn rate
constexpr float kMinCoast = 0.5f;        // m/s^2 of slowing without input
constexpr float kMaxBrakeStop = 5.f;     // metres from 8 m/s
constexpr float kMaxWheelieTime = 0.8f;  // seconds of BACK until the front wheel is up
constexpr float kMaxGasPitch = 20.f;     // degrees of nose-up under throttle alone
constexpr float kMaxCounterStop = 60.f;  // degrees turned on after leaning against a full spin

int failures = 0;

void Expect(bool ok, const std::string& what) {
  if (ok) return;
  std::printf("FAIL: %s\n", what.c_str());
  ++failures;
}

std::string Fmt(const char* f, double a, double b = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, f, a, b);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  bw::Log::SetEcho(false);
  const bool check = argc > 1 && std::string(argv[1]) == "--check";
  const int n = BikeFactory::BikeCount();
  std::vector<BikeFigures> bikes;
  std::printf("%-4s %-11s %6s %7s %7s %6s %7s %7s %9s %8s %6s %8s %7s %7s %7s\n", "bike", "name", "kg", "top m/s", "acc m/s2",
              "0-10 s", "coast", "brake m", "wheelie s", "w+gas s", "gas d", "flip d/s", "360 s", "drift d", "stop d");
  for (int i = 1; i <= n; ++i) {
    BikeFigures f = BikeFigures::Measure(i);
    std::printf("%-4d %-11s %6.1f %7.2f %8.2f %6.2f %7.2f %7.2f%s %9.2f %8.2f %6.0f %8.0f %7.2f %7.0f %7.0f%s\n", f.bike,
                f.name.c_str(), f.mass, f.topSpeed, f.accel, f.to10, f.coastDecel, f.brakeStop,
                f.brakeReverses ? "r" : " ", f.wheelieTime, f.wheelieGasTime, f.gasPitch, f.flipRate, f.flipTime, f.airStop, f.counterStop,
                f.crashes.empty() ? "" : ("  crashed:" + f.crashes).c_str());
    bikes.push_back(f);
  }
  if (bikes.empty()) {
    std::printf("no bike templates in %s\n", BikeFactory::DefaultDir().c_str());
    return 1;
  }
  auto by = [&](auto key) {
    auto [lo, hi] = std::minmax_element(bikes.begin(), bikes.end(), [&](auto& a, auto& b) { return key(a) < key(b); });
    return std::pair<const BikeFigures&, const BikeFigures&>(*lo, *hi);
  };
  auto [slow, quick] = by([](const BikeFigures& f) { return f.topSpeed; });
  auto [sluggish, lively] = by([](const BikeFigures& f) { return f.accel; });
  auto [light, heavy] = by([](const BikeFigures& f) { return f.mass; });
  std::printf("top speed: %s %.2f over %s %.2f = %.2fx\n", quick.name.c_str(), quick.topSpeed, slow.name.c_str(),
              slow.topSpeed, quick.topSpeed / slow.topSpeed);
  std::printf("acceleration: %s %.2f over %s %.2f = %.2fx; quickest over slowest %.2fx\n", lively.name.c_str(),
              lively.accel, sluggish.name.c_str(), sluggish.accel, lively.accel / std::max(sluggish.accel, 1e-3f),
              quick.accel / std::max(slow.accel, 1e-3f));
  std::printf("flip rate: lightest %s %.0f over heaviest %s %.0f = %.2fx\n", light.name.c_str(), light.flipRate,
              heavy.name.c_str(), heavy.flipRate, light.flipRate / std::max(heavy.flipRate, 1e-3f));
  // The shop's prices, when the bikes folder has them: a dearer bike is no slower.
  std::vector<double> prices;
  {
    std::ifstream in(BikeFactory::DefaultDir() + "/prices.json");
    nlohmann::json doc = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (doc.is_object() && doc.contains("bikes") && doc["bikes"].is_array())
      for (const auto& v : doc["bikes"]) prices.push_back(v.is_number() ? v.get<double>() : 0.0);
  }
  auto price = [&](int bike) { return bike < static_cast<int>(prices.size()) ? prices[bike] : -1.0; };
  if (!prices.empty()) {
    std::printf("prices:");
    for (const BikeFigures& f : bikes) std::printf(" %s %.0f", f.name.c_str(), price(f.bike));
    std::printf("\n");
  }
  if (!check) return 0;
  for (const BikeFigures& a : bikes)
    for (const BikeFigures& b : bikes)
      if (price(a.bike) >= 0 && price(b.bike) > price(a.bike))
        Expect(b.topSpeed >= a.topSpeed, b.name + " costs more than " + a.name + " but is slower");

  Expect(quick.topSpeed >= kSpread * slow.topSpeed, "top speeds differ by less than 20 %");
  Expect(lively.accel >= kSpread * sluggish.accel, "accelerations differ by less than 20 %");
  Expect(quick.accel >= kSpread * slow.accel, "the quickest bike does not pull 20 % harder than the slowest");
  Expect(light.flipRate >= kFlipSpread * heavy.flipRate, "the lightest bike does not flip clearly faster");
  for (const BikeFigures& f : bikes) {
    const std::string b = f.name + ": ";
    Expect(f.crashes.empty(), b + "crashed on flat ground:" + f.crashes);
    Expect(f.coastDecel >= kMinCoast, b + Fmt("coasting slows by only %.2f m/s2", f.coastDecel));
    Expect(f.brakeStop <= kMaxBrakeStop, b + Fmt("braking from 8 m/s takes %.1f m", f.brakeStop));
    Expect(f.wheelieTime > 0 && f.wheelieTime <= kMaxWheelieTime,
           b + Fmt("BACK takes %.2f s to lift the front wheel rolling (0: never)", f.wheelieTime));
    Expect(f.wheelieGasTime > 0 && f.wheelieGasTime <= kMaxWheelieTime,
           b + Fmt("BACK with GAS takes %.2f s to lift the front wheel (0: never)", f.wheelieGasTime));
    Expect(f.gasPitch <= kMaxGasPitch, b + Fmt("full throttle alone lifts the nose %.0f degrees", f.gasPitch));
    Expect(f.flipTime > 0, b + "does not turn a full flip in 4 s of BACK");
    Expect(f.counterStop <= kMaxCounterStop, b + Fmt("FWD against a full spin stops it only after %.0f degrees", f.counterStop));
  }
  return failures == 0 ? 0 : 1;
}
