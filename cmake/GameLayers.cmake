# The game side's libraries, one per folder in a declared order. Used by the
# project and by the planted project of tests/layers/uplink.

# A folder's library: it links only the library below it (and, through it,
# the rest of the order), or, for the lowest, the given base libraries. A
# call up the order is then an undefined symbol in the test program of the
# lower folder, which links nothing above it.
function(bw_layer_library lib folder below)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${lib} STATIC ${srcs})
  target_include_directories(${lib} PUBLIC ${CMAKE_SOURCE_DIR})
  if(below)
    target_link_libraries(${lib} PUBLIC ${below})
  else()
    target_link_libraries(${lib} PUBLIC ${ARGN})
  endif()
endfunction()

# An executable links the game up to one layer (BW_GAME_LIBS holds the order),
# each library whole, so that name tables and scene registrars self-register.
# Whole-archive linking happens only here, never between the libraries.
function(bw_link_game target top)
  target_link_libraries(${target} PRIVATE ${top})
  foreach(lib ${BW_GAME_LIBS})
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
    if(lib STREQUAL top)
      break()
    endif()
  endforeach()
  if(BW_SANITIZE_FLAGS)
    # Compiled into each program (not a library, where nothing would pull it in).
    target_sources(${target} PRIVATE "${BW_ROOT}/cmake/SanitizerDefaults.cpp")
  endif()
endfunction()
