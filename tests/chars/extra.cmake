# The renderer tests read the stand-in kinds and manifest from the build tree's content folder.
if(TARGET zk_tests_chars)
  add_dependencies(zk_tests_chars zk_stand_in_chars)
endif()
if(TARGET zk_render_tests_chars)
  add_dependencies(zk_render_tests_chars zk_stand_in_chars)
endif()
