# The program's main() and each platform's builders are in the platform's list (src/platform/desktop/
# or web/); the rest of the app is a library, so that tests reach it.
target_sources(quibo_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session.cpp
)
