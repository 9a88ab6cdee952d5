# The installed game: cmake --install into a temporary prefix, then a battle and a picture from
# there (under SDL's offscreen driver).
add_test(NAME installed_game
         COMMAND ${ZK_ISOLATE} ${CMAKE_SOURCE_DIR}/tests/scenes/installed_game_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(installed_game PROPERTIES TIMEOUT 300 LABELS "install;render")
