# sources.cmake -- the in-memory layer's files, for its tree's kernel library (CMakeLists.txt
# here) and for programs of other trees that run over it too (the converter of a window tree,
# the flat-wall reference of tests/gdi/): the layer's own files with the shared display and
# drain, and the host's file, memory and console-line calls for a POSIX host.
set(MAZEWALK_HEADLESS_LAYER_SOURCES)
foreach(file layer.cpp sound.cpp entry.cpp ../display/palette.cpp ../display/digest.cpp
             ../display/drain.cpp)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_LIST_DIR} NORMALIZE)
    list(APPEND MAZEWALK_HEADLESS_LAYER_SOURCES ${file})
endforeach()
set(MAZEWALK_HEADLESS_HOST_SOURCES)
foreach(file files.cpp memory.cpp console_lines.cpp)
    list(APPEND MAZEWALK_HEADLESS_HOST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/../posix/${file})
endforeach()
