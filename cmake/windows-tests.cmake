# The tests of a Windows build, run under Wine by CTest (the toolchain file makes Wine the
# emulator): the unit tests that need no POSIX system, no yaz and no built binary, and the
# Windows platform layer's own tests (tests/platform/windows). The tests that fork, use
# pseudo-terminals or read MARC records stay with the POSIX build. Included by
# tests/CMakeLists.txt.
#
# Debian has no GoogleTest for MinGW: it is built from its sources (package googletest).
set(UDCSPLIT_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${UDCSPLIT_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(UDCSPLIT_TESTS_DIR ${PROJECT_SOURCE_DIR}/tests)
# Helpers that need a POSIX system: the binary runner, the pseudo-terminal, the unprivileged
# child, the power-cut shim's harness.
set(UDCSPLIT_POSIX_SUPPORT binary_runner.cpp pty_session.cpp unprivileged.cpp power_cut_run.cpp
  power_cut_trace.cpp power_cut_plan.cpp power_cut_image.cpp)
# Tests that need yaz (MARC records) or the binary runner.
set(UDCSPLIT_POSIX_TESTS output/record_table_test.cpp run/program_test.cpp
  loop/fuzz_inputs_test.cpp)

file(GLOB support CONFIGURE_DEPENDS ${UDCSPLIT_TESTS_DIR}/support/*.cpp)
foreach(excluded ${UDCSPLIT_POSIX_SUPPORT})
  list(REMOVE_ITEM support ${UDCSPLIT_TESTS_DIR}/support/${excluded})
endforeach()
add_library(udcsplit_test_support STATIC ${support}
  ${PROJECT_SOURCE_DIR}/fuzz/input_check.cpp ${PROJECT_SOURCE_DIR}/fuzz/marc_check.cpp)
target_include_directories(udcsplit_test_support PUBLIC ${UDCSPLIT_TESTS_DIR}
  ${PROJECT_SOURCE_DIR}/fuzz)
target_compile_options(udcsplit_test_support PRIVATE ${UDCSPLIT_WARNINGS})
target_compile_definitions(udcsplit_test_support PUBLIC
  UDCSPLIT_FIXTURES="${UDCSPLIT_TESTS_DIR}/e2e/fixtures"
  UDCSPLIT_FUZZ_INPUTS="${PROJECT_SOURCE_DIR}/fuzz"
  UDCSPLIT_VERSION="${PROJECT_VERSION}"
  UDCSPLIT_LOCALE_DIR="${UDCSPLIT_LOCALE_DIR}"
  UDCSPLIT_MAN_PAGE="${UDCSPLIT_MAN_PAGE}"
  UDCSPLIT_COMPLETION="${PROJECT_SOURCE_DIR}/completion/udcsplit")
target_link_libraries(udcsplit_test_support PUBLIC udcsplit_core gtest)

# One test executable per folder, each one CTest test: every Wine process costs a start.
foreach(folder base platform options output recovery input analogy analysis loop run)
  file(GLOB sources CONFIGURE_DEPENDS ${UDCSPLIT_TESTS_DIR}/${folder}/*_test.cpp
    ${UDCSPLIT_TESTS_DIR}/${folder}/windows/*_test.cpp)
  foreach(excluded ${UDCSPLIT_POSIX_TESTS})
    list(REMOVE_ITEM sources ${UDCSPLIT_TESTS_DIR}/${excluded})
  endforeach()
  add_executable(${folder}_tests ${sources})
  target_compile_options(${folder}_tests PRIVATE ${UDCSPLIT_WARNINGS})
  target_link_libraries(${folder}_tests PRIVATE udcsplit_test_support gtest_main)
  add_dependencies(${folder}_tests udcsplit_data)
  add_test(NAME ${folder}_tests COMMAND ${folder}_tests --gtest_brief=1)
  set_tests_properties(${folder}_tests PROPERTIES TIMEOUT 600)
endforeach()
