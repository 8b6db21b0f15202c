target_sources(quibo_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/advertising.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_advertising.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_games_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_notifications.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_review.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_share_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_system_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/games_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notifications.cpp
  ${CMAKE_CURRENT_LIST_DIR}/online_games_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recording_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/replay_queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services_database.cpp
  ${CMAKE_CURRENT_LIST_DIR}/share_sheet.cpp
)
# A page starts no programs: the browser's launcher is src/platform/web/'s.
if(NOT EMSCRIPTEN)
  target_sources(quibo_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/program_launcher.cpp)
endif()
