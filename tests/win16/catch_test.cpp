// catch_test.cpp -- Catch and Throw of the 16-bit layer: at once from the program's own code,
// and deferred out of a window procedure until the system call that ran it has returned
#include <gtest/gtest.h>

#include "kernel/layer.h"
#include "kernel/page_memory.h"
#include "kernel/windows/exit_context.h"
#include "kernel/windows/windows_backend.h"
#include "open_pages.h"

namespace {

CATCHBUF test_context;
volatile int destroy_seen, final_message_seen, after_call_ran;

LRESULT CALLBACK throwing_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY) {
        destroy_seen = 1;
        Throw(&test_context, 7);
        return 0; // the Throw waits: this return and the rest of DestroyWindow still run
    }
    if (message == 0x0082) final_message_seen = destroy_seen; // WM_NCDESTROY comes last
    return DefWindowProc(hwnd, message, wparam, lparam);
}

void throw_now(INT value) {
    Throw(&test_context, value);
}

TEST(CatchThrow, DirectThrowReturnsThroughCatchWithItsValue) {
    // A Throw of 0 still makes Catch give a non-zero result.
    const struct { INT thrown, caught; } cases[] = {{1, 1}, {-3, -3}, {0, 1}};
    for (const auto &c : cases) {
        volatile int passes = 0;
        const INT got = Catch(test_context);
        passes = passes + 1;
        // One Throw only: a Catch that gives 0 again after it fails here instead of looping.
        if (got == 0 && passes == 1) throw_now(c.thrown);
        EXPECT_EQ(got, c.caught) << "after Throw(" << c.thrown << ")";
        EXPECT_EQ(passes, 2); // once recording, once returning
    }
}

TEST(CatchThrow, ThrowInsideAWindowProcedureWaitsForTheSystemCall) {
    WNDCLASS c = {};
    c.lpfnWndProc = throwing_procedure;
    c.hInstance = GetModuleHandle(nullptr);
    c.lpszClassName = "CatchThrowTest";
    ASSERT_TRUE(RegisterClass(&c) != 0);
    HWND w = CreateWindowEx(0, "CatchThrowTest", "t", WS_SYSMENU, 0, 0, 100, 100, nullptr, nullptr,
                            c.hInstance, nullptr);
    ASSERT_TRUE(bool(w));
    destroy_seen = 0;
    final_message_seen = 0;
    after_call_ran = 0;
    if (Catch(test_context) == 0) {
        DestroyWindow(w);
        after_call_ran = 1;
    }
    EXPECT_EQ(destroy_seen, 1);
    EXPECT_EQ(final_message_seen, 1); // the destruction finished before the jump
    EXPECT_EQ(after_call_ran, 0);     // and no program code ran after the call
    EXPECT_EQ(system_call_depth, 0);
}

// The backend's own way out: a window closed inside a system call runs shut_down in the window
// procedure, and its Throw lands in the start-up's Catch with 1 once that call has returned.
TEST(CatchThrow, ShutDownReturnsToTheStartUpFromInsideASystemCall) {
    open_pages(-1);
    screen_init();
    volatile int after_drain_ran = 0;
    const INT got = Catch(exit_context);
    if (got == 0) {
        DefWindowProc(window, 0x0010, 0, 0); // WM_CLOSE: the system destroys the window
        after_drain_ran = 1;
    }
    EXPECT_EQ(got, 1);
    EXPECT_EQ(after_drain_ran, 0);
    EXPECT_EQ(window_destroyed, 1);
    EXPECT_TRUE(pages[0] == nullptr && pages[1] == nullptr); // the shut-down released them
    EXPECT_TRUE(cursor_sprite == nullptr);
    window = nullptr;
}

} // namespace
