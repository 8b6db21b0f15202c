# main.cpp is the executable's own; the rest of the app is a library, so that tests reach it.
target_sources(quibo_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recording_platform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session.cpp
)
# Each platform's builder: the desktop's (with its headless form), or the browser's.
if(EMSCRIPTEN)
  target_sources(quibo_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/web_platform.cpp)
else()
  target_sources(quibo_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/desktop_platform.cpp)
endif()
