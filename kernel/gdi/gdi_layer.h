// gdi_layer.h -- the plain-GDI backend's window, start-up and shut-down
#pragma once

#include "kernel/gdi/gdi_calls.h"
#include "kernel/kernel.h"

extern HCURSOR blank_cursor; // over the window while the software cursor is drawn
extern HCURSOR arrow_cursor; // put back when start-up fails and at the shut-down

constexpr char WINDOW_CLASS[] = "OutputWClass";
// "Nom fenêtre" in the Windows ANSI code page (ê is 0xEA).
constexpr char WINDOW_TITLE[] = "Nom fen\xEAtre";
constexpr DWORD WINDOW_STYLE = WS_SYSMENU;

LRESULT CALLBACK window_procedure(HWND w, UINT message, WPARAM wparam, LPARAM lparam);

// The outer window rectangle for a client area of exactly SCREEN_W x SCREEN_H with the window's
// real style, centred on a screen of screen_w x screen_h (truncating toward zero).
RECT window_rect(int screen_w, int screen_h);

// Splits line at spaces (and only spaces) into at most `capacity` words of the `copy` buffer
// (`size` bytes, the line cut to fit). Returns the number of words, which keeps counting past
// the capacity so that "more than one word" stays true; argv gets min(count, capacity) entries
// and a null after them.
int split_command_line(const char *line, char *copy, int size, char **argv, int capacity);

// The whole program: records the exit context, starts up (cursors, class, window, pages, wave
// probe), splits the command line and runs demo_main. Returns the exit code, 0.
int gdi_enter(HINSTANCE instance, HINSTANCE previous, const char *line, int show);

// The window's destruction: sound off, the GDI objects released, the queue emptied, the cursor
// sprites freed, then back to the entry point. No kernel or demo code runs after it.
[[noreturn]] void shut_down();
