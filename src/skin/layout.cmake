# The skin's schema reader, colour rule and window layout: plain values, no Qt, so that
# talewright-tool, the strict no-GUI build and any front end share them. Included from
# src/skin and, when the GUI is off, from tools.
include_guard(GLOBAL)
set(tw_skin_layout_sources
    ${CMAKE_CURRENT_LIST_DIR}/builtin_picture_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/colour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/picture_header.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_schema.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/window_shape.cpp)
add_library(tw_skin_layout STATIC ${tw_skin_layout_sources})
target_include_directories(tw_skin_layout PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tw_skin_layout PUBLIC tw_formats PRIVATE tw_warnings)
