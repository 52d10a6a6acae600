// win16.h -- the 16-bit platform as the program sees it: USER, GDI, KERNEL, MMSYSTEM and WinG
//
// The program's files of the 16-bit build include this in place of the system headers (through
// platform/windows_api.h). It declares the calls the Windows backend makes, with the 16-bit
// platform's types: 16-bit handles, 16-bit int and UINT, 16-bit wParam, 32-bit LONG, DWORD and
// lParam. The stand-in behind it (the other files of platform/win31/) carries each call out with
// the host's 32-bit calls, translating handles and messages on the way; its own files include this
// first and the host's headers after it, and never see the names outside namespace win16.
//
// USER:     RegisterClass, CreateWindowEx, DestroyWindow, ShowWindow, UpdateWindow,
//           SetWindowPos, GetClientRect, GetWindowLong, DefWindowProc, PeekMessage, GetMessage,
//           TranslateMessage, DispatchMessage, PostMessage, PostQuitMessage, BeginPaint, EndPaint,
//           InvalidateRect, RedrawWindow, GetDC, ReleaseDC, LoadCursor, LoadIcon, SetCursor,
//           MessageBox, GetSystemMetrics, GetSysColor, SetSysColors, GetTickCount
// GDI:      GetDeviceCaps, GetStockObject, SelectObject, DeleteObject, DeleteDC, CreatePalette,
//           SelectPalette, RealizePalette, AnimatePalette, UnrealizeObject, GetPaletteEntries,
//           GetSystemPaletteEntries, GetSystemPaletteUse, SetSystemPaletteUse; and for the
//           plain-GDI build CreateCompatibleDC, CreateCompatibleBitmap, CreateBitmap,
//           SetBitmapBits, CreatePen, CreateSolidBrush, SetTextColor, SetBkColor, Rectangle,
//           Ellipse, MoveTo, LineTo, Polygon, BitBlt, StretchBlt
// KERNEL:   GetModuleHandle, GetFreeSpace, Catch, Throw, GlobalAlloc, GlobalLock, GlobalUnlock,
//           GlobalHandle, GlobalFree
// MMSYSTEM: waveOutOpen, waveOutClose, waveOutPrepareHeader, waveOutUnprepareHeader,
//           waveOutWrite, waveOutReset, waveOutSetVolume, waveOutGetID, mmioOpen, mmioClose,
//           mmioRead, mmioWrite, mmioSeek
// WING:     the six operations of platform/wing/wing.h, reached by ordinal (wing_ordinals.cpp)
//
// The shared sources use the names with the A suffix and CreateWindowEx; they are the same
// calls here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <type_traits>

namespace win16 {

// ---------------------------------------------------------------------------------------------
// Types
// ---------------------------------------------------------------------------------------------

typedef int16_t INT;
typedef uint16_t UINT;
typedef int16_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef unsigned long DWORD; // 32 bits; the same type as the host's, so shared prototypes agree
typedef long LONG;
typedef uint16_t WPARAM;
typedef long LPARAM;
typedef long LRESULT;
typedef uint16_t ATOM;
typedef DWORD COLORREF;
typedef char *LPSTR;
typedef const char *LPCSTR;
typedef char *HPSTR;
typedef UINT MMRESULT;
typedef long HRESULT;

// A handle: a 16-bit number the stand-in gives out, 0 for none. All handle types are this one,
// as on the 16-bit platform where every handle is a WORD.
struct Handle16 {
    uint16_t value = 0;

    constexpr Handle16() = default;
    constexpr Handle16(std::nullptr_t) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    explicit constexpr Handle16(T v) : value(uint16_t(v)) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    explicit constexpr operator T() const {
        return T(value);
    }
    explicit constexpr operator bool() const { return value != 0; }
    constexpr bool operator==(const Handle16 &) const = default;
};
static_assert(sizeof(Handle16) == 2, "a handle is 16 bits");

typedef Handle16 HANDLE, HWND, HDC, HINSTANCE, HMODULE, HCURSOR, HICON, HBRUSH, HGDIOBJ, HBITMAP,
    HPALETTE, HPEN, HGLOBAL, HWAVEOUT, HMMIO;

#define WINAPI __attribute__((stdcall))
#define CALLBACK __attribute__((stdcall))
#ifndef FALSE
#define FALSE 0
#define TRUE 1
#endif

typedef LRESULT(CALLBACK *WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// The platform's records are packed to 2 bytes: a 32-bit field after a 16-bit one is not
// padded.
#pragma pack(push, 2)
struct POINT {
    INT x, y;
};
struct RECT {
    INT left, top, right, bottom;
};
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};
struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    INT cbClsExtra;
    INT cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
typedef WNDCLASS WNDCLASSA;

// The colour records have the same layout on both platforms.
struct RGBQUAD {
    BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct PALETTEENTRY {
    BYTE peRed, peGreen, peBlue, peFlags;
};
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "the bitmap header of both platforms");

struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
struct WAVEHDR {
    LPSTR lpData;
    DWORD dwBufferLength;
    DWORD dwBytesRecorded;
    DWORD dwUser;
    DWORD dwFlags;
    DWORD dwLoops;
    WAVEHDR *lpNext;
    DWORD reserved;
};

#pragma pack(pop)

// Catch and Throw: the context a Catch records and a Throw returns to.
struct CATCHBUF {
    void *jump[5]; // frame, resume address and stack, as the compiler's own jump keeps them
    INT value;     // what Catch gives when a Throw returns through it
};

// ---------------------------------------------------------------------------------------------
// Constants (the values of the platform)
// ---------------------------------------------------------------------------------------------

constexpr DWORD WS_SYSMENU = 0x00080000, WS_CAPTION = 0x00C00000;
constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
constexpr INT BLACK_BRUSH = 4;
constexpr INT GWL_STYLE = -16;
constexpr UINT SWP_NOZORDER = 0x0004, SWP_NOACTIVATE = 0x0010;
constexpr INT SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CYCAPTION = 4, SM_CXBORDER = 5, SM_CYBORDER = 6;
constexpr INT PLANES = 14, BITSPIXEL = 12, NUMCOLORS = 24, RASTERCAPS = 38;
constexpr INT RC_PALETTE = 0x0100;
constexpr UINT MB_OK = 0;
constexpr UINT WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_PAINT = 0x000F, WM_ACTIVATEAPP = 0x001C,
               WM_QUERYNEWPALETTE = 0x030F, WM_PALETTECHANGED = 0x0311;
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT PM_REMOVE = 0x0001;
constexpr BYTE PC_RESERVED = 0x01, PC_NOCOLLAPSE = 0x04;
constexpr UINT SYSPAL_STATIC = 1, SYSPAL_NOSTATIC = 2;
constexpr UINT GDI_ERROR = 0xFFFF;
constexpr INT COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2,
              COLOR_INACTIVECAPTION = 3, COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6,
              COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8, COLOR_CAPTIONTEXT = 9,
              COLOR_ACTIVEBORDER = 10, COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12,
              COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15,
              COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18;
constexpr WORD WAVE_FORMAT_PCM = 1;
constexpr UINT WAVE_MAPPER = 0xFFFF;
constexpr DWORD CALLBACK_NULL = 0;
constexpr MMRESULT MMSYSERR_NOERROR = 0, MMSYSERR_INVALHANDLE = 5;
constexpr DWORD WHDR_PREPARED = 0x00000002;
constexpr DWORD MMIO_READ = 0x0000, MMIO_WRITE = 0x0001, MMIO_CREATE = 0x1000;
constexpr INT DIB_RGB_COLORS = 0;
constexpr DWORD BI_RGB = 0;
constexpr DWORD SRCCOPY = 0x00CC0020, SRCAND = 0x008800C6, SRCPAINT = 0x00EE0086,
                NOTSRCCOPY = 0x00330008;
constexpr INT PS_SOLID = 0, PS_NULL = 5;
constexpr INT SW_SHOWNORMAL = 1;
constexpr INT COLORONCOLOR = 3;
constexpr HRESULT S_OK = 0;
constexpr UINT GMEM_MOVEABLE = 0x0002, GMEM_ZEROINIT = 0x0040;

// Resource names that are numbers, and the system's own cursor and icon.
inline LPCSTR MAKEINTRESOURCE(UINT id) {
    return reinterpret_cast<LPCSTR>(uintptr_t(id));
}
#define MAKEINTRESOURCEA MAKEINTRESOURCE
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);

// ---------------------------------------------------------------------------------------------
// USER
// ---------------------------------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS *c);
HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, INT x, INT y,
                    INT w, INT h, HWND parent, HANDLE menu, HINSTANCE instance, void *param);
BOOL DestroyWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, INT show);
void UpdateWindow(HWND hwnd);
BOOL SetWindowPos(HWND hwnd, HWND after, INT x, INT y, INT w, INT h, UINT flags);
BOOL GetClientRect(HWND hwnd, RECT *r);
LONG GetWindowLong(HWND hwnd, INT index);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
BOOL PeekMessage(MSG *m, HWND hwnd, UINT first, UINT last, UINT remove);
BOOL GetMessage(MSG *m, HWND hwnd, UINT first, UINT last);
BOOL TranslateMessage(const MSG *m);
LONG DispatchMessage(const MSG *m);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
void PostQuitMessage(INT code);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT *ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT *ps);
void InvalidateRect(HWND hwnd, const RECT *r, BOOL erase);
BOOL RedrawWindow(HWND hwnd, const RECT *r, HANDLE region, UINT flags);
HDC GetDC(HWND hwnd);
INT ReleaseDC(HWND hwnd, HDC dc);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
INT MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
INT GetSystemMetrics(INT index);
COLORREF GetSysColor(INT index);
void SetSysColors(INT count, const INT *elements, const COLORREF *colours);
DWORD GetTickCount();

// The shared sources' names for the same calls; CreateWindowEx and GetClientRect give
// results there.
inline ATOM RegisterClassA(const WNDCLASS *c) {
    return RegisterClass(c);
}
inline HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, int x,
                            int y, int w, int h, HWND parent, HANDLE menu, HINSTANCE instance,
                            void *param) {
    return CreateWindowEx(ex_style, class_name, title, style, INT(x), INT(y), INT(w), INT(h),
                          parent, menu, instance, param);
}
inline LONG GetWindowLongA(HWND hwnd, int index) {
    return GetWindowLong(hwnd, INT(index));
}
inline LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProc(hwnd, message, wparam, lparam);
}
inline BOOL PeekMessageA(MSG *m, HWND hwnd, UINT first, UINT last, UINT remove) {
    return PeekMessage(m, hwnd, first, last, remove);
}
inline BOOL GetMessageA(MSG *m, HWND hwnd, UINT first, UINT last) {
    return GetMessage(m, hwnd, first, last);
}
inline LONG DispatchMessageA(const MSG *m) {
    return DispatchMessage(m);
}
inline BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return PostMessage(hwnd, message, wparam, lparam);
}
inline HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    return LoadCursor(instance, name);
}
inline HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    return LoadIcon(instance, name);
}
inline INT MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return MessageBox(owner, text, caption, type);
}

// ---------------------------------------------------------------------------------------------
// GDI
// ---------------------------------------------------------------------------------------------

INT GetDeviceCaps(HDC dc, INT index);
HGDIOBJ GetStockObject(INT index);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
BOOL DeleteDC(HDC dc);
HPALETTE CreatePalette(const LOGPALETTE *p);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
UINT RealizePalette(HDC dc);
void AnimatePalette(HPALETTE palette, UINT first, UINT count, const PALETTEENTRY *entries);
BOOL UnrealizeObject(HGDIOBJ object);
UINT GetPaletteEntries(HPALETTE palette, UINT first, UINT count, PALETTEENTRY *entries);
UINT GetSystemPaletteEntries(HDC dc, UINT first, UINT count, PALETTEENTRY *entries);
UINT GetSystemPaletteUse(HDC dc);
UINT SetSystemPaletteUse(HDC dc, UINT use);

HDC CreateCompatibleDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, INT w, INT h);
// A bitmap of `planes` planes of `bits` bits per pixel, rows padded to 16 bits; `data` may be
// null.
HBITMAP CreateBitmap(INT w, INT h, UINT planes, UINT bits, const void *data);
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void *data);
HPEN CreatePen(INT style, INT width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
BOOL Rectangle(HDC dc, INT left, INT top, INT right, INT bottom);
BOOL Ellipse(HDC dc, INT left, INT top, INT right, INT bottom);
// Moves the current position; returns the previous one, x in the low word and y in the high.
DWORD MoveTo(HDC dc, INT x, INT y);
BOOL LineTo(HDC dc, INT x, INT y);
BOOL Polygon(HDC dc, const POINT *points, INT count);
BOOL BitBlt(HDC to, INT x, INT y, INT w, INT h, HDC from, INT sx, INT sy, DWORD rop);
BOOL StretchBlt(HDC to, INT x, INT y, INT w, INT h, HDC from, INT sx, INT sy, INT sw, INT sh,
                DWORD rop);

// ---------------------------------------------------------------------------------------------
// KERNEL
// ---------------------------------------------------------------------------------------------

HMODULE GetModuleHandle(LPCSTR name);
inline HMODULE GetModuleHandleA(LPCSTR name) {
    return GetModuleHandle(name);
}
// Free bytes of the global heap: the host's free memory, at most 0xFFFFFFFF.
DWORD GetFreeSpace(UINT flags);
HGLOBAL GlobalAlloc(UINT flags, DWORD size);
void *GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
// The handle of the block at `address` in the low word (the selector in the high word).
DWORD GlobalHandle(const void *address);
HGLOBAL GlobalFree(HGLOBAL block);

// Catch(buf) records the context of the caller's frame in buf and gives 0; a later Throw(buf,
// v) makes that Catch give v (not 0) again, in the same frame. Like setjmp it must be called
// where the frame that holds it is still live when Throw comes, so it is a macro over the
// compiler's own jump.
#define Catch(buf)                                                                                 \
    (__builtin_setjmp((buf).jump) ? ::win16::catch_value(&(buf)) : ::win16::catch_armed(&(buf)))
INT catch_armed(CATCHBUF *buf);
INT catch_value(CATCHBUF *buf);
// Returns to the Catch that recorded buf, which gives value (1 when value is 0). From inside
// a system call that calls the program back (a window procedure run by DispatchMessage or
// DestroyWindow) the jump waits until that call has returned into the program: the system's
// own frames are never jumped over. Directly from the program it happens at once.
void Throw(CATCHBUF *buf, INT value);

// ---------------------------------------------------------------------------------------------
// MMSYSTEM
// ---------------------------------------------------------------------------------------------

MMRESULT waveOutOpen(HWAVEOUT *device, UINT id, const WAVEFORMATEX *format, DWORD callback,
                     DWORD instance, DWORD flags);
MMRESULT waveOutClose(HWAVEOUT device);
MMRESULT waveOutPrepareHeader(HWAVEOUT device, WAVEHDR *header, UINT size);
MMRESULT waveOutUnprepareHeader(HWAVEOUT device, WAVEHDR *header, UINT size);
MMRESULT waveOutWrite(HWAVEOUT device, WAVEHDR *header, UINT size);
MMRESULT waveOutReset(HWAVEOUT device);
MMRESULT waveOutGetID(HWAVEOUT device, UINT *id);
// As on the 16-bit platform, the volume is set by device identifier (waveOutGetID's answer);
// the shared source passes it in a handle.
MMRESULT waveOutSetVolume(HWAVEOUT id, DWORD volume);
HMMIO mmioOpen(LPSTR name, void *info, DWORD flags);
MMRESULT mmioClose(HMMIO file, UINT flags);
LONG mmioRead(HMMIO file, HPSTR buffer, LONG count);
LONG mmioWrite(HMMIO file, const char *data, LONG count);
LONG mmioSeek(HMMIO file, LONG offset, INT origin);
inline HMMIO mmioOpenA(LPSTR name, void *info, DWORD flags) {
    return mmioOpen(name, info, flags);
}

// ---------------------------------------------------------------------------------------------
// The stand-in's own, for its 16-bit WinG and the tests
// ---------------------------------------------------------------------------------------------

// Host calls a Throw waits for (nested); the jump is taken when it is back to 0.
extern int system_call_depth;

} // namespace win16

#ifndef MAZEWALK_WIN31_STAND_IN
using namespace win16;

// The entry point of the program: instance, previous instance, command line, show command.
// The host's own entry point has the name WinMain, so the program's is linked as WinMain16.
#define WinMain WinMain16
#endif
int WINAPI WinMain16(win16::HINSTANCE instance, win16::HINSTANCE previous,
                     win16::LPSTR command_line, win16::INT show);

// The 32-bit-only calls of the shared backend (platform/windows_api.cpp, built over the host's
// headers: these prototypes are the same on both sides).
int platform_outer_size(unsigned long style, unsigned long ex_style, int width, int height, int *w,
                        int *h);
void platform_find_compositor();
void platform_wait_for_compositor();
