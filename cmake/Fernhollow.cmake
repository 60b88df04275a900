# Helpers shared by every folder's CMakeLists.

set(FH_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers)
# Product code also refuses shadowed names and silent narrowing; tests, benchmarks and fuzzers
# convert freely between the sizes their fixtures use.
set(FH_PRODUCT_WARNINGS ${FH_WARNINGS} -Wshadow -Wconversion)
# Clang's -Wconversion also takes in sign changes, which GCC's leaves to -Wsign-conversion: the
# same set on both compilers (the browser build is clang's).
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(APPEND FH_PRODUCT_WARNINGS -Wno-sign-conversion)
endif()

# fh_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library whose headers are reached from the repository root ("platform/core/log.h").
function(fh_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${FH_PRODUCT_WARNINGS})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# fh_test(<name> SOURCES ... [DEPS ...])
# A GoogleTest program registered with CTest, one CTest entry per test case.
function(fh_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${FH_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} fh_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "FH_RESOURCES=${PROJECT_SOURCE_DIR}/resources")
endfunction()

# fh_test_whole_shuffled(<name> SEEDS <n>...)
# Also runs the GoogleTest program <name> whole, in one process, once per seed in shuffled order
# (CTest entries <name>.whole.seed<n>): its tests must not lean on one another's order or leftovers.
function(fh_test_whole_shuffled name)
  cmake_parse_arguments(A "" "" "SEEDS" ${ARGN})
  foreach(seed ${A_SEEDS})
    add_test(NAME ${name}.whole.seed${seed}
      COMMAND ${name} --gtest_shuffle --gtest_random_seed=${seed})
    set_tests_properties(${name}.whole.seed${seed} PROPERTIES
      ENVIRONMENT "FH_RESOURCES=${PROJECT_SOURCE_DIR}/resources")
  endforeach()
endfunction()

# fh_bench(<name> SOURCES ... [DEPS ...])
function(fh_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${FH_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()
