# The browser edition (Emscripten): what only the browser has, its platform builder (src/app/) and
# the program with its page (cmake/web.cmake). CMakeLists.txt includes this list or
# src/platform/desktop/'s: every other folder's list is the same on every platform.
target_sources(quibo_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bundled_fonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_http_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/web_services.cpp
)
target_sources(quibo_app PRIVATE ${PROJECT_SOURCE_DIR}/src/app/web_platform.cpp)

include(${PROJECT_SOURCE_DIR}/cmake/web.cmake)
