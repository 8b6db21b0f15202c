target_sources(quibo_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/hero_animation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hub_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/letsup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_cam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_cam_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_play.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_bot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_start.cpp
)
