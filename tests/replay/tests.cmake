quibo_test(tests_replay
  ${CMAKE_CURRENT_LIST_DIR}/replay_check_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay_command_test.cpp
)
