// open_pages_wine.cpp -- open_pages over the 16-bit WinG build's real backend: the window and
// its two page bitmaps, made as WinMain makes them; a previous window is closed through the
// shut-down and its Throw
#include "kernel/page_memory.h"
#include "kernel/windows/exit_context.h"
#include "kernel/windows/palette_display.h"
#include "platform/win31/wing_ordinals.h"
#include "open_pages.h"

CATCHBUF exit_context;

void open_pages(int32_t row_order) {
    static ATOM class_atom;
    if (window && !window_destroyed) {
        if (Catch(exit_context) == 0) close_window();
    }
    window = nullptr;
    window_destroyed = 0;
    const HINSTANCE instance = GetModuleHandle(nullptr);
    if (!class_atom) {
        // What the program's start-up does first.
        if (!bind_ordinal_imports()) __builtin_trap();
        load_cursors(instance);
        class_atom = register_class(instance, window_procedure);
    }
    draw_index = 0;
    show_index = 1;
    page_mode = PAGE_DOUBLE;
    wing_recommended_order = row_order;
    if (!class_atom || !display_init(instance, 1) || !create_pages()) {
        // Nothing below can run without pages; the test program says why and stops.
        MessageBox(nullptr, "The window or its pages could not be made.", "win16 tests", MB_OK);
        __builtin_trap();
    }
}
