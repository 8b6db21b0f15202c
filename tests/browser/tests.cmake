# The browser edition in Debian's chromium, headless, as a phone (390 x 844 CSS pixels, pixel ratio 3,
# touch), served on 127.0.0.1 by the test itself; driven over the DevTools protocol by
# browser_test.mjs. Skipped (77) when the browser edition is not built: `tools/web.sh --build-only`
# builds it into build-web/. Its screenshots and figures stay in build/browser-session.
set(QUIBO_WEB_SITE ${PROJECT_SOURCE_DIR}/build-web/site CACHE PATH "The built browser edition the browser test serves")
add_test(NAME Browser.PhoneSessionBootTouchRunReloadOffline
  COMMAND node ${CMAKE_CURRENT_LIST_DIR}/browser_test.mjs ${QUIBO_WEB_SITE}
    ${CMAKE_BINARY_DIR}/browser-session)
set_tests_properties(Browser.PhoneSessionBootTouchRunReloadOffline PROPERTIES
  LABELS browser SKIP_RETURN_CODE 77 TIMEOUT 300
  # Alone: the page's frames compete with every other test for the processors.
  RUN_SERIAL TRUE)

# A content server that fails, stalls, drips or answers junk: the boot still reaches Main.
add_test(NAME Browser.BootReachesMainPastABrokenContentServer
  COMMAND node ${CMAKE_CURRENT_LIST_DIR}/bad_content_test.mjs ${QUIBO_WEB_SITE})
set_tests_properties(Browser.BootReachesMainPastABrokenContentServer PROPERTIES
  LABELS browser SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)

# A browser that refuses storage: the game plays in memory and the page says so.
add_test(NAME Browser.WithoutStorageTheGamePlaysAndSaysSo
  COMMAND node ${CMAKE_CURRENT_LIST_DIR}/storage_refused_test.mjs ${QUIBO_WEB_SITE})
set_tests_properties(Browser.WithoutStorageTheGamePlaysAndSaysSo PROPERTIES
  LABELS browser SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL TRUE)

# Five screens (phones upright and sideways, a tablet): no bars, taps anywhere, gestures that the
# browser honours, back, and readable controls. Its screenshots go to build/browser-screens.
add_test(NAME Browser.EveryScreenFillsAndAnswersEveryGesture
  COMMAND node ${CMAKE_CURRENT_LIST_DIR}/screens_test.mjs ${QUIBO_WEB_SITE} ${CMAKE_BINARY_DIR}/browser-screens)
set_tests_properties(Browser.EveryScreenFillsAndAnswersEveryGesture PROPERTIES
  LABELS browser SKIP_RETURN_CODE 77 TIMEOUT 400 RUN_SERIAL TRUE)

# Replays cross between the builds: native runs checked in the browser, browser runs natively.
add_test(NAME Browser.ReplaysRecordedInEitherBuildMatchInTheOther
  COMMAND node ${CMAKE_CURRENT_LIST_DIR}/replay_test.mjs ${QUIBO_WEB_SITE} $<TARGET_FILE:quibo>)
set_tests_properties(Browser.ReplaysRecordedInEitherBuildMatchInTheOther PROPERTIES
  LABELS browser SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)

# A new version on a host that keeps scripts a week: the player runs it by the second start, never
# a mixed pair, and the offline copy is the new one.
add_test(NAME Browser.ANewVersionArrivesWholeByTheSecondStart
  COMMAND node ${CMAKE_CURRENT_LIST_DIR}/update_test.mjs ${QUIBO_WEB_SITE})
set_tests_properties(Browser.ANewVersionArrivesWholeByTheSecondStart PROPERTIES
  LABELS browser SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)

# Ten times: a tab closed 300 ms after a run with a score keeps that score.
add_test(NAME Browser.ATabClosedRightAfterARunKeepsItsScore
  COMMAND node ${CMAKE_CURRENT_LIST_DIR}/durable_saves_test.mjs ${QUIBO_WEB_SITE})
set_tests_properties(Browser.ATabClosedRightAfterARunKeepsItsScore PROPERTIES
  LABELS browser SKIP_RETURN_CODE 77 TIMEOUT 1500 RUN_SERIAL TRUE)

# One playing tab: a second tab takes the game over, the first saves and stops, the newer best survives.
add_test(NAME Browser.OneTabPlaysAndTheNewerBestSurvives
  COMMAND node ${CMAKE_CURRENT_LIST_DIR}/two_tabs_test.mjs ${QUIBO_WEB_SITE})
set_tests_properties(Browser.OneTabPlaysAndTheNewerBestSurvives PROPERTIES
  LABELS browser SKIP_RETURN_CODE 77 TIMEOUT 400 RUN_SERIAL TRUE)

# A 50 kB quota: the player is told once, nothing hangs, saving is tried again and lands later.
add_test(NAME Browser.AFullQuotaIsToldOnceAndRetried
  COMMAND node ${CMAKE_CURRENT_LIST_DIR}/storage_quota_test.mjs ${QUIBO_WEB_SITE})
set_tests_properties(Browser.AFullQuotaIsToldOnceAndRetried PROPERTIES
  LABELS browser SKIP_RETURN_CODE 77 TIMEOUT 240 RUN_SERIAL TRUE)

# An engine without tail calls plays; one that cannot play, and a bad address, get a plain message.
add_test(NAME Browser.OldEnginesAndBadAddressesGetAPlainMessage
  COMMAND node ${CMAKE_CURRENT_LIST_DIR}/old_engine_test.mjs ${QUIBO_WEB_SITE})
set_tests_properties(Browser.OldEnginesAndBadAddressesGetAPlainMessage PROPERTIES
  LABELS browser SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)

# Debian's Firefox ESR under Xvfb, over WebDriver BiDi: the boot reaches Main with a clean console.
add_test(NAME Browser.FirefoxBootsToMain
  COMMAND xvfb-run -a node --experimental-websocket ${CMAKE_CURRENT_LIST_DIR}/firefox_test.mjs ${QUIBO_WEB_SITE})
set_tests_properties(Browser.FirefoxBootsToMain PROPERTIES
  LABELS browser SKIP_RETURN_CODE 77 TIMEOUT 240 RUN_SERIAL TRUE)

# Served by quibo-server: the page plays on its own origin's games server, which accepts its runs.
add_test(NAME Browser.ServedByTheGamesServerItsRunsAreAccepted
  COMMAND node ${CMAKE_CURRENT_LIST_DIR}/online_test.mjs ${QUIBO_WEB_SITE} $<TARGET_FILE:quibo-server>)
set_tests_properties(Browser.ServedByTheGamesServerItsRunsAreAccepted PROPERTIES
  LABELS browser SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)
