# The render test poses the game's own camera rig over the district.
if(TARGET zk_render_tests_world_draw)
  target_link_libraries(zk_render_tests_world_draw PRIVATE zk_sim_scene)
endif()
