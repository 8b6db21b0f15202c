# The games server's leaderboard reads (top 10, a player's rank, the rows around a player) on boards of
# 10^4, 10^5 and 10^6 players, on SQLite and on a throwaway PostgreSQL cluster (README, "The games
# server").
add_executable(bench_games_server ${CMAKE_CURRENT_LIST_DIR}/games_server_bench.cpp)
target_link_libraries(bench_games_server PRIVATE quibo_server)
target_include_directories(bench_games_server PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_options(bench_games_server PRIVATE ${QUIBO_WARNINGS})
set_target_properties(bench_games_server PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
