quibo_test(tests_app
  ${CMAKE_CURRENT_LIST_DIR}/command_line_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/headless_run_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services_session_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_placement_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/whole_game_replay_test.cpp
)
target_link_libraries(tests_app PRIVATE SQLite::SQLite3 PkgConfig::HTTPLIB)
