# The scripted walk under Wine, frame for frame against the stored digests (tests/frames/).
# mazewalk_frames_test(PREFIX) adds PREFIX_frames for this tree: mazewalk-frames.exe is the
# tree's program built again from the same sources with MAZEWALK_SCRIPTED and the test's hook
# file, so that the real window, page bitmaps, message queue and palette path present the
# frames while mazewalk.exe itself stays without any scripted input.
set(MAZEWALK_FRAMES_DIR ${CMAKE_CURRENT_LIST_DIR})

# The test's kernel is an object library built from the files of the tree's kernel library
# (the kernel, its page model and the backend's layer, from their folders' lists) with the
# hook files: its objects are linked whole, ahead of any member of the program's own
# mazewalk_kernel archive (which the demo's and loaders' link interface names), so no object of
# the unscripted layer can stand in for a scripted one.
include(${PROJECT_SOURCE_DIR}/kernel/windows/sources.cmake)
function(mazewalk_frames_test prefix)
    # The bench build's kernel carries its own hooks (the bench feed): it has no frames test.
    if(MAZEWALK_BENCH)
        return()
    endif()
    mazewalk_absolute_sources(mazewalk_kernel kernel_sources)
    add_library(mazewalk_kernel_frames OBJECT ${kernel_sources}
        ${MAZEWALK_FRAMES_DIR}/frames_feed.cpp ${MAZEWALK_WINDOWS_SCRIPT_FEED_SOURCES}
        ${PROJECT_SOURCE_DIR}/kernel/display/digest.cpp)
    target_compile_definitions(mazewalk_kernel_frames PRIVATE MAZEWALK_SCRIPTED
        $<TARGET_PROPERTY:mazewalk_kernel,COMPILE_DEFINITIONS>)
    target_compile_definitions(mazewalk_kernel_frames PUBLIC
        $<TARGET_PROPERTY:mazewalk_kernel,INTERFACE_COMPILE_DEFINITIONS>)
    target_include_directories(mazewalk_kernel_frames PRIVATE
        $<TARGET_PROPERTY:mazewalk_kernel,INCLUDE_DIRECTORIES>)
    target_link_libraries(mazewalk_kernel_frames PUBLIC
        $<TARGET_PROPERTY:mazewalk_kernel,LINK_LIBRARIES> mazewalk_script)

    mazewalk_absolute_sources(mazewalk program_sources)
    get_target_property(program_folder mazewalk SOURCE_DIR)
    add_executable(mazewalk-frames WIN32 ${program_sources})
    target_include_directories(mazewalk-frames PRIVATE ${program_folder}
        $<TARGET_PROPERTY:mazewalk,INCLUDE_DIRECTORIES>)
    target_link_options(mazewalk-frames PRIVATE $<TARGET_PROPERTY:mazewalk,LINK_OPTIONS>)
    target_link_libraries(mazewalk-frames PRIVATE mazewalk_demo mazewalk_image
                                                  mazewalk_kernel_frames)
    add_dependencies(mazewalk-frames default-picture)

    set(list ${PROJECT_SOURCE_DIR}/tests/frames/${MAZEWALK_SCREEN_W}x${MAZEWALK_SCREEN_H}-zoom${MAZEWALK_PALETTIZED_ZOOM}.txt)
    mazewalk_wine_test(${prefix}_frames
        bash ${MAZEWALK_FRAMES_DIR}/frames_check.sh $<TARGET_FILE:mazewalk-frames>
             ${MAZEWALK_WINE_TEMPLATE} ${CMAKE_BINARY_DIR}/assets/image.mur
             ${PROJECT_SOURCE_DIR}/assets/walk.script ${list})
endfunction()
