quibo_test(tests_engine
  ${CMAKE_CURRENT_LIST_DIR}/input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lifecycle_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stats_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/time_and_tasks_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transform_test.cpp
)
