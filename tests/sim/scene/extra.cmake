# The game-scene tests read the stand-in character kinds and drone textures of the build tree.
foreach(t zk_tests_sim_scene zk_render_tests_sim_scene)
  if(TARGET ${t})
    add_dependencies(${t} zk_stand_in_chars zk_stand_in_drone)
  endif()
endforeach()
