target_sources(quibo_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/json_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language_code.cpp
  ${CMAKE_CURRENT_LIST_DIR}/translation_table.cpp
)
