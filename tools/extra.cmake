# Tools that draw with the services' painters.
if(TARGET camo_gen)
  target_link_libraries(camo_gen PRIVATE zk_services)
endif()
if(TARGET chars_gen)
  target_link_libraries(chars_gen PRIVATE zk_chars)
endif()
