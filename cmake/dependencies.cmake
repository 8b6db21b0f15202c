# Every dependency comes from Debian's packages (the README's set-up installs them). The browser
# edition builds the same libraries from Debian's source packages (tools/web/build-deps.sh).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/web_dependencies.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# Text shaping needs the bidi algorithm (fribidi) and HarfBuzz's Unicode data beside SDL2_ttf.
pkg_check_modules(QUIBO_TEXT REQUIRED IMPORTED_TARGET fribidi harfbuzz)
find_package(box2d REQUIRED)
# The window's place and size on an X display without a window manager (F11's full screen).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

# The third-party libraries of the platform layer: linked PRIVATE by quibo_platform, so that their
# include folders never reach the game's code.
add_library(quibo_deps INTERFACE)
target_link_libraries(quibo_deps INTERFACE PkgConfig::SDL2 PkgConfig::FONTCONFIG PkgConfig::CURL PkgConfig::QUIBO_TEXT
  PkgConfig::X11 SQLite::SQLite3 nlohmann_json::nlohmann_json box2d::box2d Threads::Threads)
