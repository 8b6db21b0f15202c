quibo_test(tests_preferences
  ${CMAKE_CURRENT_LIST_DIR}/preference_store_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services_store_test.cpp
)
target_link_libraries(tests_preferences PRIVATE SQLite::SQLite3)
