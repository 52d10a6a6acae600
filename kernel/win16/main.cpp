// main.cpp -- the program's entry in the 16-bit build: the Catch that the shut-down returns
// through, the start-up steps and the demo
#include "demo/demo.h"
#include "kernel/windows/exit_context.h"
#include "kernel/windows/windows_backend.h"

CATCHBUF exit_context;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, INT show) {
    if (Catch(exit_context) != 0) {
        // The window is gone and everything it held released; no demo or kernel code runs.
        demo_release();
        return 0;
    }
    if (!start_window(instance, previous, show)) return 0;
    // Without page memory there is nothing to run on: the window is closed again, which
    // returns through the shut-down like any other ending.
    if (!create_pages()) close_window();
    copy_command_line(command_line_copy, command_line);
    const int32_t argc = split_command_line(argument_vector, command_line_copy);
    demo_main(int(argc), argument_vector);
    close_window(); // the demo closes the window itself; this covers a plain return
    return 0;
}
