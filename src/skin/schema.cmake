# The skin schema reader and colour rule: plain values, no Qt, so that talewright-tool can use
# them without the GUI libraries. Included from src/skin and, when the GUI is off, from tools.
include_guard(GLOBAL)
set(tw_skin_schema_sources
    ${CMAKE_CURRENT_LIST_DIR}/colour.cpp
    ${CMAKE_CURRENT_LIST_DIR}/skin_schema.cpp)
add_library(tw_skin_schema STATIC ${tw_skin_schema_sources})
target_include_directories(tw_skin_schema PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(tw_skin_schema PUBLIC tw_formats PRIVATE tw_warnings)
