# Tools that draw with the services' painters.
if(TARGET camo_gen)
  target_link_libraries(camo_gen PRIVATE zk_services)
endif()
if(TARGET chars_gen)
  target_link_libraries(chars_gen PRIVATE zk_chars)
endif()
# The sound generator: its synthesis parts, the briefing's tables it speaks from, and the speech
# synthesiser when the system has it (without it the voices stay tones).
if(TARGET sound_gen)
  target_sources(sound_gen PRIVATE ${CMAKE_SOURCE_DIR}/tools/sound/music.cpp ${CMAKE_SOURCE_DIR}/tools/sound/speech.cpp)
  target_include_directories(sound_gen PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(sound_gen PRIVATE zk_meta_data)
  # The generator runs at every build of the sounds: optimised even in debug builds.
  target_compile_options(sound_gen PRIVATE -O2)
  find_path(ZK_ESPEAK_INCLUDE espeak-ng/speak_lib.h)
  find_library(ZK_ESPEAK_LIB espeak-ng)
  if(ZK_ESPEAK_INCLUDE AND ZK_ESPEAK_LIB)
    target_compile_definitions(sound_gen PRIVATE ZK_HAVE_SPEECH=1)
    target_include_directories(sound_gen PRIVATE ${ZK_ESPEAK_INCLUDE})
    target_link_libraries(sound_gen PRIVATE ${ZK_ESPEAK_LIB})
  else()
    message(STATUS "Speech synthesiser (libespeak-ng) not found: the stand-in voices stay tones")
  endif()
endif()
# The character generator's parts live in tools/chars/.
if(TARGET chars_gen)
  target_sources(chars_gen PRIVATE ${CMAKE_SOURCE_DIR}/tools/chars/rig.cpp ${CMAKE_SOURCE_DIR}/tools/chars/body.cpp
                                   ${CMAKE_SOURCE_DIR}/tools/chars/paint.cpp ${CMAKE_SOURCE_DIR}/tools/chars/portrait.cpp
                                   ${CMAKE_SOURCE_DIR}/tools/chars/portrait_paths.cpp)
  target_include_directories(chars_gen PRIVATE ${CMAKE_SOURCE_DIR})
endif()
# The screen pictures' drawings are shared with the tests that look for them.
if(TARGET art_gen)
  target_sources(art_gen PRIVATE ${CMAKE_SOURCE_DIR}/tools/art/art_catalog.cpp)
endif()
