quibo_test(tests_state
  ${CMAKE_CURRENT_LIST_DIR}/playing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/singleton_test.cpp
)
