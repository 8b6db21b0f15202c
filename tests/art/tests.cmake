# The committed art and sounds: catalogue and content agree, sizes, tints, no clipping, a seamless loop.
add_test(NAME ArtAssets.CommittedFilesPassTheirChecks
  COMMAND /usr/bin/python3 -m unittest discover -s ${CMAKE_SOURCE_DIR}/tools/art -p test_*.py
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
