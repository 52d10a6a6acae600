# end_to_end.cmake -- what the tests of several configurations share: the headless runner the
# end-to-end tests compare with, built once by a fixture; GoogleTest for the cross builds; the
# sources of a library, for a test program that builds them again another way.

# mazewalk_reference_preset(OUT): the headless configuration of this tree's screen size.
function(mazewalk_reference_preset out)
    if(MAZEWALK_SCREEN_W EQUAL 320)
        set(${out} headless PARENT_SCOPE)
    else()
        set(${out} headless-${MAZEWALK_SCREEN_W} PARENT_SCOPE)
    endif()
endfunction()

# The headless build trees whose runner the end-to-end tests compare with, one per screen size,
# are MAZEWALK_REFERENCE_TREES/PRESET. By default they lie inside this tree, so that a tree
# configured anywhere writes nowhere else; `make test` points every tree of its run at build/,
# where the run has built the headless configurations first.
set(MAZEWALK_REFERENCE_TREES ${CMAKE_BINARY_DIR}/reference CACHE PATH
    "Folder of the headless build trees (one per screen size) the end-to-end tests compare with")
set(MAZEWALK_REFERENCE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/reference-tree)

# mazewalk_reference_tree(PRESET OUT): the folder of that headless configuration's tree.
function(mazewalk_reference_tree preset out)
    set(${out} ${MAZEWALK_REFERENCE_TREES}/${preset} PARENT_SCOPE)
endfunction()

# mazewalk_reference_runner(PRESET [TARGET...]): the fixture reference_PRESET builds that
# headless tree's runner and default picture (and the TARGETs named) once, before every test
# that compares with its frames (give them FIXTURES_REQUIRED reference_PRESET), so that no two
# tests build the same tree at the same time. Called any number of times, it adds the fixture
# once; its lock keeps two suites run side by side from building that tree together.
function(mazewalk_reference_runner preset)
    if(TEST reference_runner_${preset})
        return()
    endif()
    mazewalk_reference_tree(${preset} tree)
    add_test(NAME reference_runner_${preset}
             COMMAND ${MAZEWALK_REFERENCE_SCRIPT} ${PROJECT_SOURCE_DIR} ${preset} ${tree}
                     mazewalk-headless default-picture ${ARGN})
    set_tests_properties(reference_runner_${preset} PROPERTIES
                         FIXTURES_SETUP reference_${preset} TIMEOUT 900)
endfunction()

# GoogleTest for the cross-compiled test programs, built from its sources with the cross
# compiler: once per tree, whichever folders use it. MAZEWALK_CROSS_GTEST is false when the
# sources are missing.
macro(mazewalk_cross_gtest)
    set(MAZEWALK_CROSS_GTEST TRUE)
    if(NOT TARGET gtest)
        if(EXISTS /usr/src/googletest/CMakeLists.txt)
            set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
            set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
            add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
        else()
            message(STATUS "mazewalk: the cross-compiled tests skipped: no GoogleTest sources in "
                           "/usr/src/googletest (Debian package googletest; ${MAZEWALK_DEPS_HINT})")
            set(MAZEWALK_CROSS_GTEST FALSE)
        endif()
    endif()
endmacro()

# The sources of `target` with absolute paths (relative ones are its own folder's).
function(mazewalk_absolute_sources target out)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(absolute)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder})
        list(APPEND absolute ${source})
    endforeach()
    set(${out} ${absolute} PARENT_SCOPE)
endfunction()
