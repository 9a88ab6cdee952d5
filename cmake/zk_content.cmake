# The build tree's content folder: everything the game reads at run time, laid out as in an
# install prefix (share/zarmouk, found from the executable as ../share/zarmouk), so a build tree
# anywhere on the machine runs like an installed game. The generators write their stand-in
# content into ${CMAKE_BINARY_DIR}/assets, which the content folder links to as its "assets";
# the committed content (fonts), the scene files and every shader are copied in from the source
# tree, so a new shader folder or font needs no edit here.
set(ZK_CONTENT_SUBDIR share/zarmouk)
set(ZK_CONTENT_DIR ${CMAKE_BINARY_DIR}/${ZK_CONTENT_SUBDIR})
set(ZK_CODE_DIRS engine world sim chars hud services meta scenes)

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/assets ${ZK_CONTENT_DIR})
if(NOT IS_SYMLINK ${ZK_CONTENT_DIR}/assets AND NOT EXISTS ${ZK_CONTENT_DIR}/assets)
  file(RELATIVE_PATH zk_assets_link ${ZK_CONTENT_DIR} ${CMAKE_BINARY_DIR}/assets)
  file(CREATE_LINK ${zk_assets_link} ${ZK_CONTENT_DIR}/assets SYMBOLIC)
endif()

set(zk_shader_globs)
foreach(dir ${ZK_CODE_DIRS})
  list(APPEND zk_shader_globs ${CMAKE_SOURCE_DIR}/${dir}/*.glsl)
endforeach()
file(GLOB_RECURSE zk_shaders RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${zk_shader_globs})
file(GLOB zk_scene_files RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scenes/*.json)
file(GLOB_RECURSE zk_committed RELATIVE ${CMAKE_SOURCE_DIR}/assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)

set(zk_content_files)
function(zk_content_copy src dst)
  add_custom_command(OUTPUT ${dst} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dst}
                     DEPENDS ${src} VERBATIM)
  set(zk_content_files ${zk_content_files} ${dst} PARENT_SCOPE)
endfunction()
foreach(rel ${zk_shaders} ${zk_scene_files})
  zk_content_copy(${CMAKE_SOURCE_DIR}/${rel} ${ZK_CONTENT_DIR}/${rel})
endforeach()
foreach(rel ${zk_committed})
  zk_content_copy(${CMAKE_SOURCE_DIR}/assets/${rel} ${CMAKE_BINARY_DIR}/assets/${rel})
endforeach()
add_custom_target(zk_content ALL DEPENDS ${zk_content_files})
