quibo_test(tests_menus
  ${CMAKE_CURRENT_LIST_DIR}/customisation_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extra_lives_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/level_chooser_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_controller_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_journey_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_screens_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/safe_area_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/service_cards_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sharing_test.cpp
)
target_link_libraries(tests_menus PRIVATE PkgConfig::HTTPLIB)
