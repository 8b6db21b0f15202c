# The browser edition's libraries: static WebAssembly builds in the prefix that
# tools/web/build-deps.sh makes (given as the initial cache, -C PREFIX/quibo-web-deps.cmake). There is
# no fontconfig (the fonts are bundled, see src/platform/web/) and no curl (HTTP is the Fetch API).
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
pkg_check_modules(QUIBO_TEXT REQUIRED IMPORTED_TARGET fribidi harfbuzz)
find_package(box2d REQUIRED)

# The page has no shared memory, so the build has no threads: an empty target stands for them.
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(quibo_deps INTERFACE)
target_link_libraries(quibo_deps INTERFACE PkgConfig::SDL2 PkgConfig::QUIBO_TEXT SQLite::SQLite3
  nlohmann_json::nlohmann_json box2d::box2d)
