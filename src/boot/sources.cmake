target_sources(quibo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/boot_loader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/content_base.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sprite_catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/version_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../scenes/boot_scene.cpp
)
