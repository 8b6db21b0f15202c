# Installation layout and the Debian package.
#
# The game finds its read-only data relative to its own executable: `../share/quibo/assets`, and the
# bundled content repository as `content/` beside that. The destinations below are therefore fixed
# relative paths (not GNUInstallDirs variables that a distribution may point elsewhere), which keeps
# an installation relocatable: any --prefix works with no option on the game's command line.

set(QUIBO_INSTALL_DATA share/quibo)

install(TARGETS quibo RUNTIME DESTINATION bin)
# ASSETS.md documents the generated art for developers; the game never reads it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${QUIBO_INSTALL_DATA}/assets
  PATTERN ASSETS.md EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${QUIBO_INSTALL_DATA}/content)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quibo.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/sprites/ui/app_icon_256.png
  DESTINATION share/icons/hicolor/256x256/apps RENAME quibo.png)

# The maintainer line of the package; a release sets its own.
set(QUIBO_PACKAGE_MAINTAINER "Quibo maintainers <maintainers@quibo.invalid>" CACHE STRING
  "Maintainer field of the Debian package: a name and an e-mail address")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quibo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quibo")
set(CPACK_PACKAGE_CONTACT ${QUIBO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-tap arcade game with a hero built of bricks")
set(CPACK_PACKAGE_DESCRIPTION
  "Quibo, a little hero built of bricks, stands on a column of four endlessly
scrolling brick rows; a tap makes it jump to the row above. Fruit scores, a
hole drops you a row, a wall pushes you back, a bomb costs a life.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUIBO_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The packages that hold the libraries the game links (its ELF NEEDED entries; the packaging test
# checks that every one is listed) and the fonts its text falls back through. Lower bounds: those
# dpkg-shlibdeps derives from the symbols the game uses, raised where the code needs more than a
# symbol shows: curl 7.85 for CURLOPT_PROTOCOLS_STR (older versions ignore the protocol limit),
# SDL 2.26 and SDL_ttf 2.20 with HarfBuzz as the game is built and tested against.
set(QUIBO_DEBIAN_DEPENDS
  "libc6 (>= 2.35)"
  "libstdc++6 (>= 12)"
  "libgcc-s1 (>= 3.0)"
  "libsdl2-2.0-0 (>= 2.26.0)"
  "libsdl2-image-2.0-0 (>= 2.0.5)"
  "libsdl2-ttf-2.0-0 (>= 2.20.0)"
  "libsdl2-mixer-2.0-0 (>= 2.6.0)"
  "libfontconfig1 (>= 2.12.6)"
  "libfreetype6 (>= 2.2.1)"  # on the link line with fontconfig; sanitizer builds record it as needed
  "libbox2d2 (>= 2.4.1)"
  "libcurl4 (>= 7.85.0)"
  "libsqlite3-0 (>= 3.5.9)"
  "libfribidi0 (>= 1.0.0)"
  "libharfbuzz0b (>= 0.9.9)"
  libx11-6  # full screen without a window manager; the symbols used are all in its first version
  fonts-noto-core
  fonts-noto-cjk
  fonts-dejavu-core)
list(JOIN QUIBO_DEBIAN_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)
