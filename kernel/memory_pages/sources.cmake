# sources.cmake -- the memory page model's files, for its library (CMakeLists.txt here) and for
# a test program of another page model's tree that draws over memory pages too (the flat-wall
# reference of tests/gdi/).
set(MAZEWALK_MEMORY_PAGES_SOURCES)
foreach(file page.cpp draw.cpp text.cpp sprite.cpp)
    list(APPEND MAZEWALK_MEMORY_PAGES_SOURCES ${CMAKE_CURRENT_LIST_DIR}/${file})
endforeach()
