// x11_none.cpp -- a window system without X11 here: its window manager is taken to run
#include "kernel/sdl/sdl.h"

int sdl_window_manager() {
    return 1;
}
