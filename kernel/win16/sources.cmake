# sources.cmake -- the 16-bit backends' own files, named once for the 16-bit WinG backend
# (CMakeLists.txt here) and the plain-GDI one (kernel/gdi), which both build on them:
#   MAZEWALK_WIN16_EXIT_SOURCES     the shut-down's Throw back to the entry's Catch, and the
#                                   memory of the global heap
#   MAZEWALK_WIN16_PROGRAM_SOURCES  the 16-bit program's entry and resources (its module
#                                   settings are mazewalk.def here)
set(MAZEWALK_WIN16_EXIT_SOURCES ${CMAKE_CURRENT_LIST_DIR}/shut_down.cpp
                                ${CMAKE_CURRENT_LIST_DIR}/memory.cpp)
set(MAZEWALK_WIN16_PROGRAM_SOURCES ${CMAKE_CURRENT_LIST_DIR}/main.cpp
                                   ${CMAKE_CURRENT_LIST_DIR}/mazewalk16.rc)
set(MAZEWALK_WIN16_MODULE_DEFINITION ${CMAKE_CURRENT_LIST_DIR}/mazewalk.def)
