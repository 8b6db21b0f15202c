# The browser edition (configured with emcmake, see tools/web.sh): the program as quibo.js and
# quibo.wasm, the packaged assets with the subset fonts as the preloaded quibo.data (linked into
# ${CMAKE_BINARY_DIR}/program), and the site a web server serves, ${CMAKE_BINARY_DIR}/site: those
# three under names with their digest, the page (web/: index.html, its scripts and style sheet, the
# manifest, the service worker), the icons and the content repository (tools/web/stage.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(QUIBO_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(QUIBO_PROGRAM_DIR ${CMAKE_BINARY_DIR}/program)
# The WebAssembly features beyond the first version that the program needs; the page checks them.
set(QUIBO_WASM_FEATURES "")
set(QUIBO_WEB_FONTS_DIR ${CMAKE_BINARY_DIR}/fonts)
set(web_platform ${PROJECT_SOURCE_DIR}/src/platform/web)

# Emscripten's clang 14 warns that the coroutine TS header it has to use will go in LLVM 15. The
# tasks hand over through their runner rather than by symmetric transfer, so the program needs no
# WebAssembly tail calls, which Safari before 18.2, Chrome before 112 and Firefox before 121 lack.
target_compile_options(quibo_platform PUBLIC -Wno-deprecated-experimental-coroutine)

# The fonts hold the characters of the game's texts, so they are made again when a source changes.
file(GLOB_RECURSE web_text_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
  ${PROJECT_SOURCE_DIR}/assets/*.json ${PROJECT_SOURCE_DIR}/content/*.json)
set(web_fonts_stamp ${CMAKE_BINARY_DIR}/fonts.made)
add_custom_command(OUTPUT ${web_fonts_stamp}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/web/fonts.py ${PROJECT_SOURCE_DIR} ${QUIBO_WEB_FONTS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${web_fonts_stamp}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/fonts.py ${web_text_sources}
  COMMENT "Subsetting the fonts of the browser edition" VERBATIM)
add_custom_target(quibo_web_fonts DEPENDS ${web_fonts_stamp})

# The assets are preloaded into quibo.data and the page is laid out after the link, so a change of
# either links again.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/* ${PROJECT_SOURCE_DIR}/web/*
  ${PROJECT_SOURCE_DIR}/content/*)
add_executable(quibo src/app/web_main.cpp)
add_dependencies(quibo quibo_web_fonts)
# main() reaches the report (nlohmann) and pushes lifecycle events to SDL.
target_link_libraries(quibo PRIVATE quibo_app nlohmann_json::nlohmann_json PkgConfig::SDL2)
set_target_properties(quibo PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${QUIBO_PROGRAM_DIR}
  LINK_DEPENDS "${web_platform}/web_library.js;${web_platform}/web_pre.js;${web_fonts_stamp};${web_assets}")
# What every browser program links: the page's side of the platform and the data directory on IDBFS.
set(QUIBO_WEB_LINK_OPTIONS
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:--js-library ${web_platform}/web_library.js" "SHELL:--pre-js ${web_platform}/web_pre.js"
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,FS
)
target_link_options(quibo PRIVATE ${QUIBO_WEB_LINK_OPTIONS}
  # The functions the page calls.
  -sEXPORTED_FUNCTIONS=_main,_quibo_web_report,_quibo_web_lifecycle,_quibo_web_control_at,_malloc,_free
  # The game's read-only files at /assets, as on the desktop, without the developers' notes.
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets" "SHELL:--exclude-file *.md"
  "SHELL:--preload-file ${QUIBO_WEB_FONTS_DIR}@/assets/fonts"
  # The content repository's skins, which the page has copied into the sprite cache at a first start
  # (--bundled-skins).
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/skins")

# The site: the program under its digests, the page, the content repository, the icons and the
# service worker's list of every file.
add_custom_command(TARGET quibo POST_BUILD
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/web/stage.py ${PROJECT_SOURCE_DIR} ${QUIBO_PROGRAM_DIR}
    ${QUIBO_SITE_DIR} "--wasm-features=${QUIBO_WASM_FEATURES}"
  COMMENT "Laying out the page in ${QUIBO_SITE_DIR}" VERBATIM)

# The frame work of the engine's renderer against a bare SDL loop in the same browser (not built by
# default: cmake --build build-web --target render_bench; bench/web/web_figures.mjs runs it).
add_executable(render_bench EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/bench/web/render_bench.cpp)
target_include_directories(render_bench PRIVATE ${PROJECT_SOURCE_DIR}/bench)
target_link_libraries(render_bench PRIVATE quibo_app nlohmann_json::nlohmann_json PkgConfig::SDL2)
set_target_properties(render_bench PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
  LINK_DEPENDS "${web_platform}/web_library.js;${web_platform}/web_pre.js")
target_link_options(render_bench PRIVATE ${QUIBO_WEB_LINK_OPTIONS})
add_custom_command(TARGET render_bench POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/bench/web/render_bench.html ${CMAKE_BINARY_DIR}/bench/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/bench/web/render_bench_page.js ${CMAKE_BINARY_DIR}/bench/render_bench_page.js
  VERBATIM)
