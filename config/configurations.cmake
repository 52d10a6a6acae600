# configurations.cmake -- the one list of build configurations
#
# Each line: name, backend folder under kernel/, virtual screen width and height,
# PALETTIZED_ZOOM, the sanitizer setting (OFF, asan = Address+UndefinedBehavior), the native
# integer (int32, int16), the page model (memory: the kernel draws into page memory; gdi: the
# pages are platform bitmaps) and the toolchain (native, mingw-i686, emscripten).
# Adding a configuration is one line here, one preset in CMakePresets.json and, for a new
# backend, one folder under kernel/.

mazewalk_configuration(headless      headless 320 200 1 OFF  int32 memory native)
mazewalk_configuration(headless-640  headless 640 400 1 OFF  int32 memory native)
mazewalk_configuration(headless-asan headless 320 200 1 asan int32 memory native)
mazewalk_configuration(sdl           sdl      320 200 1 OFF  int32 memory native)
mazewalk_configuration(sdl-640       sdl      640 400 1 OFF  int32 memory native)
