find_package(benchmark REQUIRED)

# Frame cost of drawing sprites through the media layer against a bare SDL loop, with their ratio.
add_executable(bench_media_render ${CMAKE_CURRENT_LIST_DIR}/media_render_bench.cpp)
target_link_libraries(bench_media_render PRIVATE quibo_app quibo_deps benchmark::benchmark)
target_compile_options(bench_media_render PRIVATE -Wall -Wextra -Wpedantic)
set_target_properties(bench_media_render PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
