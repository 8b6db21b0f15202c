target_sources(quibo_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/platform_context.cpp
)
