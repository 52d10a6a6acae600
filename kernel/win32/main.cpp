// main.cpp -- the WinG program's entry: the common body with the WinG start-up steps
#include "kernel/windows/run_program.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
    return run_program(instance, previous, command_line, show, start_window);
}
