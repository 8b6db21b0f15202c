quibo_test(tests_io
  ${CMAKE_CURRENT_LIST_DIR}/bundled_content_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_client_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/io_worker_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/json_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transfer_watch_test.cpp
)
target_link_libraries(tests_io PRIVATE PkgConfig::HTTPLIB)
