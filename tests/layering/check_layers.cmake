# The layers that the build cannot enforce by include folders (cmake -P, with SOURCE_DIR set):
#  - only src/platform/, src/app/ and src/server/ (the games server, a program of its own) include
#    third-party headers: Box2D, curl, SQLite, nlohmann and fontconfig sit in the system's include
#    folder, where every target sees them;
#  - no header of src/platform/ includes nlohmann's json.hpp (game code includes those headers);
#  - no code outside src/platform/ and src/app/ names a desktop implementation or includes its
#    header: the game reaches the platform only through its interfaces.
# Prints every offending line and fails when there is one.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(third_party "#include [<\"](SDL|box2d|curl|sqlite3|nlohmann|hb|fribidi|fontconfig)")
set(desktop "(#include \"platform/(services/desktop_|io/curl_)|Desktop[A-Z][A-Za-z]*|CurlHttpClient)")
set(offences "")
foreach(source ${sources})
  string(REGEX MATCH "^src/(platform|app|server)/" privileged "${source}")
  file(STRINGS ${SOURCE_DIR}/${source} lines)
  foreach(line ${lines})
    if(NOT privileged AND line MATCHES "${third_party}")
      string(APPEND offences "\n  ${source}: ${line}  (a third-party header outside the platform)")
    endif()
    if(NOT privileged AND line MATCHES "${desktop}")
      string(APPEND offences "\n  ${source}: ${line}  (a desktop implementation outside the platform)")
    endif()
    if(source MATCHES "^src/platform/.*\\.h$" AND line MATCHES "#include [<\"]nlohmann/json\\.hpp")
      string(APPEND offences "\n  ${source}: ${line}  (the JSON library in a platform header)")
    endif()
  endforeach()
endforeach()
if(offences)
  message(FATAL_ERROR "Layering broken:${offences}")
endif()
