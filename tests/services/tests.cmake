quibo_test(tests_services
  ${CMAKE_CURRENT_LIST_DIR}/advertising_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/games_service_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notifications_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/online_games_service_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_services_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_launcher_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/review_and_share_test.cpp
)
target_link_libraries(tests_services PRIVATE SQLite::SQLite3 PkgConfig::HTTPLIB)
