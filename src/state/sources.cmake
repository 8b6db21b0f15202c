target_sources(quibo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/playing.cpp
)
