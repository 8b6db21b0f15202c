target_sources(quibo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sound_manager.cpp
)
target_sources(quibo_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../scenes/hub_content.cpp)
