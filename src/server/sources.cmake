# quibo-server, the online games service: a library of its parts (the tests link it) and the program.
# It links the game's simulation (to verify replays) and opens no window or audio device. A Linux
# program: src/platform/desktop/sources.cmake includes this list.

pkg_check_modules(QUIBO_SERVER_DEPS REQUIRED IMPORTED_TARGET cpp-httplib libpq libsodium icu-uc icu-i18n)

add_library(quibo_server STATIC
  ${CMAKE_CURRENT_LIST_DIR}/credentials.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display_name.cpp
  ${CMAKE_CURRENT_LIST_DIR}/games_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/games_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/games_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/postgres_connection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rate_limiter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spans.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sql.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sqlite_connection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/verifier_pool.cpp
)
target_compile_options(quibo_server PRIVATE ${QUIBO_WARNINGS})
target_link_libraries(quibo_server PUBLIC quibo_game nlohmann_json::nlohmann_json PkgConfig::QUIBO_SERVER_DEPS
  SQLite::SQLite3 Threads::Threads)

add_executable(quibo-server ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_compile_options(quibo-server PRIVATE ${QUIBO_WARNINGS})
target_link_libraries(quibo-server PRIVATE quibo_server)
set_target_properties(quibo-server PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
