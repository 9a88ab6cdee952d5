# The game-scene tests read the stand-in character kinds and drone textures of the build tree.
if(TARGET zk_tests_sim_scene)
  add_dependencies(zk_tests_sim_scene zk_stand_in_chars zk_stand_in_drone)
endif()
