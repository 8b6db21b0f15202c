# The layers that the build cannot enforce by include folders (cmake -P, with SOURCE_DIR set to a
# tree with a src/ folder: the project's own, or a test's fixture):
#  - only src/platform/, src/app/ and src/server/ (the games server, a program of its own) include
#    third-party headers: Box2D, curl, SQLite, nlohmann and fontconfig sit in the system's include
#    folder, where every target sees them;
#  - no header of src/platform/ includes nlohmann's json.hpp (game code includes those headers);
#  - no code outside src/platform/ and src/app/ names a platform's implementation of a service (the
#    desktop's, the local ones, the games server's client) or includes its header or one of
#    src/platform/desktop/ or web/: the game reaches the platform only through its interfaces;
#  - no code outside src/platform/ includes a header of an internal/ folder of the platform;
#  - no file of src/platform/web/ or src/app/web_* names a desktop class;
#  - src/platform/ includes nothing of the game, the app or the server;
#  - each game folder includes only its own headers and those of the folders below it, in this order
#    from the bottom: the game state and the texts; the service hub and the boot; gameplay; the menus
#    and the run's record; the scenes; the re-simulation of recorded runs (which builds scenes).
# Prints every offending line and fails when there is one.
set(game_tiers "state|localisation" "services|boot" "gameplay" "menus|replay" "scenes" "simulation")
set(game_folders "")
foreach(tier ${game_tiers})
  list(APPEND game_folders ${tier})
endforeach()
list(JOIN game_folders "|" game_folders)

# The folders a file of `folder` may include: its own tier's own folder and every lower tier.
function(allowed_folders folder out)
  set(allowed "")
  foreach(tier ${game_tiers})
    if(folder MATCHES "^(${tier})$")
      set(${out} "${allowed}|${folder}" PARENT_SCOPE)
      return()
    endif()
    string(APPEND allowed "|${tier}")
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(third_party "#include [<\"](SDL|box2d|curl|sqlite3|nlohmann|hb|fribidi|fontconfig)")
set(desktop_name "Desktop[A-Z][A-Za-z]*|CurlHttpClient")
set(implementation_name "${desktop_name}|Local(Advertising|GamesService|Notifications|Review)|OnlineGamesService")
set(implementation "(#include \"platform/(desktop/|web/|services/local_|services/online_)|${implementation_name})")
set(internal "#include \"platform/([a-z_]+/)*internal/")
set(outside_platform "#include \"(${game_folders}|app|server)/")
set(offences "")
foreach(source ${sources})
  string(REGEX MATCH "^src/(platform|app|server)/" privileged "${source}")
  string(REGEX MATCH "^src/([a-z_]+)/" top "${source}")
  set(folder "${CMAKE_MATCH_1}")
  set(game_allowed "")
  if(folder MATCHES "^(${game_folders})$")
    allowed_folders(${folder} game_allowed)
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines)
  foreach(line ${lines})
    if(NOT privileged AND line MATCHES "${third_party}")
      string(APPEND offences "\n  ${source}: ${line}  (a third-party header outside the platform)")
    endif()
    if(NOT privileged AND line MATCHES "${implementation}")
      string(APPEND offences "\n  ${source}: ${line}  (a platform's own implementation outside the platform)")
    endif()
    if(NOT folder STREQUAL "platform" AND line MATCHES "${internal}")
      string(APPEND offences "\n  ${source}: ${line}  (an internal platform header outside the platform)")
    endif()
    if(source MATCHES "^src/(platform/web/|app/web_)" AND line MATCHES "${desktop_name}")
      string(APPEND offences "\n  ${source}: ${line}  (a desktop class in the browser's code)")
    endif()
    if(source MATCHES "^src/platform/.*\\.h$" AND line MATCHES "#include [<\"]nlohmann/json\\.hpp")
      string(APPEND offences "\n  ${source}: ${line}  (the JSON library in a platform header)")
    endif()
    if(folder STREQUAL "platform" AND line MATCHES "${outside_platform}")
      string(APPEND offences "\n  ${source}: ${line}  (the platform including the code above it)")
    endif()
    if(game_allowed AND line MATCHES "^#include \"([a-z_]+)/")
      set(included "${CMAKE_MATCH_1}")
      if(included MATCHES "^(${game_folders}|app|server)$" AND NOT included MATCHES "^(${game_allowed})$")
        string(APPEND offences "\n  ${source}: ${line}  (${folder}/ including ${included}/, which is not below it)")
      endif()
    endif()
  endforeach()
endforeach()
if(offences)
  message(FATAL_ERROR "Layering broken:${offences}")
endif()
