# configurations.cmake -- the one list of build configurations
#
# Each line: name; backend (the folder under kernel/: headless, sdl, web, win32, truecolour for
# the 32-bit program that also runs on displays of 15 bits or more, win16 for the 16-bit WinG
# backend, gdi for the plain-GDI one); platform (what the backend's platform calls are made
# of, the folder under platform/: host, the build target's own; wing, the Win32 API with the
# WinG-style surfaces of platform/wing; win31, the stand-in Windows 3.1 of platform/win31 over
# the host's Win32 calls); virtual screen width and height; PALETTIZED_ZOOM; the sanitizer
# setting (OFF, asan = Address+UndefinedBehavior); the native integer (int32, int16, or
# checked16: 16 bits whose every result is range-checked, config/checked16.h; both 16-bit ones
# also pick the segmented addresses of config/segments.h over config/flat_pointers.h); the
# page model (memory: the kernel draws into page memory; gdi: the pages are platform bitmaps);
# the toolchain (native, mingw-i686, emscripten).
# Adding a configuration is one line here (then `make presets`, which regenerates
# CMakePresets.json; `make test` picks the line up by itself) and, for a new backend, one
# folder under kernel/. A non-native toolchain's file is config/toolchain-TOOLCHAIN.cmake.

mazewalk_configuration(headless               headless   host  320 200 1 OFF  int32     memory native)
mazewalk_configuration(headless-640           headless   host  640 400 1 OFF  int32     memory native)
mazewalk_configuration(headless-asan          headless   host  320 200 1 asan int32     memory native)
mazewalk_configuration(headless-win16         headless   host  320 200 1 OFF  int16     memory native)
mazewalk_configuration(headless-win16-checked headless   host  320 200 1 OFF  checked16 memory native)
mazewalk_configuration(sdl                    sdl        host  320 200 1 OFF  int32     memory native)
mazewalk_configuration(sdl-640                sdl        host  640 400 1 OFF  int32     memory native)
mazewalk_configuration(web                    web        host  320 200 1 OFF  int32     memory emscripten)
mazewalk_configuration(web-640                web        host  640 400 1 OFF  int32     memory emscripten)
mazewalk_configuration(win32-truecolour       truecolour wing  320 200 2 OFF  int32     memory mingw-i686)
mazewalk_configuration(win32-wing             win32      wing  320 200 1 OFF  int32     memory mingw-i686)
mazewalk_configuration(win32-wing-640         win32      wing  640 400 1 OFF  int32     memory mingw-i686)
mazewalk_configuration(win32-wing-zoom2       win32      wing  320 200 2 OFF  int32     memory mingw-i686)
mazewalk_configuration(win16-wing-zoom2       win16      win31 320 200 2 OFF  int16     memory mingw-i686)
mazewalk_configuration(win16-wing             win16      win31 320 200 1 OFF  int16     memory mingw-i686)
mazewalk_configuration(win16-gdi              gdi        win31 320 200 1 OFF  int16     gdi    mingw-i686)
