# giflib-web.cmake -- giflib for the page's GIF of the walk, built with the page's compiler
# from Debian's source package of the version the runner links
#
# Fetched once per build tree with apt-get source, as the page's libimagequant is (through a
# source list, lists and cache of the tree's own, build/<preset>/giflib/apt), from the same
# deb-src line. Sets MAZEWALK_WEB_GIF, and when ON the library mazewalk_web_giflib (the
# encoder's files only: the page writes GIFs, it reads none with it). Without the package the
# page is built without "Download as GIF", and configuring says why.

set(MAZEWALK_GIFLIB_VERSION "5.2.1-2.5+deb12u1" CACHE STRING
    "Debian version of the giflib source package built for the page")

set(gl_root ${CMAKE_BINARY_DIR}/giflib)
string(REGEX REPLACE "-[^-]*$" "" gl_upstream ${MAZEWALK_GIFLIB_VERSION})
set(gl_source ${gl_root}/package/giflib-${gl_upstream})
set(MAZEWALK_WEB_GIF OFF)

if(NOT EXISTS ${gl_source}/gif_lib.h)
    set(gl_problem "")
    find_program(MAZEWALK_APT_GET apt-get)
    find_program(MAZEWALK_DPKG_SOURCE dpkg-source)
    if(NOT MAZEWALK_APT_GET)
        set(gl_problem "no apt-get on this machine")
    elseif(NOT MAZEWALK_DPKG_SOURCE)
        string(CONCAT gl_problem "apt-get source needs dpkg-source: the Debian package "
                      "dpkg-dev (${MAZEWALK_DEPS_HINT})")
    else()
        set(apt ${gl_root}/apt)
        file(REMOVE_RECURSE ${gl_root})
        file(MAKE_DIRECTORY ${apt}/sources.list.d ${apt}/lists/partial
                            ${apt}/cache/archives/partial ${gl_root}/package)
        file(WRITE ${apt}/sources.list "${MAZEWALK_DEBIAN_SOURCES}\n")
        set(apt_options
            -o Dir::Etc::SourceList=${apt}/sources.list
            -o Dir::Etc::SourceParts=${apt}/sources.list.d
            -o Dir::State::Lists=${apt}/lists
            -o Dir::Cache=${apt}/cache)
        message(STATUS "mazewalk: fetching the giflib ${MAZEWALK_GIFLIB_VERSION} source package "
                       "for the page")
        execute_process(COMMAND ${MAZEWALK_APT_GET} -qq ${apt_options} update
                        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
        if(status EQUAL 0)
            execute_process(COMMAND ${MAZEWALK_APT_GET} -qq ${apt_options} source
                                    giflib=${MAZEWALK_GIFLIB_VERSION}
                            WORKING_DIRECTORY ${gl_root}/package
                            RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
        endif()
        if(NOT status EQUAL 0 OR NOT EXISTS ${gl_source}/gif_lib.h)
            string(STRIP "${out}" out)
            string(REGEX REPLACE "\n.*" "" out "${out}")
            string(CONCAT gl_problem "apt-get source giflib=${MAZEWALK_GIFLIB_VERSION} failed "
                          "(${out})")
            file(REMOVE_RECURSE ${gl_root}/package)
        endif()
    endif()
else()
    set(gl_problem "")
endif()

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
