target_sources(quibo_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/advertising.cpp
  ${CMAKE_CURRENT_LIST_DIR}/games_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/internal/replay_queue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/internal/services_database.cpp
  ${CMAKE_CURRENT_LIST_DIR}/local_advertising.cpp
  ${CMAKE_CURRENT_LIST_DIR}/local_games_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/local_notifications.cpp
  ${CMAKE_CURRENT_LIST_DIR}/local_review.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notifications.cpp
  ${CMAKE_CURRENT_LIST_DIR}/online_games_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recording_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/share_sheet.cpp
)
