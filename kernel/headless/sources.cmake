# sources.cmake -- the in-memory layer's own files (its file and memory calls are the host's,
# added by the library), for its library (CMakeLists.txt here) and for a test program of
# another backend's tree that runs over it too (the flat-wall reference of tests/gdi/).
set(MAZEWALK_HEADLESS_LAYER_SOURCES)
foreach(file layer.cpp sound.cpp entry.cpp)
    list(APPEND MAZEWALK_HEADLESS_LAYER_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${file})
endforeach()
