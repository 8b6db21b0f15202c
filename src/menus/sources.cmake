target_sources(quibo_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/run_pause.cpp
  ${CMAKE_CURRENT_LIST_DIR}/service_card_stack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_part.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_customisation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_escape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_levels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_lives.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_sharing.cpp
)
