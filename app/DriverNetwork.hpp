#pragma once
// The driver's `network` command: controls one simulated ad network and
// answers with its state.
//
//   {"cmd":"network"}                                   every network's state
//   {"cmd":"network","name":"admob","kind":"rewarded","ready":true}
//   {"cmd":"network","name":"vendor","kind":"interstitial","fail":"No fill"}
//   {"cmd":"network","name":"audience","event":"reward"}
//   {"cmd":"network","name":"applovin","event":"REWARDAPPROVEDINFO"}
//
// `name`: admob, audience, vendor, applovin. `kind`: interstitial, video,
// rewarded, banner. `ready`: true fills the kind's loads now and from then on,
// false makes them answer "No fill". `fail`: the next load of the kind fails
// (true, or the error text). `event`: close, reward, skip, click, leave, fail
// on the network's ad on screen (or its last one); for applovin the event text.
#include <nlohmann/json.hpp>

class DriverNetwork {
 public:
  static nlohmann::json Handle(const nlohmann::json& cmd);
};
