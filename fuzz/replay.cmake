# Replays the fuzz regression corpus in the normal test suite: each fuzz target's source is
# built with the normal compiler into a small driver (replay_main.cpp) that feeds it every file
# of fuzz/regression/<target>/, of the corpus kept from the campaigns (fuzz/corpus/<target>/)
# and of the target's seed folders, one CTest test per target. A file added to
# fuzz/regression/<target>/ is replayed from the next test run on.
set(tw_fuzz_dir ${PROJECT_SOURCE_DIR}/fuzz)

# tw_add_fuzz_replay(<target> LIBRARIES <libs...> [INPUTS <files or folders...>])
function(tw_add_fuzz_replay target)
  cmake_parse_arguments(PARSE_ARGV 1 replay "" "" "LIBRARIES;INPUTS")
  set(name ${target}_fuzz_replay)
  add_executable(${name} ${tw_fuzz_dir}/replay_main.cpp ${tw_fuzz_dir}/${target}_fuzz.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}
                             ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${replay_LIBRARIES} tw_warnings)
  add_test(NAME fuzz_replay.${target}
           COMMAND ${name} ${tw_fuzz_dir}/regression/${target} ${tw_fuzz_dir}/corpus/${target}
                   ${replay_INPUTS})
  set_tests_properties(fuzz_replay.${target} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy" TIMEOUT 600)
endfunction()

set(tw_test_data ${PROJECT_SOURCE_DIR}/tests/data)
tw_add_fuzz_replay(zip_reader LIBRARIES tw_formats INPUTS ${tw_test_data}/zip)
tw_add_fuzz_replay(ini LIBRARIES tw_formats INPUTS ${PROJECT_SOURCE_DIR}/demo/demo.ini)
tw_add_fuzz_replay(cipher LIBRARIES tw_formats)
tw_add_fuzz_replay(save_file LIBRARIES tw_engine
                   INPUTS ${PROJECT_SOURCE_DIR}/tests/golden/save_refused/cut.sav
                          ${PROJECT_SOURCE_DIR}/tests/golden/save_refused/noise.sav)
tw_add_fuzz_replay(path_resolver LIBRARIES tw_platform)
tw_add_fuzz_replay(game LIBRARIES tw_engine tw_default_skin)
tw_add_fuzz_replay(window_layout LIBRARIES tw_skin_layout INPUTS ${tw_fuzz_dir}/regression/skin)
if(TARGET tw_app)
  tw_add_fuzz_replay(picture LIBRARIES tw_media
                     INPUTS ${tw_test_data}/media ${tw_test_data}/skin)
  tw_add_fuzz_replay(gif_animation LIBRARIES tw_media INPUTS ${tw_test_data}/media)
  tw_add_fuzz_replay(sound_check LIBRARIES tw_media INPUTS ${tw_test_data}/media)
  tw_add_fuzz_replay(metafile LIBRARIES tw_media INPUTS ${tw_test_data}/media)
  target_compile_definitions(metafile_fuzz_replay PRIVATE
      TW_METAFILE_HELPER_PATH="$<TARGET_FILE:talewright-metafile-helper>")
  add_dependencies(metafile_fuzz_replay talewright-metafile-helper)
  tw_add_fuzz_replay(item_icon LIBRARIES tw_app INPUTS ${tw_test_data}/media)
  tw_add_fuzz_replay(skin LIBRARIES tw_app)
  tw_add_fuzz_replay(settings LIBRARIES tw_app)
endif()
