# layer.cmake -- what every 16-bit Windows build shares: the platform layer that stands in for
# USER, GDI, KERNEL and MMSYSTEM over the host's calls, the Windows backend's files compiled
# over the 16-bit names, and the program with its entry, Catch, module settings and cursor 100.
# Included by kernel/win16/ (the WinG build) and kernel/gdi/ (the plain-GDI build).
enable_language(RC)
set(win16_dir ${PROJECT_SOURCE_DIR}/kernel/win16)
set(win32_dir ${PROJECT_SOURCE_DIR}/kernel/win32)

# The layer: built over the host's headers.
add_library(mazewalk_win16_platform STATIC
    ${win16_dir}/handles.cpp ${win16_dir}/user.cpp ${win16_dir}/gdi.cpp ${win16_dir}/kernel16.cpp
    ${win16_dir}/mmsystem.cpp ${win32_dir}/platform.cpp)
target_link_libraries(mazewalk_win16_platform PUBLIC mazewalk_config winmm gdi32 user32)

# The program's side of the presentation layer, over the 16-bit names: the cursors and class,
# the window's size, the message drain, the command line, sound, files, the start-up and
# release steps, the shut-down and global memory. Each build adds its pages, display start and
# window procedure.
add_library(mazewalk_layer STATIC
    ${win32_dir}/window_class.cpp ${win32_dir}/window_place.cpp ${win32_dir}/messages.cpp
    ${win32_dir}/command_line.cpp ${win32_dir}/sound.cpp ${win32_dir}/files.cpp
    ${win32_dir}/lifetime.cpp ${win16_dir}/shut_down.cpp ${win16_dir}/memory.cpp)
target_compile_definitions(mazewalk_layer PUBLIC MAZEWALK_WIN16_PROGRAM=1)
target_link_libraries(mazewalk_layer PUBLIC mazewalk_kernel mazewalk_win16_platform)

# The link takes the settings of the module-definition file that a 32-bit executable has.
file(STRINGS ${win16_dir}/mazewalk.def module_settings REGEX "^(NAME|DESCRIPTION|EXPORTS|    )")
list(JOIN module_settings "\n" module_settings)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/mazewalk-link.def "${module_settings}\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${win16_dir}/mazewalk.def)

add_executable(mazewalk WIN32 ${win16_dir}/main.cpp ${win16_dir}/entry.cpp
                              ${win16_dir}/mazewalk16.rc)
target_link_options(mazewalk PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/mazewalk-link.def)
set_property(TARGET mazewalk APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_CURRENT_BINARY_DIR}/mazewalk-link.def)
target_include_directories(mazewalk PRIVATE ${win32_dir})
target_link_libraries(mazewalk PRIVATE mazewalk_demo mazewalk_image mazewalk_layer)
