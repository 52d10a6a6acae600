# giflib-web.cmake -- giflib for the page's GIF of the walk, built with the page's compiler
# from Debian's source package of the version the runner links
#
# Fetched once per build tree with apt-get source (debian-source.cmake), as the page's
# libimagequant is, into build/<preset>/giflib. Sets MAZEWALK_WEB_GIF, and when ON the library mazewalk_web_giflib (the
# encoder's files only: the page writes GIFs, it reads none with it). Without the package the
# page is built without "Download as GIF", and configuring says why.

set(MAZEWALK_GIFLIB_VERSION "5.2.1-2.5+deb12u1" CACHE STRING
    "Debian version of the giflib source package built for the page")

set(gl_root ${CMAKE_BINARY_DIR}/giflib)
string(REGEX REPLACE "-[^-]*$" "" gl_upstream ${MAZEWALK_GIFLIB_VERSION})
set(gl_source ${gl_root}/package/giflib-${gl_upstream})
set(MAZEWALK_WEB_GIF OFF)

include(${CMAKE_CURRENT_LIST_DIR}/debian-source.cmake)
mazewalk_debian_source(giflib ${MAZEWALK_GIFLIB_VERSION} ${gl_root} giflib-${gl_upstream}/gif_lib.h
                       gl_problem)

if(gl_problem STREQUAL "")
    set(MAZEWALK_WEB_GIF ON)
    add_library(mazewalk_web_giflib STATIC
        ${gl_source}/egif_lib.c ${gl_source}/gif_err.c ${gl_source}/gif_hash.c
        ${gl_source}/gifalloc.c ${gl_source}/openbsd-reallocarray.c)
    # As the package's own build of the library.
    target_compile_options(mazewalk_web_giflib PRIVATE -std=gnu99 -O2 -w)
    target_include_directories(mazewalk_web_giflib SYSTEM PUBLIC ${gl_source})
    message(STATUS "mazewalk: the page's GIF writer: giflib ${MAZEWALK_GIFLIB_VERSION} from "
                   "${gl_source}")
else()
    message(STATUS "mazewalk: Download as GIF left out of the page: ${gl_problem}")
endif()
# For the page's tests, in a folder of their own.
set(MAZEWALK_WEB_GIF ${MAZEWALK_WEB_GIF} CACHE INTERNAL "the page makes GIFs")
