# The briefing's play-through listens to the stand-in voice lines of the build tree.
if(TARGET zk_tests_meta)
  add_dependencies(zk_tests_meta zk_stand_in_sounds)
endif()
