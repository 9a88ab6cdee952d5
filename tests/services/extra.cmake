# The stand-in sounds are read from the build tree by the audio service's tests.
if(TARGET zk_tests_services)
  add_dependencies(zk_tests_services zk_stand_in_sounds)
endif()
