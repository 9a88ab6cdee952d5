# Fuzz targets of the file readers (libFuzzer, which needs clang): each is built straight from the
# sources it reads with, run for a short bounded time by ctest, and every input kept under
# crashes/<name>/ is replayed as a test case of its own.
find_program(ZK_CLANGXX NAMES clang++ clang++-14 clang++-15 clang++-16)
if(NOT ZK_CLANGXX)
  message(STATUS "Fuzz targets skipped: clang++ not found")
  return()
endif()

set(ZK_FUZZ_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz)
set(ZK_FUZZ_CORE ${CMAKE_SOURCE_DIR}/engine/core/json.cpp ${CMAKE_SOURCE_DIR}/engine/core/config_file.cpp
    ${CMAKE_SOURCE_DIR}/engine/core/user_files.cpp ${CMAKE_SOURCE_DIR}/engine/core/log.cpp)
set(ZK_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz target runs under ctest")
set(zk_fuzz_bins)
set(ZK_FUZZ_SOURCES_kit_reader ${CMAKE_SOURCE_DIR}/world/kit_mesh.cpp)
set(ZK_FUZZ_SOURCES_auto_script ${CMAKE_SOURCE_DIR}/sim/auto_script.cpp)
file(GLOB zk_fuzz_scene ${CMAKE_SOURCE_DIR}/engine/scene/*.cpp)
set(ZK_FUZZ_SOURCES_save_loader ${CMAKE_SOURCE_DIR}/services/save.cpp ${CMAKE_SOURCE_DIR}/services/service_lookup.cpp
    ${CMAKE_SOURCE_DIR}/engine/core/args.cpp ${zk_fuzz_scene})
# The generated kit pieces seed the kit reader (they exist once the build has made them).
set(ZK_FUZZ_SEEDS_kit_reader ${CMAKE_BINARY_DIR}/assets/gen/world/kit)
foreach(name json_reader config_reader kit_reader auto_script save_loader)
  set(bin ${CMAKE_BINARY_DIR}/fuzz/${name}_fuzz)
  set(extra ${ZK_FUZZ_SOURCES_${name}})
  add_custom_command(
    OUTPUT ${bin}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fuzz/corpus_${name}
    COMMAND ${ZK_CLANGXX} -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined,float-cast-overflow
            -fno-sanitize-recover=undefined -I${CMAKE_SOURCE_DIR} ${ZK_FUZZ_DIR}/${name}_fuzz.cpp ${ZK_FUZZ_CORE}
            ${extra} -o ${bin}
    DEPENDS ${ZK_FUZZ_DIR}/${name}_fuzz.cpp ${ZK_FUZZ_CORE} ${extra}
    COMMENT "Building fuzz target ${name}")
  list(APPEND zk_fuzz_bins ${bin})
  add_test(NAME fuzz.${name}
           COMMAND ${bin} -max_total_time=${ZK_FUZZ_SECONDS} -rss_limit_mb=2048 -max_len=65536
                   ${CMAKE_BINARY_DIR}/fuzz/corpus_${name} ${ZK_FUZZ_DIR}/seeds/${name} ${ZK_FUZZ_SEEDS_${name}})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 120
                       ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
  file(GLOB crashes ${ZK_FUZZ_DIR}/crashes/${name}/*)
  foreach(c ${crashes})
    get_filename_component(cname ${c} NAME)
    add_test(NAME fuzz.${name}.${cname} COMMAND ${bin} ${c})
    set_tests_properties(fuzz.${name}.${cname} PROPERTIES LABELS fuzz)
  endforeach()
endforeach()
add_custom_target(zk_fuzz ALL DEPENDS ${zk_fuzz_bins})
