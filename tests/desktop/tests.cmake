# A player's first session in a real window on a virtual X display, driven by xdotool. Skipped (77)
# where Xvfb, xdotool or xwd are missing: the set-up (tools/bootstrap.sh) installs them. The window's
# captures, the report and the data directory stay in build/desktop-session for a person to look at.
add_test(NAME DesktopSession.BootMenuLevelRunAndTheMenuAfter
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/desktop_session.py $<TARGET_FILE:quibo> ${CMAKE_BINARY_DIR}/desktop-session)
set_tests_properties(DesktopSession.BootMenuLevelRunAndTheMenuAfter PROPERTIES
  LABELS desktop SKIP_RETURN_CODE 77 TIMEOUT 120 ENVIRONMENT "${QUIBO_TEST_ENVIRONMENT}"
  # Alone: a window that competes with every other test for the processors misses its waits.
  RUN_SERIAL TRUE)

# F11 on a virtual X display with no window manager: full screen covers the screen, the second F11
# gives the window back its size and place.
add_test(NAME DesktopWindow.F11FillsTheScreenAndRestoresTheWindowWithoutAWindowManager
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/fullscreen.py $<TARGET_FILE:quibo> ${CMAKE_BINARY_DIR}/desktop-fullscreen)
set_tests_properties(DesktopWindow.F11FillsTheScreenAndRestoresTheWindowWithoutAWindowManager PROPERTIES
  LABELS desktop SKIP_RETURN_CODE 77 TIMEOUT 60 ENVIRONMENT "${QUIBO_TEST_ENVIRONMENT}" RUN_SERIAL TRUE)
