# The briefing's play-through listens to the stand-in voice lines of the build tree.
if(TARGET zk_tests_meta)
  add_dependencies(zk_tests_meta zk_stand_in_sounds)
endif()
# The picture test reads the stand-in art table and needs the pictures drawn.
if(TARGET zk_tests_meta)
  target_sources(zk_tests_meta PRIVATE ${CMAKE_SOURCE_DIR}/tools/art/art_catalog.cpp)
  add_dependencies(zk_tests_meta zk_stand_in_art)
endif()
