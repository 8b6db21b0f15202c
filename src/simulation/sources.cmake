# Recorded runs played again through the Main scene, headless, and checked: what `--replay` and the
# games server's verifiers use. Above the scenes, which it builds.
target_sources(quibo_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/replay_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_simulation.cpp
)
