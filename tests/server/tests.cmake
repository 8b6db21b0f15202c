# The games server (quibo-server): its API over real HTTP on both stores (SQLite, and PostgreSQL in a
# cluster each test starts in a temporary folder), and the program itself killed under load. Label
# `server`.
add_executable(tests_server
  ${CMAKE_CURRENT_LIST_DIR}/games_api_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/online_play_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_test.cpp
)
target_link_libraries(tests_server PRIVATE quibo_server GTest::gtest GTest::gtest_main)
target_include_directories(tests_server PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(tests_server PRIVATE QUIBO_SERVER_BINARY="$<TARGET_FILE:quibo-server>"
  QUIBO_BINARY="$<TARGET_FILE:quibo>")
add_dependencies(tests_server quibo-server quibo)
gtest_discover_tests(tests_server DISCOVERY_TIMEOUT 60
  PROPERTIES LABELS server TIMEOUT 180 ENVIRONMENT "${QUIBO_TEST_ENVIRONMENT}")
