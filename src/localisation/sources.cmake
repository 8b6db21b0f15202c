target_sources(quibo_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/json_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language_code.cpp
  ${CMAKE_CURRENT_LIST_DIR}/translation_table.cpp
  # The device language is a platform fact; its reader is listed here, beside its only user.
  ${CMAKE_CURRENT_LIST_DIR}/../platform/io/device_language.cpp
)
