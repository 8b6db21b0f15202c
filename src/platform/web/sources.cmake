# The browser's implementations of the platform's interfaces (the browser edition only).
if(EMSCRIPTEN)
  target_sources(quibo_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/bundled_fonts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/web_device.cpp
    ${CMAKE_CURRENT_LIST_DIR}/web_http_client.cpp
    ${CMAKE_CURRENT_LIST_DIR}/web_program_launcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/web_services.cpp
  )
endif()
