quibo_test(tests_localisation
  ${CMAKE_CURRENT_LIST_DIR}/device_language_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/json_data_test.cpp
)
