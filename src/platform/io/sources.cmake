target_sources(quibo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/app_paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preference_store.cpp
)
