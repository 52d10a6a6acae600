// main.cpp -- the program's entry: start-up steps, the demo, and where the shut-down returns
#include "demo/demo.h"
#include "kernel/windows/windows_backend.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
    try {
        // A close sent from another program can end the window while it is being shown.
        if (!start_window(instance, previous, show)) return 0;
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
