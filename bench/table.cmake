# One table of the game's cost figures, each beside its reference, measured in one run
# (tools/bench.sh builds and runs it). It times its pairs itself, so it needs no benchmark library;
# it wraps a few SDL entry points and reaches the real ones with dlsym.
add_executable(bench_table ${CMAKE_CURRENT_LIST_DIR}/game_table_bench.cpp)
target_link_libraries(bench_table PRIVATE quibo_app quibo_deps ${CMAKE_DL_LIBS})
target_compile_options(bench_table PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
set_target_properties(bench_table PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
