// gdi_calls.h -- the window-system calls of the plain-GDI backend, and nothing else
//
// Every file of kernel/gdi/ reaches the platform through the names of namespace gdi below, so
// this list is exactly what the backend calls. The program keeps the 16-bit call set; where the
// host's Win32 has only a newer form (MoveTo), the old one is supplied over it here.
#pragma once

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <mmsystem.h>

namespace gdi {

// USER: the window, its class and its messages.
using ::BeginPaint;
using ::CreateCursor;
using ::CreateWindowExA;
using ::DefWindowProcA;
using ::DestroyWindow;
using ::DispatchMessageA;
using ::EndPaint;
using ::GetDC;
using ::GetMessageA;
using ::GetSystemMetrics;
using ::LoadCursorA;
using ::LoadIconA;
using ::PeekMessageA;
using ::PostQuitMessage;
using ::RedrawWindow;
using ::RegisterClassA;
using ::ReleaseDC;
using ::SetCursor;
using ::ShowWindow;
using ::TranslateMessage;
using ::UpdateWindow;
// The window's outer size for a client area of the given size: the border and caption sizes
// alone leave the client area short on today's systems.
using ::AdjustWindowRect;

// GDI: memory device contexts, bitmaps, pens, brushes and the drawing calls.
using ::BitBlt;
using ::CreateBitmap;
using ::CreateCompatibleBitmap;
using ::CreateCompatibleDC;
using ::CreatePen;
using ::CreateSolidBrush;
using ::DeleteDC;
using ::DeleteObject;
using ::Ellipse;
using ::GetStockObject;
using ::LineTo;
using ::Polygon;
using ::Rectangle;
using ::SelectObject;
using ::SetBitmapBits;
using ::SetBkColor;
using ::SetTextColor;
using ::StretchBlt;

// 16-bit MoveTo: moves the current position; the previous one is not wanted.
inline BOOL MoveTo(HDC dc, int x, int y) {
    return ::MoveToEx(dc, x, y, nullptr);
}

// KERNEL: the clock, the program's instance, run-time look-ups (the compositor's frame wait),
// files.
using ::CloseHandle;
using ::CreateFileA;
using ::GetFileType;
using ::GetLastError;
using ::GetProcAddress;
using ::GetTickCount;
using ::LoadLibraryA;
using ::ReadFile;
using ::SetFilePointer;
using ::WriteFile;

// MMSYSTEM: one wave-out device, 8-bit mono PCM.
using ::waveOutClose;
using ::waveOutGetID;
using ::waveOutOpen;
using ::waveOutPrepareHeader;
using ::waveOutReset;
using ::waveOutSetVolume;
using ::waveOutUnprepareHeader;
using ::waveOutWrite;

} // namespace gdi
