/*
 * Copies one configured game into a catalogue entry; texture, button and url keep their defaults.
 */
#include "houseads/JMoreGameClass.hpp"

JMoreGameClass JMoreGameClass::From(const MoreGameDetail& d) {
  JMoreGameClass g;
  g.marketUrl = d.url;
  g.gameId = d.appId;
  g.comId = d.comId;
  g.appExtraImageName = d.extraImageName;
  return g;
}
