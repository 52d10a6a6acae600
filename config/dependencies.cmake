# dependencies.cmake -- finds the libraries outside the standard library and says what is missing
#
# Each library sets MAZEWALK_HAVE_<NAME>. A target that needs one asks through
# mazewalk_needs(): when something is missing, the target is left out with a message naming the
# Debian packages and tools/install-deps, instead of failing later in the compiler or linker.
# The program itself needs only the presentation layer's library (SDL2 for the sdl backend).

set(MAZEWALK_DEPS_HINT "tools/install-deps installs everything the project needs")

# A library found by header and archive name (no CMake package of its own on Debian): an
# imported target mazewalk::<target> when both are there.
function(mazewalk_find_plain name target header library)
    find_path(${name}_INCLUDE_DIR ${header})
    find_library(${name}_LIBRARY ${library})
    if(${name}_INCLUDE_DIR AND ${name}_LIBRARY)
        add_library(mazewalk::${target} UNKNOWN IMPORTED GLOBAL)
        set_target_properties(mazewalk::${target} PROPERTIES
            IMPORTED_LOCATION ${${name}_LIBRARY}
            INTERFACE_INCLUDE_DIRECTORIES ${${name}_INCLUDE_DIR})
        set(MAZEWALK_HAVE_${name} ON PARENT_SCOPE)
    else()
        set(MAZEWALK_HAVE_${name} OFF PARENT_SCOPE)
    endif()
endfunction()

find_package(GTest QUIET)
set(MAZEWALK_HAVE_GTEST ${GTest_FOUND})
find_package(benchmark QUIET)
set(MAZEWALK_HAVE_BENCHMARK ${benchmark_FOUND})
find_package(PNG QUIET)
set(MAZEWALK_HAVE_PNG ${PNG_FOUND})
mazewalk_find_plain(GIFLIB gif gif_lib.h gif)
mazewalk_find_plain(STB stb stb/stb_image.h stb)
mazewalk_find_plain(IMAGEQUANT imagequant libimagequant.h imagequant)
find_package(Python3 QUIET COMPONENTS Interpreter)
set(MAZEWALK_HAVE_PYTHON ${Python3_Interpreter_FOUND})

# Debian package of each library name used with mazewalk_needs.
set(MAZEWALK_PACKAGE_GTEST "libgtest-dev libgmock-dev")
set(MAZEWALK_PACKAGE_BENCHMARK "libbenchmark-dev")
set(MAZEWALK_PACKAGE_PNG "libpng-dev")
set(MAZEWALK_PACKAGE_GIFLIB "libgif-dev")
set(MAZEWALK_PACKAGE_STB "libstb-dev")
set(MAZEWALK_PACKAGE_IMAGEQUANT "libimagequant-dev")
set(MAZEWALK_PACKAGE_PYTHON "python3")
set(MAZEWALK_PACKAGE_SDL2 "libsdl2-dev")

# mazewalk_needs(RESULT WHAT NAME...): RESULT is ON when every named library was found;
# otherwise OFF, with a message that WHAT is skipped and which packages would bring it back.
function(mazewalk_needs result what)
    set(packages)
    foreach(name IN LISTS ARGN)
        if(NOT MAZEWALK_HAVE_${name})
            list(APPEND packages ${MAZEWALK_PACKAGE_${name}})
        endif()
    endforeach()
    if(packages)
        list(JOIN packages " " packages)
        message(STATUS "mazewalk: ${what} skipped: missing Debian package(s) ${packages} "
                       "(${MAZEWALK_DEPS_HINT})")
        set(${result} OFF PARENT_SCOPE)
    else()
        set(${result} ON PARENT_SCOPE)
    endif()
endfunction()

# mazewalk_require(NAME WHAT): stops the configuration when the program itself needs NAME.
function(mazewalk_require name what)
    if(NOT MAZEWALK_HAVE_${name})
        message(FATAL_ERROR "mazewalk: ${what} needs the Debian package(s) "
                            "${MAZEWALK_PACKAGE_${name}} (${MAZEWALK_DEPS_HINT})")
    endif()
endfunction()
