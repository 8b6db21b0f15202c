target_sources(quibo_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/boot_scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/game_scenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gameplay_art.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gameplay_prefabs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hub_content.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_effects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_focus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_text_fit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_text_field.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu_service_cards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/showcase_scene.cpp
)
