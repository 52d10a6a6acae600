# sources.cmake -- the Windows backends' files in groups, each named once here and used whole
# by every build and test tree that compiles it: the 32-bit WinG backend (kernel/win32), its
# true-colour variant (kernel/truecolour), the 16-bit WinG and plain-GDI backends
# (kernel/win16, kernel/gdi) and the test trees that build a program or layer again.
#
#   MAZEWALK_WINDOWS_SOURCES        every Windows build: the window class, place and life,
#                                   the messages, command line and sound
#   MAZEWALK_WINDOWS_FILE_SOURCES   every Windows build, and a test program over the in-memory
#                                   layer (the flat-wall reference of tests/gdi): the file and
#                                   console-line calls
#   MAZEWALK_WINDOWS_DRAIN_SOURCES  the drain's messages as the system gives them (not the
#                                   true-colour variant, which turns pointer positions)
#   MAZEWALK_WIN32_RESOURCES        the blank cursor's resource script, which the 32-bit
#                                   programs list and the 16-bit one includes
#   MAZEWALK_WIN32_RUN_SOURCES      the 32-bit programs' WinMain body, which each program's
#                                   entry calls with its start-up steps
#   MAZEWALK_PALETTE_DISPLAY_SOURCES  the WinG display (kernel/win32): display test and window
#                                   procedure, page bitmaps, identity palette and its realisation
#   MAZEWALK_PALETTE_LAYER_SOURCES  set_palette's step on that display (not the true-colour
#                                   variant, which writes the colour tables itself)
#   MAZEWALK_WIN32_EXIT_SOURCES     the 32-bit way back to the entry point, and the C
#                                   allocator's memory (shared with POSIX)
#   MAZEWALK_WIN32_PROGRAM_SOURCES  the 32-bit WinG program's entry
#   MAZEWALK_WINDOWS_SCRIPT_FEED_SOURCES  the walk script posted as messages, for the scripted
#                                   builds (the bench program, the frames test)
#   MAZEWALK_WIN32_BENCH_SOURCES    the bench program's hook
#   MAZEWALK_WIN16_EXIT_SOURCES     the 16-bit shut-down's Throw back to the entry's Catch, and
#                                   the memory of the global heap (kernel/win16)
#   MAZEWALK_WIN16_PROGRAM_SOURCES  the 16-bit program's entry and resources, and
#   MAZEWALK_WIN16_MODULE_DEFINITION  its module settings
function(mazewalk_windows_list name)
    set(list)
    foreach(file IN LISTS ARGN)
        cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_FUNCTION_LIST_DIR}
                   NORMALIZE)
        list(APPEND list ${file})
    endforeach()
    set(${name} ${list} PARENT_SCOPE)
endfunction()
mazewalk_windows_list(MAZEWALK_WINDOWS_SOURCES window_class.cpp window_place.cpp messages.cpp
    command_line.cpp sound.cpp lifetime.cpp)
mazewalk_windows_list(MAZEWALK_WINDOWS_FILE_SOURCES files.cpp console_lines.cpp)
mazewalk_windows_list(MAZEWALK_WINDOWS_DRAIN_SOURCES drain.cpp)
mazewalk_windows_list(MAZEWALK_WIN32_RESOURCES mazewalk.rc)
mazewalk_windows_list(MAZEWALK_WIN32_RUN_SOURCES run_program.cpp)
mazewalk_windows_list(MAZEWALK_PALETTE_DISPLAY_SOURCES ../win32/window.cpp ../win32/pages.cpp
    ../win32/palette.cpp)
mazewalk_windows_list(MAZEWALK_PALETTE_LAYER_SOURCES ../win32/palette_layer.cpp)
mazewalk_windows_list(MAZEWALK_WIN32_EXIT_SOURCES ../win32/shut_down.cpp ../posix/memory.cpp)
mazewalk_windows_list(MAZEWALK_WIN32_PROGRAM_SOURCES ../win32/main.cpp)
mazewalk_windows_list(MAZEWALK_WINDOWS_SCRIPT_FEED_SOURCES script_feed.cpp)
mazewalk_windows_list(MAZEWALK_WIN32_BENCH_SOURCES ../win32/bench_feed.cpp)
mazewalk_windows_list(MAZEWALK_WIN16_EXIT_SOURCES ../win16/shut_down.cpp ../win16/memory.cpp)
mazewalk_windows_list(MAZEWALK_WIN16_PROGRAM_SOURCES ../win16/main.cpp ../win16/mazewalk16.rc)
mazewalk_windows_list(MAZEWALK_WIN16_MODULE_DEFINITION ../win16/mazewalk.def)
