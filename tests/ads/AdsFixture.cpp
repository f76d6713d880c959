/*
 * Registers AdRecorder for reflection with an empty body, listing no members.
 */
#include "ads/AdsFixture.hpp"

BW_REFLECT(AdRecorder) {}
