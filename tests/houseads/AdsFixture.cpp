/*
 * Supplies the reflection definition for AdRecorder, with no fields listed.
 */
#include "houseads/AdsFixture.hpp"

BW_REFLECT(AdRecorder) {}
