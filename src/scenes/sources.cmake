target_sources(quibo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/game_scenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/showcase_scene.cpp
)
