// The best-run record as the store holds it (GameData's "BestRun" + level):
// read, and what reads back is written and read again to the same run; an
// error line stays short whatever the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/RunRecord.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::fuzz::Quiet();
  RunRecord run;
  std::string error;
  if (!RunRecord::FromText(bw::fuzz::Text(data, size), &run, &error)) {
    if (error.empty() || error.size() > 400) std::abort();
    return 0;
  }
  if (run.lean.size() != run.controls.size()) std::abort();
  RunRecord again;
  if (!RunRecord::FromText(run.ToText(), &again, &error)) std::abort();
  if (again.controls != run.controls || again.score != run.score || again.splits.size() != run.splits.size()) std::abort();
  return 0;
}
