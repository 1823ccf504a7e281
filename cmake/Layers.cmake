# The system headers nearly every source includes, parsed once per target
# instead of once per source. Only headers that change with the machine, never
# with our code: a project header here would rebuild every source it touches.
set(SR_PRECOMPILED_HEADERS <algorithm> <array> <cmath> <cstdint> <cstdio> <cstring> <deque>
  <functional> <map> <memory> <optional> <set> <string> <string_view> <unordered_map>
  <unordered_set> <utility> <vector>)

# Building the precompiled header costs what parsing its headers costs about
# five units, so only targets compiling more units than that get one:
# sr_precompile_system_headers(target units [more headers...]).
function(sr_precompile_system_headers target units)
  if(units GREATER 8)
    target_precompile_headers(${target} PRIVATE ${SR_PRECOMPILED_HEADERS} ${ARGN})
  endif()
endfunction()

# One static library per layer folder; sources are picked up by glob so that a
# new file needs no build edit.
function(sr_add_layer target folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARGN})
    list(LENGTH srcs count)
    sr_precompile_system_headers(${target} ${count})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
endfunction()

# A layer's sources compiled eight at a time in one unit: most of a unit's
# cost is parsing the headers they share and the inline code they all use.
# Names at file scope of such a layer must differ across the whole layer.
set(SR_LAYER_UNITY_BATCH 8 CACHE STRING "Layer sources compiled together in one unit (0: one by one)")
function(sr_unity_layer target)
  if(SR_LAYER_UNITY_BATCH GREATER 0 AND TARGET ${target})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SR_LAYER_UNITY_BATCH})
  endif()
endfunction()

# Test files are compiled many at a time in one unit: most of their cost is
# the code generated for the instantiations they share, paid once per unit
# (16 files a unit cost three quarters of two units of 8, 32 four fifths of
# two units of 16). Names at file scope of a test file must therefore differ
# across its folder.
set(SR_TEST_UNITY_BATCH 32 CACHE STRING "Test files compiled together in one unit (0: one by one)")
# A unit of 32 takes up to 3 GB to compile: as many at once as memory holds.
cmake_host_system_information(RESULT sr_memory_mib QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR sr_test_unit_jobs "${sr_memory_mib} / 4000")
if(sr_test_unit_jobs LESS 1)
  set(sr_test_unit_jobs 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS sr_test_units=${sr_test_unit_jobs})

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
  set_target_properties(${target} PROPERTIES JOB_POOL_COMPILE sr_test_units)
  if(SR_TEST_UNITY_BATCH GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SR_TEST_UNITY_BATCH})
    list(LENGTH srcs count)
    math(EXPR units "(${count} + ${SR_TEST_UNITY_BATCH} - 1) / ${SR_TEST_UNITY_BATCH}")
    sr_precompile_system_headers(${target} ${units} <gtest/gtest.h> <gmock/gmock.h>)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # A unit includes the files as headers, and GCC then warns of every
      # fixture in an unnamed namespace.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    # The code under test keeps the players' optimisation; the tests' own
    # large bodies gain nothing from it but build time.
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(SR_SANITIZE)
    # The pointer checks were half of each test unit's build and guard the
    # tests' own code, which is not what is under test: the libraries and the
    # program keep every check, and the tests keep the others.
    target_compile_options(${target} PRIVATE
      -fno-sanitize=vptr,null,alignment,pointer-overflow,nonnull-attribute,returns-nonnull-attribute)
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
