# Tools that draw with the services' painters.
if(TARGET camo_gen)
  target_link_libraries(camo_gen PRIVATE zk_services)
endif()
if(TARGET chars_gen)
  target_link_libraries(chars_gen PRIVATE zk_chars)
endif()
# The character generator's parts live in tools/chars/.
if(TARGET chars_gen)
  target_sources(chars_gen PRIVATE ${CMAKE_SOURCE_DIR}/tools/chars/rig.cpp ${CMAKE_SOURCE_DIR}/tools/chars/body.cpp
                                   ${CMAKE_SOURCE_DIR}/tools/chars/paint.cpp ${CMAKE_SOURCE_DIR}/tools/chars/portrait.cpp)
  target_include_directories(chars_gen PRIVATE ${CMAKE_SOURCE_DIR})
endif()
