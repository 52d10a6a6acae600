// windows_backend.h -- what every Windows backend shares: the window, the steps of start-up and
// shut-down, the messages, the command line and sound
//
// Declared here so that the 32-bit WinG backend, its true-colour variant and the two 16-bit
// backends build on one set of names, and the tests under Wine can drive each step; the
// application never includes it. Like kernel/layer.h, it also names what each backend supplies
// its own of (create_pages, free_pages, free_palette, display_init, window_procedure), which
// this folder's start-up and release steps call.
#pragma once

#include <cstdint>

#include "kernel/kernel.h"
#include "platform/windows_api.h"
#if !MAZEWALK_WIN16_PROGRAM
#include "kernel/windows/system_calls.h"
#endif

// ---------------------------------------------------------------------------------------------
// Window and start-up (window_class.cpp, window_place.cpp; the names, the display test and the
// procedure are each backend's own)
// ---------------------------------------------------------------------------------------------

extern HWND window;          // the one window; null before display_init and after it ends
extern HCURSOR blank_cursor; // resource 100: shows nothing
extern HCURSOR arrow_cursor; // the system arrow
extern HINSTANCE program_instance;

constexpr int32_t BLANK_CURSOR_ID = 100;
extern const char window_class_name[]; // "MazeWalkWClass"; the plain-GDI build's "OutputWClass"
extern const char window_title[];      // "Maze Walk"; the plain-GDI build's "Nom fenêtre"
constexpr DWORD WINDOW_STYLE = WS_SYSMENU;

// Where the window goes and how big it is, outside its frame.
struct WindowPlace {
    int x, y, w, h;
};
// The outer size whose client area is exactly zoom*SCREEN_W by zoom*SCREEN_H for `style`
// (the style the system gives the window), centred on a screen of screen_w x screen_h.
WindowPlace window_place(int32_t zoom_factor, DWORD style, int screen_w, int screen_h);
// Sets the window's outer size again from its real style, so that its client area is exactly
// zoom*SCREEN_W by zoom*SCREEN_H, and centres it.
void fit_client_area();

void load_cursors(HINSTANCE instance);
// The window class, its messages going to `procedure` (window_procedure, or a variant's own).
ATOM register_class(HINSTANCE instance, WNDPROC procedure);
// The display test and the window: 1 when the window is up, 0 when the program must end.
int display_init(HINSTANCE instance, int show);
LRESULT CALLBACK window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// The entry point's start-up steps (lifetime.cpp): the instance noted, the cursors loaded, the
// class registered with window_procedure (unless an earlier instance did) and display_init.
// 1 when the window is up; 0 after the arrow cursor is set back, when the program must end
// with exit code 0.
int start_window(HINSTANCE instance, HINSTANCE previous, int show);
// The first of those steps, before the class: the instance noted, the compositor looked up,
// the cursors loaded.
void begin_start_up(HINSTANCE instance);
// The window itself (lifetime.cpp): created at `p` with the class and title, fitted to its
// client area, shown with `show` and painted. 1 when it is up; 0 when it could not be created.
int create_main_window(HINSTANCE instance, int show, const WindowPlace &p);
// The messages of the window's life, which every window procedure hands on first (lifetime.cpp):
// notes the handle while the window lives, and handles WM_CREATE and WM_DESTROY (shut_down).
// 1 when the message is handled, its result 0; 0 when the procedure handles it itself.
int window_life_message(HWND hwnd, UINT message);

// ---------------------------------------------------------------------------------------------
// Pages, palette and messages
// ---------------------------------------------------------------------------------------------

// The page model's surfaces (each backend's own): 1, or 0 after a message box naming what
// could not be created (the program then ends with exit code 0).
int create_pages();
// Releases what create_pages made; safe to call when it made nothing or only part.
void free_pages();
// The shut-down's step: deletes the logical palette, where the backend has one.
void free_palette();
// The drain's platform step (messages.cpp): takes the next pending message off the queue;
// 0 when none is left. layer_next_message (drain.cpp, or a variant's own) hands it on.
int next_window_message(WindowMessage *m);

// ---------------------------------------------------------------------------------------------
// Command line (command_line.cpp)
// ---------------------------------------------------------------------------------------------

constexpr int32_t COMMAND_LINE_BUFFER = 1024; // characters kept, the terminator included
constexpr int32_t ARGUMENT_SLOTS = 20;        // entry 0 and at most 19 words

extern char command_line_copy[COMMAND_LINE_BUFFER];
extern char *argument_vector[ARGUMENT_SLOTS];

// Copies `text` into `copy` (COMMAND_LINE_BUFFER bytes), cut to fit.
void copy_command_line(char *copy, const char *text);
// Splits `text` at spaces into `vector` (ARGUMENT_SLOTS entries): entry 0 is an empty string,
// then one per word. Returns the count, at most ARGUMENT_SLOTS: words beyond the vector's room
// are dropped, and a line with that many words still counts as more than one word.
int32_t split_command_line(char **vector, char *text);

// ---------------------------------------------------------------------------------------------
// Sound (sound.cpp)
// ---------------------------------------------------------------------------------------------

// The header of the buffer layer_sound_prepare made ready on the open device, or null when
// none is prepared (none yet, or the device was reset or closed since).
const WAVEHDR *layer_sound_prepared_header();

// ---------------------------------------------------------------------------------------------
// Shut-down (each build's shut_down.cpp; window_destroyed and release_window in lifetime.cpp)
// ---------------------------------------------------------------------------------------------

// Set by the window's destruction once every release has run. From then on no kernel or demo
// code may run: the backend's own code checks it whenever a system call that can destroy the
// window returns, and leaves for the entry point.
extern int window_destroyed;

// What the 32-bit entry point catches. Thrown only from the backend's own code, after the
// system call that destroyed the window has returned, so it never crosses the system's frames.
struct WindowDestroyedExit {};

// Translates and dispatches messages until the quit message (or a failed GetMessage).
void wait_for_quit();
// The release steps every build's shut-down makes (lifetime.cpp): sound off, pages and palette
// released, the quit message pumped, the cursor sprites freed; then window_destroyed = 1.
void release_window();
// WM_DESTROY: release_window. Returns to the window procedure (the 16-bit builds' then
// Throws to WinMain's Catch).
void shut_down();
// Leaves for the entry point when the window has been destroyed; otherwise returns.
void leave_if_destroyed();
