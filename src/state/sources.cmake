target_sources(quibo_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/playing.cpp
)
