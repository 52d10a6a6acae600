# sources.cmake -- the in-memory layer's own files with the shared display and drain (its file
# and memory calls are the host's, added by the library), for its library (CMakeLists.txt here)
# and for a test program of another backend's tree that runs over it too (the flat-wall
# reference of tests/gdi/).
set(MAZEWALK_HEADLESS_LAYER_SOURCES)
foreach(file layer.cpp sound.cpp entry.cpp ../display/palette.cpp ../display/digest.cpp
             ../display/drain.cpp)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_LIST_DIR} NORMALIZE)
    list(APPEND MAZEWALK_HEADLESS_LAYER_SOURCES ${file})
endforeach()
