# Helpers shared by every folder: warnings, tests and fuzz targets are declared the same way
# everywhere so that a new reader or tool gets all three by calling one function.

function(zelvan_set_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /WX)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wsign-conversion -Wold-style-cast -Werror)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports these from inside libstdc++'s inlined string and vector code in optimised
    # builds, for accesses that cannot happen; debug and clang builds keep the checks.
    target_compile_options(${target} PRIVATE
      $<$<NOT:$<CONFIG:Debug>>:-Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow
                               -Wno-restrict -Wno-maybe-uninitialized>)
  endif()
endfunction()

# zelvan_add_library(name SOURCES ... DEPENDS ...)
function(zelvan_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  zelvan_set_warnings(${name})
endfunction()

# zelvan_add_test(name SOURCES ... DEPENDS ... [LABELS ...] [ENVIRONMENT ...])
# One GoogleTest executable, registered with CTest test by test.
function(zelvan_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LABELS;ENVIRONMENT" ${ARGN})
  if(NOT TARGET GTest::gtest)  # a cross build compiles it (tests/CMakeLists.txt)
    find_package(GTest REQUIRED)
  endif()
  include(GoogleTest)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
  zelvan_set_warnings(${name})
  set(properties)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ARG_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  # Listing the tests runs the program, under an emulator in the cross builds: the first Wine
  # program also makes its prefix, which takes far longer than the default five seconds on a
  # busy machine.
  set(discovery DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300)
  if(properties)
    gtest_discover_tests(${name} ${discovery} PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} ${discovery})
  endif()
endfunction()

# zelvan_add_fuzzer(name SOURCE file CORPUS dir DEPENDS ...)
# With ZELVAN_FUZZ the target is a libFuzzer program that CTest runs for ZELVAN_FUZZ_SECONDS,
# starting from a copy of the committed corpus. Without it, the same entry point is linked to a
# small driver that replays the committed corpus (seeds and saved crashes) as an ordinary test.
function(zelvan_add_fuzzer name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCE})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  zelvan_set_warnings(${name})
  if(ZELVAN_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set(work "${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus")
    add_test(NAME ${name}.fuzz
      COMMAND ${CMAKE_COMMAND}
        -DFUZZER=$<TARGET_FILE:${name}> -DSEEDS=${ARG_CORPUS} -DWORK=${work}
        -DSECONDS=${ZELVAN_FUZZ_SECONDS}
        -P "${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake")
    set_tests_properties(${name}.fuzz PROPERTIES LABELS fuzz TIMEOUT 600)
  else()
    target_sources(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp")
    add_test(NAME ${name}.replay COMMAND ${name} "${ARG_CORPUS}")
    set_tests_properties(${name}.replay PROPERTIES LABELS fuzz)
  endif()
endfunction()
