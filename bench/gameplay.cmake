find_package(benchmark REQUIRED)

# Cost of one frame of a run and of one reload of the main scene, beside a bare Box2D step of the
# same colliders.
add_executable(bench_gameplay ${CMAKE_CURRENT_LIST_DIR}/gameplay_run_bench.cpp)
target_link_libraries(bench_gameplay PRIVATE quibo_core benchmark::benchmark)
target_compile_options(bench_gameplay PRIVATE -Wall -Wextra -Wpedantic)
set_target_properties(bench_gameplay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
