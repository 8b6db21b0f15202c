target_sources(quibo_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/replay_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rules_identity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_recorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_seeds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_state_hash.cpp
)
