find_package(benchmark REQUIRED)

# Cost of one frame of a run and of one reload of the main scene, beside a bare Box2D step of the
# same colliders.
add_executable(bench_gameplay ${CMAKE_CURRENT_LIST_DIR}/gameplay_run_bench.cpp)
target_link_libraries(bench_gameplay PRIVATE quibo_app quibo_deps benchmark::benchmark)
target_compile_options(bench_gameplay PRIVATE -Wall -Wextra -Wpedantic)
set_target_properties(bench_gameplay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Screenshots of a run at heights 0, 3 and 6 for docs/screenshots (see docs/screenshots/README.md).
add_executable(gameplay_screenshots ${CMAKE_CURRENT_LIST_DIR}/gameplay_screenshots.cpp)
target_link_libraries(gameplay_screenshots PRIVATE quibo_app)
target_compile_options(gameplay_screenshots PRIVATE -Wall -Wextra -Wpedantic)
set_target_properties(gameplay_screenshots PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# How fast replays are checked, on one thread and on several at once.
add_executable(bench_replay ${CMAKE_CURRENT_LIST_DIR}/replay_bench.cpp)
target_link_libraries(bench_replay PRIVATE quibo_app)
target_compile_options(bench_replay PRIVATE -Wall -Wextra -Wpedantic)
set_target_properties(bench_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
