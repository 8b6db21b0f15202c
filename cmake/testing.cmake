find_package(GTest REQUIRED)
include(GoogleTest)
# Tests that need an HTTP server start a real one on 127.0.0.1 (Debian builds cpp-httplib as a library).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

# What every test process (and the game it starts) runs with: under the sanitizers, the leaks of system
# libraries that are not ours are suppressed.
set(QUIBO_TEST_ENVIRONMENT "")
if(QUIBO_SANITIZE)
  set(QUIBO_TEST_ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
endif()

# quibo_test(NAME source...): one test program per tests/ folder, its cases registered with CTest.
function(quibo_test name)
  add_executable(${name} ${ARGN})
  # Tests reach every layer, and the third-party libraries themselves (to make fixtures of real files).
  target_link_libraries(${name} PRIVATE quibo_app quibo_deps GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # The tests are held to the game's own warnings.
  target_compile_options(${name} PRIVATE ${QUIBO_WARNINGS})
  target_compile_definitions(${name} PRIVATE QUIBO_BINARY="$<TARGET_FILE:quibo>")
  add_dependencies(${name} quibo)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ENVIRONMENT "${QUIBO_TEST_ENVIRONMENT}")
endfunction()
