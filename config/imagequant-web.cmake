# imagequant-web.cmake -- libimagequant for the page, built with the page's compiler from Debian's
# source package of the version the desktop converter links
#
# The package is fetched once per build tree with apt-get source (debian-source.cmake), into
# build/<preset>/imagequant. Sets MAZEWALK_WEB_PHOTOS, and when ON the library
# mazewalk_web_imagequant, MAZEWALK_IMAGEQUANT_PACKAGE (the package's files, served beside the
# page as its corresponding source), MAZEWALK_IMAGEQUANT_DSC (its description among them) and
# MAZEWALK_IMAGEQUANT_LICENCE (the library's licence text). Without the package the page is built without photo
# conversion, and configuring says why.

set(MAZEWALK_IMAGEQUANT_VERSION "2.17.0-1" CACHE STRING
    "Debian version of the libimagequant source package built for the page")
include(${CMAKE_CURRENT_LIST_DIR}/debian-source.cmake)

set(iq_root ${CMAKE_BINARY_DIR}/imagequant)
string(REGEX REPLACE "-[^-]*$" "" iq_upstream ${MAZEWALK_IMAGEQUANT_VERSION})
set(iq_source ${iq_root}/package/libimagequant-${iq_upstream})
set(iq_dsc ${iq_root}/package/libimagequant_${MAZEWALK_IMAGEQUANT_VERSION}.dsc)
set(MAZEWALK_WEB_PHOTOS OFF)

# The description is looked for too: a tree whose fetch stopped half-way fetches again.
if(NOT EXISTS ${iq_dsc})
    file(REMOVE_RECURSE ${iq_source})
endif()
mazewalk_debian_source(libimagequant ${MAZEWALK_IMAGEQUANT_VERSION} ${iq_root}
                       libimagequant-${iq_upstream}/libimagequant.h iq_problem)
# The headers of stb, which is header-only for the page (the page compiles its code itself),
# through a folder holding only them: the machine's /usr/include must not come before the
# toolchain's own system headers.
find_path(MAZEWALK_STB_HEADERS stb/stb_image.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
if(iq_problem STREQUAL "" AND NOT MAZEWALK_STB_HEADERS)
    set(iq_problem "no stb headers: the Debian package libstb-dev (${MAZEWALK_DEPS_HINT})")
endif()

if(iq_problem STREQUAL "")
    set(MAZEWALK_WEB_PHOTOS ON)
    file(GLOB MAZEWALK_IMAGEQUANT_PACKAGE ${iq_root}/package/libimagequant_*)
    set(MAZEWALK_IMAGEQUANT_DSC ${iq_dsc})
    set(MAZEWALK_IMAGEQUANT_LICENCE ${iq_source}/COPYRIGHT)
    add_library(mazewalk_web_imagequant STATIC
        ${iq_source}/libimagequant.c ${iq_source}/blur.c ${iq_source}/mediancut.c
        ${iq_source}/mempool.c ${iq_source}/nearest.c ${iq_source}/pam.c ${iq_source}/kmeans.c)
    # As the package's own build, without SSE and OpenMP, which WebAssembly here lacks.
    target_compile_options(mazewalk_web_imagequant PRIVATE -std=c99 -O3 -fno-math-errno -w)
    target_compile_definitions(mazewalk_web_imagequant PRIVATE NDEBUG)
    target_include_directories(mazewalk_web_imagequant SYSTEM PUBLIC ${iq_source})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/stb-headers)
    file(CREATE_LINK ${MAZEWALK_STB_HEADERS}/stb ${CMAKE_BINARY_DIR}/stb-headers/stb SYMBOLIC)
    target_include_directories(mazewalk_web_imagequant SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/stb-headers)
    message(STATUS "mazewalk: photos in the page: libimagequant ${MAZEWALK_IMAGEQUANT_VERSION} "
                   "from ${iq_dsc}")
else()
    message(STATUS "mazewalk: photo conversion left out of the page: ${iq_problem}")
endif()
# For the page's tests, in a folder of their own.
set(MAZEWALK_WEB_PHOTOS ${MAZEWALK_WEB_PHOTOS} CACHE INTERNAL "the page converts photos")
