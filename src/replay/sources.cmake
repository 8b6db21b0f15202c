target_sources(quibo_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/replay_check.cpp
)
