// windows_fixture.cpp -- the backend's start and end for the tests
#include "tests/windows/windows_fixture.h"

static ATOM class_atom;

int backend_start(bool with_kernel, WNDPROC procedure, int (*display_test)(HINSTANCE, int)) {
    window_destroyed = 0;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!class_atom) {
        load_cursors(instance);
        class_atom = register_class(instance, procedure);
        if (!class_atom) return 0;
    }
    draw_index = 0;
    show_index = 1;
    page_mode = PAGE_DOUBLE;
    if (!display_test(instance, SW_SHOWNORMAL)) return 0;
    if (!create_pages()) return 0;
    if (with_kernel) screen_init();
    return 1;
}

int backend_end() {
    int came_back = 0;
    try {
        close_window();
    } catch (const WindowDestroyedExit &) {
        came_back = 1;
    }
    window = nullptr;
    return came_back;
}
