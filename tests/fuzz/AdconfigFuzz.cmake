# The ad-configuration parser's libFuzzer target, built with clang beside the
# normal build (the parser with the engine core and device services it needs,
# with AddressSanitizer and UndefinedBehaviorSanitizer), and a bounded run
# from its seed documents in tests/fuzz/adconfig/ as a test. Longer runs:
#   build/tests/fuzz_adconfig -max_total_time=300 tests/fuzz/adconfig
find_program(BW_CLANGXX NAMES clang++)
if(BW_CLANGXX)
  set(fuzz_adconfig "${CMAKE_CURRENT_BINARY_DIR}/fuzz_adconfig")
  file(GLOB fuzz_adconfig_platform CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/platform/core/*.cpp" "${CMAKE_SOURCE_DIR}/platform/device/*.cpp")
  set(fuzz_adconfig_sources
    "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/AdconfigFuzz.cpp"
    "${CMAKE_SOURCE_DIR}/ads/AdsDataHelper.cpp"
    ${fuzz_adconfig_platform})
  add_custom_command(OUTPUT "${fuzz_adconfig}"
    COMMAND "${BW_CLANGXX}" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -DBW_FUZZ_STANDALONE "-I${CMAKE_SOURCE_DIR}" ${fuzz_adconfig_sources} -lpthread -o "${fuzz_adconfig}"
    DEPENDS ${fuzz_adconfig_sources} "${CMAKE_SOURCE_DIR}/ads/AdsDataHelper.hpp"
    COMMENT "Building the ad-configuration parser's fuzz target with clang")
  add_custom_target(fuzz_adconfig_target ALL DEPENDS "${fuzz_adconfig}")
  # New inputs go to the first folder, in the build tree, never to the seeds.
  set(fuzz_adconfig_corpus "${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus/adconfig")
  file(MAKE_DIRECTORY "${fuzz_adconfig_corpus}")
  add_test(NAME AdconfigFuzz.SeedCorpusAndFixedRuns
    COMMAND "${fuzz_adconfig}" -seed=1 -runs=20000 -max_len=4096 "${fuzz_adconfig_corpus}"
            "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/adconfig")
  set_tests_properties(AdconfigFuzz.SeedCorpusAndFixedRuns PROPERTIES LABELS "ads;fuzz")
endif()
