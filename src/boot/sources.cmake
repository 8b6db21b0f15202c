target_sources(quibo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/content_base.cpp
)
