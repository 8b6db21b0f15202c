quibo_test(tests_packaging
  ${CMAKE_CURRENT_LIST_DIR}/installed_game_test.cpp
)
# The tests install this build tree and package it with its own CPack configuration.
target_compile_definitions(tests_packaging PRIVATE QUIBO_CMAKE_COMMAND="${CMAKE_COMMAND}"
  QUIBO_CPACK_COMMAND="${CMAKE_CPACK_COMMAND}" QUIBO_BUILD_DIR="${CMAKE_BINARY_DIR}"
  QUIBO_SANITIZED=$<BOOL:${QUIBO_SANITIZE}>)
