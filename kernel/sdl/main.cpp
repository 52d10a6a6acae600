// main.cpp -- the program's entry: opens the window, runs the demo, frees the picture
#define SDL_MAIN_HANDLED // the program has its own main on every platform

#include "demo/demo.h"
#include "image/image.h"
#include "kernel/sdl/sdl.h"

int main(int argc, char **argv) {
    SDL_SetMainReady();
    if (!sdl_open()) return 1;
    // The demo's argument 0 is empty; the words follow as the shell split them.
    static char no_name[] = "";
    argv[0] = no_name;
    int code = 0;
    try {
        code = demo_main(argc, argv);
        close_window(); // the demo closes the window itself; this covers a plain return
    } catch (const SdlShutDown &) {
        // The window was destroyed: nothing of the demo or the kernel runs any more.
    }
    mem_free(&picture_pixels);
    gif_free_buffers();
    return code;
}
