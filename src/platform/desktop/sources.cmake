# The desktop (Linux, SDL2): what only the desktop has, its platform builders (src/app/), its program,
# and the games server, a Linux program of its own. CMakeLists.txt includes this list or
# src/platform/web/'s: every other folder's list is the same on every platform.
target_sources(quibo_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/curl_http_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_notifications.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_share_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_system_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fontconfig_fonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_launcher.cpp
)
# The desktop's builder, and the tests' and benchmarks' platform (real HTTP through curl).
target_sources(quibo_app PRIVATE
  ${PROJECT_SOURCE_DIR}/src/app/desktop_platform.cpp
  ${PROJECT_SOURCE_DIR}/src/app/recording_platform.cpp
)

add_executable(quibo ${PROJECT_SOURCE_DIR}/src/app/main.cpp)
target_compile_options(quibo PRIVATE -Wall -Wextra -Wpedantic)
target_link_libraries(quibo PRIVATE quibo_app)
set_target_properties(quibo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

include(${PROJECT_SOURCE_DIR}/src/server/sources.cmake)
