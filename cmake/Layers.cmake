# One static library per layer folder; sources are picked up by glob so that a
# new file needs no build edit.
function(sr_add_layer target folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARGN})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
endfunction()

# Test files are compiled a few at a time in one unit: most of their cost is
# the support headers and the instantiations they share, paid once per unit.
# Names at file scope of a test file must therefore differ across its folder.
set(SR_TEST_UNITY_BATCH 8 CACHE STRING "Test files compiled together in one unit (0: one by one)")

# One GoogleTest executable per layer: sr_add_test_suite(target folder
# [SHARDS n] libraries...). With SHARDS the suite runs as n processes, each a
# fixed share of its tests (starting a process per test cost more than most
# tests); without, each test is a process of its own, for suites of long
# tests that run the program.
function(sr_add_test_suite target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "SHARDS" "")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/Tests/${folder}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  if(SR_TEST_UNITY_BATCH GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SR_TEST_UNITY_BATCH})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # A unit includes the files as headers, and GCC then warns of every
      # fixture in an unnamed namespace.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    # The code under test keeps the players' optimisation; the tests' own
    # large bodies gain nothing from it but build time.
    target_compile_options(${target} PRIVATE -O1)
  endif()
  target_link_libraries(${target} PRIVATE testcommon ${arg_UNPARSED_ARGUMENTS})
  set(tmp "SR_TEST_TMP=${CMAKE_CURRENT_BINARY_DIR}/tmp")
  if(NOT arg_SHARDS)
    gtest_discover_tests(${target}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${tmp}")
    return()
  endif()
  math(EXPR last "${arg_SHARDS} - 1")
  foreach(index RANGE ${last})
    add_test(NAME ${target}.${index} COMMAND ${target} --gtest_brief=1
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${target}.${index} PROPERTIES ENVIRONMENT
      "${tmp};GTEST_TOTAL_SHARDS=${arg_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# Benchmarks are built with the tests but never run as tests.
function(sr_add_benchmark target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE benchmark::benchmark benchmark::benchmark_main)
endfunction()
