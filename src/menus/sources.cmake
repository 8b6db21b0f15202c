target_sources(quibo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/skin_part.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_customisation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_escape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_levels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_lives.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_sharing.cpp
  # The menu's content of the main scene, built beside the controller it wires.
  ${CMAKE_CURRENT_LIST_DIR}/../scenes/menu_effects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../scenes/menu_scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../scenes/menu_service_cards.cpp
)
