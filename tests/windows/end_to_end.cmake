# The program under Wine against the headless runner's frames of the same screen size: the walk
# and the closing on an 8-bit display, the colour-depth box on a 24-bit one.
# mazewalk_end_to_end(PREFIX) adds PREFIX_end_to_end_walk, _close and _truecolour for this
# build's mazewalk.exe; every Windows backend whose program has the window of the WinG builds
# uses it, and the true-colour tests run its script on a palette display.
set(MAZEWALK_END_TO_END_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/end_to_end.sh)
function(mazewalk_end_to_end prefix)
    mazewalk_reference_preset(headless_preset)
    mazewalk_reference_runner(${headless_preset})
    mazewalk_reference_tree(${headless_preset} reference_tree)
    foreach(case walk close truecolour)
        mazewalk_wine_test(${prefix}_end_to_end_${case}
            bash ${MAZEWALK_END_TO_END_SCRIPT} ${case} $<TARGET_FILE:mazewalk>
                 ${MAZEWALK_WINE_TEMPLATE} ${reference_tree}
                 ${MAZEWALK_SCREEN_W} ${MAZEWALK_SCREEN_H} ${MAZEWALK_PALETTIZED_ZOOM}
            FIXTURES reference_${headless_preset})
    endforeach()
    mazewalk_from_outside(${prefix} MazeWalkWClass "Maze Walk" 8
                          ${reference_tree}/assets/image.mur
                          reference_${headless_preset})
endfunction()

# What another program does to the window: closes sent from its process on the title screen and
# mid-walk, and a dwmapi.dll put beside the program. mazewalk_from_outside(PREFIX CLASS TITLE
# DEPTH PICTURE [FIXTURES...]) adds PREFIX_from_outside_sent and _planted for this build's
# mazewalk.exe; PICTURE is the default picture ("-" for a build that reads none).
set(MAZEWALK_FROM_OUTSIDE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/from_outside.sh)
set(MAZEWALK_PLANTED_SOURCE ${CMAKE_CURRENT_LIST_DIR}/planted_dwmapi.cpp)
function(mazewalk_from_outside prefix class title depth picture)
    if(NOT TARGET planted_dwmapi)
        add_library(planted_dwmapi SHARED ${MAZEWALK_PLANTED_SOURCE})
        # The calls under their plain names, as the system's library exports them.
        set_target_properties(planted_dwmapi PROPERTIES PREFIX "" OUTPUT_NAME planted_dwmapi)
        target_link_options(planted_dwmapi PRIVATE -Wl,--kill-at -static)
    endif()
    foreach(case sent planted)
        mazewalk_wine_test(${prefix}_from_outside_${case}
            bash ${MAZEWALK_FROM_OUTSIDE_SCRIPT} ${case} $<TARGET_FILE:mazewalk>
                 ${MAZEWALK_WINE_TEMPLATE} ${picture} ${class} ${title} ${depth}
                 ${MAZEWALK_SCREEN_W} ${MAZEWALK_SCREEN_H} ${MAZEWALK_PALETTIZED_ZOOM}
                 $<TARGET_FILE:planted_dwmapi> FIXTURES ${ARGN})
    endforeach()
endfunction()
