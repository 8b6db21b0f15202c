# The layers of the build (README, "Layout").
add_test(NAME Layers.OnlyThePlatformAndTheAppReachThirdPartyAndDesktopCode
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake)

# A file of the game that includes SDL does not compile: built on demand by the test, never by `all`.
add_library(layering_game_includes_sdl OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/game_includes_sdl.cpp)
target_link_libraries(layering_game_includes_sdl PRIVATE quibo_game)
add_test(NAME Layers.GameCodeThatIncludesSdlDoesNotCompile
  COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layering_game_includes_sdl)
# Passes only on the compiler's "not found" for SDL.h, so a build that fails for another reason fails it.
set_tests_properties(Layers.GameCodeThatIncludesSdlDoesNotCompile PROPERTIES PASS_REGULAR_EXPRESSION "SDL\\.h: No such file")
