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

# mazewalk_reference_runner(PRESET): the fixture reference_PRESET builds that headless tree's
# runner and default picture once, before every end-to-end test that compares with its frames
# (give them FIXTURES_REQUIRED reference_PRESET), so that no two tests build the same tree at
# the same time. Called any number of times, it adds the fixture once; the lock keeps two
# suites run side by side from building that tree together.
function(mazewalk_reference_runner preset)
    if(TEST reference_runner_${preset})
        return()
    endif()
    add_test(NAME reference_runner_${preset}
             COMMAND flock ${PROJECT_SOURCE_DIR}/build/.reference-${preset}.lock
                     sh -c "cmake --preset ${preset} >/dev/null && cmake --build --preset ${preset} --target mazewalk-headless default-picture >/dev/null"
             WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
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
