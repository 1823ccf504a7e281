# Included after project() by scripts/coverage: the layers whose coverage is
# measured are compiled unoptimised with GCC's counters, once every target
# exists. The engine and framework beneath keep the players' optimisation, so
# the program's software renderer plays the runs at a bearable speed.
function(sr_coverage_instrument)
  foreach(target ovenfly currency rvs shell saucepan)
    if(TARGET ${target})
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        target_compile_options(${target} PRIVATE -O0 --coverage)
      endif()
    endif()
  endforeach()
endfunction()
# Every program linking a measured layer needs GCC's counting runtime.
add_link_options(--coverage)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL sr_coverage_instrument)
