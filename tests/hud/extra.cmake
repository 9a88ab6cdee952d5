# The squad cards' stand-in portraits are read from the build tree's content folder.
if(TARGET zk_tests_hud)
  add_dependencies(zk_tests_hud zk_stand_in_icons)
endif()
# The HUD's picture walk reads the stand-in art and portrait tables and needs the pictures drawn.
if(TARGET zk_tests_hud)
  target_sources(zk_tests_hud PRIVATE ${CMAKE_SOURCE_DIR}/tools/art/art_catalog.cpp
                                      ${CMAKE_SOURCE_DIR}/tools/chars/portrait_paths.cpp)
  add_dependencies(zk_tests_hud zk_stand_in_art zk_stand_in_chars)
endif()
