// run_program.h -- the 32-bit programs' WinMain body, which each program's entry calls with its
// start-up steps
//
// Like the entries, run_program.cpp is the programs' own file (compiled into the programs, not
// into the kernel library): only the programs' entries include this.
#pragma once

#include "kernel/windows/windows_backend.h"

// WinMain's body: `start` (start_window, or a variant's own start-up steps), the pages, the
// command line and the demo, and the way back from the shut-down. Returns the exit code, 0.
int run_program(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show,
                int (*start)(HINSTANCE instance, HINSTANCE previous, int show));
