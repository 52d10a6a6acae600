// handles_test.cpp -- the stand-in Windows 3.1's handle table, seen from the stand-in's side:
// handles are given back where the 16-bit platform takes them back, and a full table is a clean
// failure
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/win31/host.h"

namespace {

// Host values no object has: the table only keeps them, it never calls the host with them.
const void *fake_host(uint32_t i) {
    return reinterpret_cast<const void *>(uintptr_t(0x40000000u + 4u * i));
}

TEST(HandleTable, AHundredThousandHostValuesFillItCleanly) {
    const uint32_t before = handles_in_use();
    const uint32_t room = 65535 - before;
    std::vector<win16::Handle16> given;
    std::set<uint16_t> numbers;
    uint32_t refused = 0;
    for (uint32_t i = 0; i < 100000; i++) {
        const win16::Handle16 h = handle16(fake_host(i));
        if (!h) {
            refused++;
            continue;
        }
        EXPECT_EQ(host_of(h), fake_host(i));
        numbers.insert(h.value);
        given.push_back(h);
    }
    EXPECT_EQ(given.size(), room);
    EXPECT_EQ(numbers.size(), room); // each a number of its own
    EXPECT_EQ(refused, 100000 - room);
    EXPECT_EQ(handles_in_use(), 65535u);
    // Full: a value already held keeps its handle, a new one gets none, and a call that makes
    // an object fails with a null handle rather than run on with one.
    EXPECT_TRUE(handle16(fake_host(0)) == given[0]);
    EXPECT_FALSE(bool(handle16(fake_host(100000))));
    EXPECT_FALSE(bool(win16::CreateSolidBrush(0x00FF00)));
    EXPECT_FALSE(bool(win16::CreatePen(0, 1, 0x00FF00)));
    EXPECT_EQ(handles_in_use(), 65535u);
    // One given back makes room for one.
    forget_handle(given[5]);
    EXPECT_EQ(host_of(given[5]), nullptr);
    const win16::Handle16 again = handle16(fake_host(100001));
    EXPECT_TRUE(bool(again));
    forget_handle(again);
    for (size_t i = 0; i < given.size(); i++)
        if (i != 5) forget_handle(given[i]);
    EXPECT_EQ(handles_in_use(), before);
    const win16::HBRUSH brush = win16::CreateSolidBrush(0x00FF00);
    EXPECT_TRUE(bool(brush));
    win16::DeleteObject(brush);
    EXPECT_EQ(handles_in_use(), before);
}

// A window of the test's own, whose 16-bit procedure notes the wParam of WM_PALETTECHANGED.
win16::WPARAM palette_changer;
win16::LRESULT CALLBACK note_procedure(win16::HWND hwnd, win16::UINT message, win16::WPARAM wparam,
                                       win16::LPARAM lparam) {
    if (message == WM_PALETTECHANGED) palette_changer = wparam;
    return win16::DefWindowProc(hwnd, message, wparam, lparam);
}

// A long session gets and gives back contexts at every paint and meets other programs' windows
// in its palette and focus messages: none of these may hold a handle once it is over.
TEST(HandleTable, ContextsAndOtherWindowsGiveTheirHandlesBack) {
    win16::WNDCLASS c = {};
    c.lpfnWndProc = note_procedure;
    c.hInstance = handle16(::GetModuleHandleA(nullptr));
    c.lpszClassName = "HandleTableTest";
    ASSERT_NE(win16::RegisterClass(&c), 0);
    const win16::HWND w = win16::CreateWindowEx(0, "HandleTableTest", "handles", 0, 0, 0, 100, 100,
                                                {}, {}, c.hInstance, nullptr);
    ASSERT_TRUE(bool(w));
    const uint32_t before = handles_in_use();
    for (int i = 0; i < 3; i++) {
        const win16::HDC dc = win16::GetDC(w);
        ASSERT_TRUE(bool(dc));
        EXPECT_EQ(win16::ReleaseDC(w, dc), 1);
        EXPECT_EQ(host_of(dc), nullptr);

        win16::InvalidateRect(w, nullptr, 0);
        win16::PAINTSTRUCT ps;
        const win16::HDC paint = win16::BeginPaint(w, &ps);
        ASSERT_TRUE(bool(paint));
        win16::EndPaint(w, &ps);
        EXPECT_EQ(host_of(paint), nullptr);
    }
    // Another program's window in wParam: lent for the delivery, given back after it.
    ::HWND other = ::GetDesktopWindow();
    ASSERT_FALSE(handle16_known(other));
    palette_changer = 0;
    ::SendMessageA(host<::HWND>(w), WM_PALETTECHANGED, ::WPARAM(other), 0);
    EXPECT_NE(palette_changer, 0);
    EXPECT_FALSE(handle16_known(other));
    EXPECT_EQ(handles_in_use(), before);
    win16::DestroyWindow(w);
    EXPECT_EQ(handles_in_use(), before - 1); // the window's own, at its end
}

} // namespace
