target_sources(quibo_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/app_paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bundled_content.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bundled_skins.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device_language.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/internal/sqlite_database.cpp
  ${CMAKE_CURRENT_LIST_DIR}/internal/transfer_watch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/io_worker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preference_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/url.cpp
)
