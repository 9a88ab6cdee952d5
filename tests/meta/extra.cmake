# The briefing's play-through listens to the stand-in voice lines of the build tree.
if(TARGET zk_tests_meta)
  add_dependencies(zk_tests_meta zk_stand_in_sounds)
endif()
# The picture test reads the stand-in art and portrait tables and needs the pictures drawn.
if(TARGET zk_tests_meta)
  target_sources(zk_tests_meta PRIVATE ${CMAKE_SOURCE_DIR}/tools/art/art_catalog.cpp
                                       ${CMAKE_SOURCE_DIR}/tools/chars/portrait_paths.cpp)
  add_dependencies(zk_tests_meta zk_stand_in_art zk_stand_in_chars)
endif()
# The home's render tests draw the build's generated pictures (units sheet, map, stage art).
if(TARGET zk_render_tests_meta)
  add_dependencies(zk_render_tests_meta zk_stand_in_art zk_stand_in_chars)
endif()
