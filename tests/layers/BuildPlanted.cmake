# Configures and builds a planted project (SRC into BIN) and prints what the
# build said, so that the test can look for the refusal.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SRC} -B ${BIN} -DBW_ROOT=${ROOT} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the planted project did not configure")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BIN} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
message("${out}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the planted project built")
endif()
