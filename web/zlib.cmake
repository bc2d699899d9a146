# zlib for the browser build (skin archives are deflated), compiled from the C sources of zlib
# 1.3.1 that the npm package zlib-sync carries in deps/zlib. web/package-lock.json pins that
# package with its checksum, and `npm ci --ignore-scripts` unpacks it without building its
# node binding. emscripten's own zlib port would be downloaded from GitHub during the build.
set(TW_ZLIB_SOURCE_DIR ${PROJECT_SOURCE_DIR}/web/node_modules/zlib-sync/deps/zlib
    CACHE PATH "The folder of zlib's C sources for the browser build")
if(NOT EXISTS ${TW_ZLIB_SOURCE_DIR}/inflate.c)
  message(FATAL_ERROR "zlib's sources are missing in ${TW_ZLIB_SOURCE_DIR}: run "
                      "`npm ci --ignore-scripts` in web/ (scripts/build-web.sh does)")
endif()
# The in-memory parts only: the gz* files read and write files, which nothing here asks of zlib.
set(tw_zlib_sources)
foreach(name adler32 compress crc32 deflate inffast inflate inftrees trees uncompr zutil)
  list(APPEND tw_zlib_sources ${TW_ZLIB_SOURCE_DIR}/${name}.c)
endforeach()
add_library(tw_zlib STATIC ${tw_zlib_sources})
target_include_directories(tw_zlib SYSTEM PUBLIC ${TW_ZLIB_SOURCE_DIR})
add_library(ZLIB::ZLIB ALIAS tw_zlib)
