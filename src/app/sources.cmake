# main.cpp is the executable's own; the rest of the app is in the library so that tests reach it.
target_sources(quibo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session.cpp
)
