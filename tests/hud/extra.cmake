# The squad cards' stand-in portraits are read from the build tree's content folder.
if(TARGET zk_tests_hud)
  add_dependencies(zk_tests_hud zk_stand_in_icons)
endif()
