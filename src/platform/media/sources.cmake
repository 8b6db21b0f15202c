target_sources(quibo_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/band_workers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/label_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout_figures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_surface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/media.cpp
  ${CMAKE_CURRENT_LIST_DIR}/physics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/png_chunks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/png_header.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prepared_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render_system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/renderer_image_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_capture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/skin_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sdl_runtime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/still_layer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sprite_animator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sprite_renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_contrast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tween.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view_anchor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui_painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_events.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_manager.cpp
)
# The browser finds its bundled fonts in a fixed chain (src/platform/web/).
if(NOT EMSCRIPTEN)
  target_sources(quibo_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fontconfig_fonts.cpp)
endif()
