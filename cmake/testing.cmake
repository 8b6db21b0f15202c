find_package(GTest REQUIRED)
include(GoogleTest)

# quibo_test(NAME source...): one test program per tests/ folder, its cases registered with CTest.
function(quibo_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE quibo_core GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE QUIBO_BINARY="$<TARGET_FILE:quibo>")
  add_dependencies(${name} quibo)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
