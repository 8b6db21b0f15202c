target_sources(quibo_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/boot_loader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loading_plan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sprite_catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/version_check.cpp
)
