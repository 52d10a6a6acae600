// main.cpp -- the program's entry: takes the options, opens the window, runs the demo, frees
// the picture
#define SDL_MAIN_HANDLED // the program has its own main on every platform

#include "demo/demo.h"
#include "kernel/sdl/sdl.h"

int main(int argc, char **argv) {
    SDL_SetMainReady();
    int first = 1;
    const int status = sdl_take_options(argc, argv, &first);
    if (status >= 0) return status;
    if (!sdl_open()) return 1;
    // The demo's argument 0 is empty; the words follow as the shell split them.
    static char no_name[] = "";
    argv += first - 1;
    argc -= first - 1;
    argv[0] = no_name;
    int code = 0;
    try {
        code = demo_main(argc, argv);
        close_window(); // the demo closes the window itself; this covers a plain return
    } catch (const SdlShutDown &) {
        // The window was destroyed: nothing of the demo or the kernel runs any more.
    }
    demo_release();
    return code;
}
