# Helpers that keep each folder's CMakeLists short.
#
#   ph_library(NAME SOURCES ... DEPS ...)   static library ph_NAME, alias ph::NAME,
#                                           include root at the repository top
#   ph_test(NAME SOURCES ... DEPS ...)      GoogleTest executable, cases found at test time
#   ph_bench(NAME SOURCES ... DEPS ...)     Google Benchmark executable

function(ph_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPS;PRIVATE_DEPS")
  add_library(ph_${name} STATIC ${arg_SOURCES})
  add_library(ph::${name} ALIAS ph_${name})
  target_include_directories(ph_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(ph_${name} PUBLIC ${arg_DEPS} PRIVATE ph_warnings ${arg_PRIVATE_DEPS})
endfunction()

function(ph_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPS")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_DEPS} GTest::gmock GTest::gtest_main ph_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Cases are listed when ctest runs, not at build time, so a build on a
  # small machine does not run every test binary once more.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "PAIRHEAP_SETTINGS=${PAIRHEAP_BUILD_SETTINGS}")
endfunction()

function(ph_bench name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;DEPS")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_DEPS} benchmark::benchmark ph_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, in name order, so a new
# service or test folder needs no edit of its parent.
macro(ph_add_subdirectories)
  file(GLOB _ph_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _ph_children)
  foreach(_ph_child IN LISTS _ph_children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_ph_child}/CMakeLists.txt)
      add_subdirectory(${_ph_child})
    endif()
  endforeach()
endmacro()
