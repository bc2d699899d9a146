# Texts of the about window, set when the program is built. They name the project, not a
# person; a packager may set them to the maintainer's name and address.
set(TW_ABOUT_AUTHOR "Talewright Reader" CACHE STRING "Author line of the about window")
set(TW_ABOUT_MAIL "talewright@example.org" CACHE STRING "Mail address of the about window's link")
set(TW_ABOUT_COPYRIGHT "(c) 2026 Talewright Reader" CACHE STRING
    "Copyright line of the about window, with the year")
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/windows/about_window.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             "TW_ABOUT_AUTHOR=\"${TW_ABOUT_AUTHOR}\""
             "TW_ABOUT_MAIL=\"${TW_ABOUT_MAIL}\""
             "TW_ABOUT_COPYRIGHT=\"${TW_ABOUT_COPYRIGHT}\"")
