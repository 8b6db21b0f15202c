# Every dependency comes from Debian's packages (the README's set-up installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
find_package(box2d REQUIRED)

add_library(quibo_deps INTERFACE)
target_link_libraries(quibo_deps INTERFACE PkgConfig::SDL2 PkgConfig::FONTCONFIG PkgConfig::CURL
  SQLite::SQLite3 nlohmann_json::nlohmann_json box2d::box2d Threads::Threads)
