quibo_test(tests_boot
  ${CMAKE_CURRENT_LIST_DIR}/boot_game_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hostile_content_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hostile_files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loading_pass_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/version_check_test.cpp
)
target_link_libraries(tests_boot PRIVATE PkgConfig::HTTPLIB)
