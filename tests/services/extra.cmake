# The stand-in sounds and camouflage pictures are read from the build tree by the services' tests.
if(TARGET zk_tests_services)
  add_dependencies(zk_tests_services zk_stand_in_sounds zk_stand_in_camo)
endif()
