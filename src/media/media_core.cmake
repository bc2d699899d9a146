# The media layer's part without Qt: the player's side of the metafile decoder process, our own
# checks of metafiles and the sound files' kinds. Plain C++ and POSIX, so that talewright-tool
# (also in the build without the GUI) converts media by the player's rules and through the
# player's sandbox. Included from src/media and from tools.
include_guard(GLOBAL)
include(GNUInstallDirs)
set(tw_media_core_sources
    ${CMAKE_CURRENT_LIST_DIR}/metafile_check_dib.cpp
    ${CMAKE_CURRENT_LIST_DIR}/metafile_check_emf.cpp
    ${CMAKE_CURRENT_LIST_DIR}/metafile_check_wmf.cpp
    ${CMAKE_CURRENT_LIST_DIR}/metafile_client.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sound_file_check.cpp)
add_library(tw_media_core STATIC ${tw_media_core_sources})
target_include_directories(tw_media_core PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tw_media_core PUBLIC tw_base PRIVATE tw_platform tw_warnings)

# The helper is installed where programs keep their private helpers, not on the user's PATH;
# the programs find it through the path from their own folder to that one.
set(tw_metafile_helper_dir ${CMAKE_INSTALL_LIBEXECDIR}/talewright)
file(RELATIVE_PATH tw_helper_from_bindir ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${tw_metafile_helper_dir})
target_compile_definitions(tw_media_core PRIVATE
    TW_METAFILE_HELPER_FROM_BINDIR="${tw_helper_from_bindir}")
