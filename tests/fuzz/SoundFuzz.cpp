// The sound recipe: a whole sound-bank document (instruments and rows, each
// row a recipe), parsed and rendered as a scene load does.
#include "platform/audio/SoundBank.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::fuzz::Quiet();
  auto rows = bw::SoundBank::Parse(bw::fuzz::Text(data, size), "fuzz.json");
  (void)rows;
  return 0;
}
