// The level loader: a level document as a file holds it. A document the
// loader accepts is built into a scene and stepped, as a level run would.
#include "game/LevelBuilder.hpp"
#include "game/LevelLibrary.hpp"
#include "platform/core/Engine.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::fuzz::Quiet();
  LevelData level;
  std::string error;
  if (!LevelLibrary::Parse(bw::fuzz::Text(data, size), "fuzz.json", &level, &error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  bw::Engine engine;
  LevelBuilder::Build(engine, level);
  engine.Step(3);
  return 0;
}
