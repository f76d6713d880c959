# The picture decoder's libFuzzer target, built with clang beside the normal
# build (the decoder and the debug log compiled alone, with AddressSanitizer
# and UndefinedBehaviorSanitizer), and a bounded run from its seed corpus in
# tests/fuzz/picture/ as a test. Longer runs:
#   build/tests/fuzz_picture -max_total_time=300 tests/fuzz/picture
find_program(BW_CLANGXX NAMES clang++)
if(BW_CLANGXX)
  set(fuzz_picture "${CMAKE_CURRENT_BINARY_DIR}/fuzz_picture")
  set(fuzz_picture_sources
    "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/PictureFuzz.cpp"
    "${CMAKE_SOURCE_DIR}/platform/image/Jpeg.cpp"
    "${CMAKE_SOURCE_DIR}/platform/device/Log.cpp")
  add_custom_command(OUTPUT "${fuzz_picture}"
    COMMAND "${BW_CLANGXX}" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            "-I${CMAKE_SOURCE_DIR}" ${fuzz_picture_sources} -ljpeg -lpthread -o "${fuzz_picture}"
    DEPENDS ${fuzz_picture_sources} "${CMAKE_SOURCE_DIR}/platform/image/Jpeg.hpp"
    COMMENT "Building the picture decoder's fuzz target with clang")
  add_custom_target(fuzz_picture_target ALL DEPENDS "${fuzz_picture}")
  # New inputs go to the first folder, in the build tree, never to the seeds.
  set(fuzz_picture_corpus "${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus/picture")
  file(MAKE_DIRECTORY "${fuzz_picture_corpus}")
  add_test(NAME PictureFuzz.SeedCorpusAndFixedRuns
    COMMAND "${fuzz_picture}" -seed=1 -runs=20000 -max_len=4096 "${fuzz_picture_corpus}"
            "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/picture")
  set_tests_properties(PictureFuzz.SeedCorpusAndFixedRuns PROPERTIES LABELS "houseads;fuzz")
endif()
