# limits.cmake -- the 16-bit Windows builds' static data and stack against the 16-bit program's limits
#
# The 16-bit program keeps all its static data (.data, .bss and the read-only .rdata tables)
# in one 64 KB data segment beside a 5120-byte stack and a 4096-byte local heap. Both checks
# count every library the program links except the stand-in for the system's libraries, whose
# data and frames are the 16-bit system's own; the backend's library is counted.
set(MAZEWALK_PLATFORM_LIBRARY mazewalk_win16_platform)
if(NOT TARGET ${MAZEWALK_PLATFORM_LIBRARY})
    message(FATAL_ERROR "data segment check: no library ${MAZEWALK_PLATFORM_LIBRARY} to leave "
                        "out (renamed? set MAZEWALK_PLATFORM_LIBRARY in ${CMAKE_CURRENT_LIST_FILE})")
endif()
math(EXPR data_segment_limit "65536 - 5120 - 4096")

# The static libraries reached from the program through its link dependencies.
set(program_libraries "")
set(pending mazewalk)
while(pending)
    list(POP_FRONT pending target)
    get_target_property(links ${target} LINK_LIBRARIES)
    get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links interface_links)
        if(TARGET ${link} AND NOT link STREQUAL MAZEWALK_PLATFORM_LIBRARY
           AND NOT link IN_LIST program_libraries)
            get_target_property(type ${link} TYPE)
            if(type STREQUAL "STATIC_LIBRARY")
                list(APPEND program_libraries ${link})
                list(APPEND pending ${link})
            endif()
        endif()
    endforeach()
endwhile()

set(library_files "")
foreach(library IN LISTS program_libraries)
    list(APPEND library_files $<TARGET_FILE:${library}>)
endforeach()
list(JOIN library_files "|" library_files)
add_test(NAME static_data_fits_the_data_segment
         COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DLIMIT=${data_segment_limit}
                 -DLIBRARIES=${library_files} -P ${CMAKE_CURRENT_LIST_DIR}/data_segment_check.cmake)

# The stack: the compiler's frame size of every function of the program's libraries and
# program, along the deepest call chain from the entry (window procedure included, entered
# from each system call that sends a message), against the 5120-byte stack.
set(stack_limit 5120)
set(program_objects "")
foreach(target IN LISTS program_libraries ITEMS mazewalk)
    target_compile_options(${target} PRIVATE -fcallgraph-info=su)
    list(APPEND program_objects $<TARGET_OBJECTS:${target}>)
endforeach()
# The system calls that may run the window procedure before they return: they send, dispatch
# or deliver a message, paint, or run a message loop of their own.
set(message_senders SendMessage DispatchMessage PeekMessage GetMessage UpdateWindow
    RedrawWindow ShowWindow CreateWindow DestroyWindow DefWindowProc MessageBox BeginPaint
    RealizePalette SetSysColors)
list(TRANSFORM message_senders PREPEND --sends=)
mazewalk_needs(check_stack "the stack depth check" PYTHON)
if(check_stack)
    add_test(NAME deepest_stack_fits_the_stack
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/stack_depth.py
                     --entry=WinMain --callback=window_procedure ${message_senders}
                     --limit=${stack_limit} ${program_objects})
endif()
