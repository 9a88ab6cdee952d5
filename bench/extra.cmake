# Benchmarks that play on the generated districts need the battle's scene seam.
if(TARGET ops_bench)
  target_link_libraries(ops_bench PRIVATE zk_sim_scene)
endif()
if(TARGET services_bench)
  target_link_libraries(services_bench PRIVATE zk_services)
endif()
