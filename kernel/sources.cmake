# sources.cmake -- the portable kernel's files, for the configuration's kernel library
# (CMakeLists.txt here) and for a program of another tree that runs the kernel over memory
# pages and the in-memory layer (the converter of a window tree, the flat-wall reference).
set(MAZEWALK_KERNEL_SOURCES)
foreach(file page.cpp palette.cpp sine.cpp font.cpp text.cpp sprite.cpp cursor.cpp input.cpp
             keys.cpp memory.cpp timing.cpp files.cpp sound.cpp)
    list(APPEND MAZEWALK_KERNEL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${file})
endforeach()
if(MAZEWALK_SEGMENTED)
    # The selector table and segment-aware move of the segmented address model.
    list(APPEND MAZEWALK_KERNEL_SOURCES ${CMAKE_CURRENT_LIST_DIR}/../config/segments.cpp)
endif()
