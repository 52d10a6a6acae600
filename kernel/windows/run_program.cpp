// run_program.cpp -- the 32-bit programs' WinMain body: start-up, the demo, and where the
// shut-down returns
#include "demo/demo.h"
#include "kernel/windows/run_program.h"

int run_program(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show,
                int (*start)(HINSTANCE instance, HINSTANCE previous, int show)) {
    try {
        // A close sent from another program can end the window while it is being shown.
        if (!start(instance, previous, show)) return 0;
        // Without page memory there is nothing to run on: the window is closed again, which
        // returns here through the shut-down like any other ending.
        if (!create_pages()) close_window();
        copy_command_line(command_line_copy, command_line);
        const int32_t argc = split_command_line(argument_vector, command_line_copy);
        demo_main(int(argc), argument_vector);
        close_window(); // the demo closes the window itself; this covers a plain return
    } catch (const WindowDestroyedExit &) {
        // The window is gone and everything it held released; no demo or kernel code runs.
    }
    demo_release();
    return 0;
}
