quibo_test(tests_media
  ${CMAKE_CURRENT_LIST_DIR}/render_test.cpp
)
