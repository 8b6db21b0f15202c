quibo_test(tests_hub ${CMAKE_CURRENT_LIST_DIR}/sound_manager_test.cpp)
