// windows_api.h -- the platform names a Windows backend is written against, and nothing else
// of the platform
//
// Every file of the Windows backends (kernel/windows/ and, over it, kernel/win32/,
// kernel/truecolour/, kernel/win16/ and kernel/gdi/) includes this in place of the system
// headers. In a 32-bit build the names are the host's <windows.h>; in a 16-bit build's program
// code the stand-in Windows 3.1 (platform/win31/) supplies the same names with the 16-bit
// platform's types, so the backend's files compile unchanged over it. Calls that only a 32-bit
// host has are wrapped here (platform_*, made in windows_api.cpp); the DIB sections are used
// only by the WinG-style surfaces (platform/wing/).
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
