target_sources(quibo_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ad_reloader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_manager.cpp
)
