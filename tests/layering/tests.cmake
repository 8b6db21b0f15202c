# The layers of the build (README, "Layout").
set(layering_check ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake)
add_test(NAME Layers.OnlyThePlatformAndTheAppReachThirdPartyAndDesktopCode
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -P ${layering_check})

# The same check on a small tree with one offence each, which it must name: each case passes only on
# its own offence's message, so a check that stops seeing that rule fails it.
foreach(case
    "GameplayIncludingAnInternalPlatformHeaderIsRefused|gameplay_includes_internal|src/gameplay/peek\\.cpp: .*internal platform header outside the platform"
    "PlatformIncludingGameCodeIsRefused|platform_includes_game|src/platform/io/reach_up\\.cpp: .*the platform including the code above it"
    "StateIncludingTheMenusIsRefused|state_includes_menus|src/state/reach_up\\.h: .*state/ including menus/, which is not below it")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 fixture)
  list(GET case 2 expected)
  add_test(NAME Layers.${name}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/fixtures/${fixture} -P ${layering_check})
  set_tests_properties(Layers.${name} PROPERTIES PASS_REGULAR_EXPRESSION "${expected}")
endforeach()

# A file of the game that includes SDL does not compile: built on demand by the test, never by `all`.
add_library(layering_game_includes_sdl OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/game_includes_sdl.cpp)
target_link_libraries(layering_game_includes_sdl PRIVATE quibo_game)
add_test(NAME Layers.GameCodeThatIncludesSdlDoesNotCompile
  COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layering_game_includes_sdl)
# Passes only on the compiler's "not found" for SDL.h, so a build that fails for another reason fails it.
set_tests_properties(Layers.GameCodeThatIncludesSdlDoesNotCompile PROPERTIES PASS_REGULAR_EXPRESSION "SDL\\.h: No such file")
