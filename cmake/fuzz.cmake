# Fuzz targets over the inputs the game reads from outside: fuzz/<name>_fuzzer.cpp, each with its seed
# corpus in fuzz/corpus/<name>/.
#  - Any compiler, with the tests: tests_fuzz replays every corpus file through every target
#    (linked against the game's libraries as they are, without libFuzzer).
#  - clang with -DQUIBO_FUZZ=ON: one libFuzzer executable per target, <name>_fuzzer, with AddressSanitizer
#    and UndefinedBehaviorSanitizer (tools/fuzz-smoke.sh builds and runs them).

option(QUIBO_FUZZ "Build the libFuzzer executables (needs clang)" OFF)

set(QUIBO_FUZZ_DIR ${PROJECT_SOURCE_DIR}/fuzz)
set(QUIBO_FUZZ_TARGETS catalogue manifest image url input_script)
set(QUIBO_FUZZ_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)

if(QUIBO_TESTS)
  set(replay_sources ${QUIBO_FUZZ_DIR}/corpus_replay_test.cpp ${QUIBO_FUZZ_DIR}/fuzz_check.cpp)
  foreach(name ${QUIBO_FUZZ_TARGETS})
    list(APPEND replay_sources ${QUIBO_FUZZ_DIR}/${name}_fuzzer.cpp)
  endforeach()
  add_executable(tests_fuzz ${replay_sources})
  target_compile_options(tests_fuzz PRIVATE ${QUIBO_FUZZ_WARNINGS})
  target_link_libraries(tests_fuzz PRIVATE quibo_app GTest::gtest GTest::gtest_main)
  gtest_discover_tests(tests_fuzz DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 60)
endif()

if(QUIBO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "QUIBO_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(instrumented -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

  # Only the code that the targets reach, instrumented: all of the libraries built this way would take
  # minutes, and coverage outside these files would only dilute the fuzzer's guidance.
  add_library(quibo_fuzz_core STATIC
    ${PROJECT_SOURCE_DIR}/src/boot/sprite_catalogue.cpp
    ${PROJECT_SOURCE_DIR}/src/boot/version_check.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/engine/input.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/engine/input_script.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/io/device.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/io/device_language.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/io/files.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/io/io_worker.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/io/json.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/io/url.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/media/image.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/media/internal/image_surface.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/media/internal/png_chunks.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/media/png_header.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/media/internal/sdl_objects.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/media/texture_cache.cpp
  )
  # The same include paths and definitions as the platform library.
  target_include_directories(quibo_fuzz_core PUBLIC $<TARGET_PROPERTY:quibo_platform,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(quibo_fuzz_core PUBLIC $<TARGET_PROPERTY:quibo_platform,INTERFACE_COMPILE_DEFINITIONS>)
  target_compile_options(quibo_fuzz_core PUBLIC ${instrumented})
  target_link_libraries(quibo_fuzz_core PUBLIC quibo_deps)

  foreach(name ${QUIBO_FUZZ_TARGETS})
    add_executable(${name}_fuzzer ${QUIBO_FUZZ_DIR}/${name}_fuzzer.cpp ${QUIBO_FUZZ_DIR}/fuzz_check.cpp)
    target_compile_definitions(${name}_fuzzer PRIVATE QUIBO_LIBFUZZER)
    target_compile_options(${name}_fuzzer PRIVATE ${QUIBO_FUZZ_WARNINGS})
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name}_fuzzer PRIVATE quibo_fuzz_core)
    set_target_properties(${name}_fuzzer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endforeach()
endif()
