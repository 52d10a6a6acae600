// main.cpp -- the true-colour program's entry: the common body with this variant's start-up
// steps
#include "kernel/truecolour/truecolour.h"
#include "kernel/windows/run_program.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
    return run_program(instance, previous, command_line, show, truecolour_start_window);
}
