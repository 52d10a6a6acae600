# configurations.cmake -- the one list of build configurations
#
# Each line: name, backend folder under kernel/, virtual screen width and height,
# PALETTIZED_ZOOM, and the sanitizer setting (OFF, asan = Address+UndefinedBehavior).
# Adding a configuration is one line here, one preset in CMakePresets.json and, for a new
# backend, one folder under kernel/.

mazewalk_configuration(headless      headless 320 200 1 OFF)
mazewalk_configuration(headless-640  headless 640 400 1 OFF)
mazewalk_configuration(headless-asan headless 320 200 1 asan)
mazewalk_configuration(sdl           sdl      320 200 1 OFF)
mazewalk_configuration(sdl-640       sdl      640 400 1 OFF)
