quibo_test(tests_gameplay
  ${CMAKE_CURRENT_LIST_DIR}/soak_test.cpp
)
