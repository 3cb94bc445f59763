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
# Helpers that need a POSIX system: the binary runner and its Wine counterpart, the
# pseudo-terminal, the unprivileged child, the preloaded shims and the power-cut shim's harness.
set(UDCSPLIT_POSIX_SUPPORT binary_runner.cpp windows_binary.cpp pty_session.cpp unprivileged.cpp
  preload.cpp power_cut_run.cpp power_cut_trace.cpp power_cut_plan.cpp power_cut_image.cpp)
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
  UDCSPLIT_SHARED_MARC="${PROJECT_SOURCE_DIR}/../shared/marc"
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

# The end-to-end tests of udcsplit.exe against the Linux binary (tests/wine): a Linux program of
# the Linux build beside this one, which scripts/test --windows names here.
set(UDCSPLIT_WINE_TESTS "" CACHE FILEPATH
  "wine_tests of a Linux build of the same sources, to run against this build's udcsplit.exe")
# start_child starts udcsplit.exe as only a Windows program can: in its own console, to see the
# console's modes afterwards, and with no standard output.
add_executable(start_child ${UDCSPLIT_TESTS_DIR}/wine/windows/start_child.cpp)
target_compile_options(start_child PRIVATE ${UDCSPLIT_WARNINGS})
if(UDCSPLIT_WINE_TESTS)
  add_test(NAME wine_tests COMMAND ${UDCSPLIT_WINE_TESTS} --gtest_brief=1)
  set_tests_properties(wine_tests PROPERTIES TIMEOUT 900 ENVIRONMENT
    "UDCSPLIT_EXE=$<TARGET_FILE:udcsplit>;UDCSPLIT_WINE=${UDCSPLIT_WINE};UDCSPLIT_START_CHILD=$<TARGET_FILE:start_child>")
endif()
