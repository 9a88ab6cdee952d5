# Tools that draw with the services' painters.
if(TARGET camo_gen)
  target_link_libraries(camo_gen PRIVATE zk_services)
endif()
if(TARGET chars_gen)
  target_link_libraries(chars_gen PRIVATE zk_chars)
endif()
# The screen pictures' drawings are shared with the tests that look for them.
if(TARGET art_gen)
  target_sources(art_gen PRIVATE ${CMAKE_SOURCE_DIR}/tools/art/art_catalog.cpp)
endif()
if(TARGET city_tex_gen)
  target_link_libraries(city_tex_gen PRIVATE PkgConfig::WEBP)
endif()
