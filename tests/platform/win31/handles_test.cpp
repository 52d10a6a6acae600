// handles_test.cpp -- the stand-in Windows 3.1's handle table, seen from the stand-in's side:
// handles are given back where the 16-bit platform takes them back, and a full table is a clean
// failure
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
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

// With the table full, the numbers given back are all the free ones: each comes back in the
// order it was given back, over more than one lap of the free ring, and no number is ever held
// twice. A handle given back twice, one that is not held and none at all change nothing.
TEST(HandleTable, GivenBackNumbersComeBackInOrderOverLaps) {
    const uint32_t before = handles_in_use();
    std::deque<win16::Handle16> live; // oldest first
    for (uint32_t i = 0;; i++) {
        const win16::Handle16 h = handle16(fake_host(i));
        if (!h) break;
        live.push_back(h);
    }
    ASSERT_EQ(handles_in_use(), 65535u);
    std::set<uint16_t> held;
    for (const win16::Handle16 &h : live) held.insert(h.value);
    ASSERT_EQ(held.size(), live.size());

    // Given back twice, or not held, or none: only the first giving back frees a number.
    const win16::Handle16 once = live.front();
    live.pop_front();
    held.erase(once.value);
    forget_handle(once);
    forget_handle(once);
    forget_handle(win16::Handle16(0));
    EXPECT_EQ(handles_in_use(), 65534u);
    uint32_t next_host = 200000;
    const win16::Handle16 back = handle16(fake_host(next_host++));
    EXPECT_TRUE(back == once);
    EXPECT_FALSE(bool(handle16(fake_host(next_host++)))) << "one number was freed, not two";
    live.push_back(back);
    held.insert(back.value);

    // 100 free numbers, then 140,000 turns (two laps of the ring and more) of taking the
    // oldest free number and giving back the oldest held one.
    std::deque<uint16_t> ring;
    for (int i = 0; i < 100; i++) {
        const win16::Handle16 h = live[size_t(i) * 97 % live.size()];
        if (!held.erase(h.value)) continue;
        forget_handle(h);
        ring.push_back(h.value);
    }
    live.erase(std::remove_if(live.begin(), live.end(),
                              [&](const win16::Handle16 &h) { return !held.count(h.value); }),
               live.end());
    int wrong = 0;
    for (uint32_t turn = 0; turn < 140000 && wrong < 5; turn++) {
        const win16::Handle16 h = handle16(fake_host(next_host++));
        if (h.value != ring.front() || held.count(h.value)) {
            ADD_FAILURE() << "turn " << turn << ": handle " << h.value << ", expected "
                          << ring.front();
            wrong++;
        }
        ring.pop_front();
        held.insert(h.value);
        live.push_back(h);
        forget_handle(live.front());
        ring.push_back(live.front().value);
        held.erase(live.front().value);
        live.pop_front();
    }
    for (const win16::Handle16 &h : live) forget_handle(h);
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
