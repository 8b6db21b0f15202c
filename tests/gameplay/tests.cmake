quibo_test(tests_gameplay
  ${CMAKE_CURRENT_LIST_DIR}/controller_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rows_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scenery_and_skin_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/soak_test.cpp
)
