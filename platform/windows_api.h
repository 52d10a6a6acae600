// windows_api.h -- the platform names a Windows backend is written against, and nothing else
// of the platform
//
// Every file of the Windows backends (kernel/win32/, and over it kernel/win16/ and kernel/gdi/)
// includes this in place of the system headers. In a 32-bit build the names are the host's
// <windows.h>; in a 16-bit build's program code the stand-in Windows 3.1 (platform/win31/)
// supplies the same names with the 16-bit platform's types, so the backend's files compile
// unchanged over it. Calls that only a 32-bit host has are wrapped here (platform_*, made in
// windows_api.cpp); the DIB sections are used only by the WinG-style surfaces (platform/wing/).
//
// USER:   RegisterClassA, CreateWindowExA, DestroyWindow, ShowWindow, UpdateWindow,
//         SetWindowPos, GetClientRect, GetWindowLongA, DefWindowProcA, PeekMessageA,
//         GetMessageA, TranslateMessage, DispatchMessageA, PostMessageA, PostQuitMessage,
//         BeginPaint, EndPaint, InvalidateRect, RedrawWindow, GetDC, ReleaseDC, LoadCursorA,
//         LoadIconA, SetCursor, MessageBoxA, GetSystemMetrics, GetSysColor, SetSysColors
// GDI:    GetDeviceCaps, GetStockObject, SelectObject, DeleteObject, DeleteDC, CreatePalette,
//         SelectPalette, RealizePalette, AnimatePalette, UnrealizeObject, GetPaletteEntries,
//         GetSystemPaletteEntries, GetSystemPaletteUse, SetSystemPaletteUse
// KERNEL: GetTickCount
// WINMM:  waveOutOpen, waveOutWrite, waveOutPrepareHeader, waveOutUnprepareHeader,
//         waveOutReset, waveOutClose, waveOutGetID, waveOutSetVolume, mmioOpenA, mmioSeek,
//         mmioRead, mmioWrite, mmioClose
// WING:   WinGRecommendDIBFormat, WinGCreateDC, WinGCreateBitmap, WinGSetDIBColorTable,
//         WinGBitBlt, WinGStretchBlt (platform/wing/wing.h)
// 32-bit only, made in platform/ and never by a backend: AdjustWindowRectEx, LoadLibraryExA,
//         GetSystemDirectoryA, GetLastError, lstrlenA, lstrcatA, GetProcAddress (DwmFlush,
//         DwmIsCompositionEnabled), CreateCompatibleDC, CreateDIBSection, SetDIBColorTable, BitBlt,
//         StretchBlt, SetStretchBltMode, GdiFlush
// tests/win32/platform_calls.py checks this list against the backend's files.
#pragma once

#if MAZEWALK_WIN16_PROGRAM
// The 16-bit build's program code: the same names, with the 16-bit platform's types.
#include "platform/win31/win16.h"
#else

#ifndef _WIN32
#error                                                                                             \
    "the host's Windows names need a 32-bit Windows target; a 16-bit build's program takes the stand-in's"
#endif

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <mmsystem.h>

// The one rule for every call through which the system can run the window procedure (its own
// messages, messages sent from another thread or program, which it delivers inside any call
// that takes or waits for messages, and the broadcasts of the palette and colour calls): once
// the outermost such call has returned to the backend and the window has been destroyed, the
// program leaves for the entry point. The way out is a C++ exception, so it is never thrown
// while a system frame is below: calls made inside the window procedure only count down.
extern int system_call_depth;
void leave_if_destroyed();
template <typename F> auto call_into_system(F call) {
    system_call_depth++;
    const auto result = call();
    if (--system_call_depth == 0) leave_if_destroyed();
    return result;
}
// A macro does not expand its own name again: the inner call is the system's.
#define CreateWindowExA(...) call_into_system([&] { return CreateWindowExA(__VA_ARGS__); })
#define DestroyWindow(...) call_into_system([&] { return DestroyWindow(__VA_ARGS__); })
#define ShowWindow(...) call_into_system([&] { return ShowWindow(__VA_ARGS__); })
#define UpdateWindow(...) call_into_system([&] { return UpdateWindow(__VA_ARGS__); })
#define SetWindowPos(...) call_into_system([&] { return SetWindowPos(__VA_ARGS__); })
#define PeekMessageA(...) call_into_system([&] { return PeekMessageA(__VA_ARGS__); })
#define GetMessageA(...) call_into_system([&] { return GetMessageA(__VA_ARGS__); })
#define DispatchMessageA(...) call_into_system([&] { return DispatchMessageA(__VA_ARGS__); })
#define RedrawWindow(...) call_into_system([&] { return RedrawWindow(__VA_ARGS__); })
#define MessageBoxA(...) call_into_system([&] { return MessageBoxA(__VA_ARGS__); })
#define SetSysColors(...) call_into_system([&] { return SetSysColors(__VA_ARGS__); })
#define SelectPalette(...) call_into_system([&] { return SelectPalette(__VA_ARGS__); })
#define RealizePalette(...) call_into_system([&] { return RealizePalette(__VA_ARGS__); })
#define AnimatePalette(...) call_into_system([&] { return AnimatePalette(__VA_ARGS__); })
#define SetSystemPaletteUse(...) call_into_system([&] { return SetSystemPaletteUse(__VA_ARGS__); })

// The outer window size whose client area is exactly width x height for a window of `style`
// and `ex_style` without a menu. Fills *w and *h; returns 0 when the system cannot say.
int platform_outer_size(DWORD style, DWORD ex_style, int width, int height, int *w, int *h);

// Looks the desktop compositor's calls up in the system folder's library, once, at start-up;
// a system without it (or the unpaced bench build) leaves them unfound, so the program starts
// on systems that lack it.
void platform_find_compositor();
// Waits for the compositor's next frame where one runs; returns at once elsewhere.
void platform_wait_for_compositor();

#endif
