// user.cpp -- the 16-bit USER calls over the host's: classes, windows, messages, painting,
// cursors, message boxes, metrics and system colours
//
// The host delivers its messages to host_procedure, which hands them to the program's 16-bit
// window procedure with a 16-bit handle and wParam; DefWindowProc gives the host back the
// message it sent, whole.
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/win31/host.h"

namespace {

std::unordered_map<std::string, win16::WNDPROC> class_procedures;
std::unordered_map<::HWND, win16::WNDPROC> window_procedures;

// The message the host is delivering (innermost first), so that DefWindowProc can pass it on
// as the host gave it.
struct Delivery {
    ::HWND hwnd;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    const Delivery *outer;
};
const Delivery *delivering = nullptr;

// Messages whose wParam is a handle.
bool handle_wparam(UINT message) {
    return message == WM_PALETTECHANGED || message == WM_PALETTEISCHANGING ||
           message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_ERASEBKGND;
}

win16::WPARAM wparam16(UINT message, WPARAM wparam) {
    if (handle_wparam(message)) return handle16(reinterpret_cast<void *>(wparam)).value;
    return win16::WPARAM(wparam);
}

win16::WNDPROC procedure_of(::HWND hwnd) {
    auto found = window_procedures.find(hwnd);
    if (found != window_procedures.end()) return found->second;
    char name[256];
    if (!GetClassNameA(hwnd, name, sizeof name)) return nullptr;
    auto c = class_procedures.find(name);
    if (c == class_procedures.end()) return nullptr;
    window_procedures[hwnd] = c->second;
    return c->second;
}

LRESULT CALLBACK host_procedure(::HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    win16::WNDPROC procedure = procedure_of(hwnd);
    // A message number past 16 bits has no 16-bit form: the system answers it.
    if (!procedure || message > 0xFFFF) return DefWindowProcA(hwnd, message, wparam, lparam);
    const Delivery d = {hwnd, message, wparam, lparam, delivering};
    delivering = &d;
    const win16::Handle16 h = handle16(hwnd);
    // A window the table has no room for is left to the system.
    if (!h) {
        delivering = d.outer;
        return DefWindowProcA(hwnd, message, wparam, lparam);
    }
    // A handle in wParam that is new here (another program's window, a paint's context) is lent
    // for this delivery only: nothing of the program keeps it.
    const bool lent =
        handle_wparam(message) && wparam && !handle16_known(reinterpret_cast<const void *>(wparam));
    const win16::WPARAM w16 = wparam16(message, wparam);
    const LRESULT r = procedure(h, win16::UINT(message), w16, lparam);
    delivering = d.outer;
    if (lent) forget_handle(win16::Handle16(w16));
    if (message == WM_NCDESTROY) {
        window_procedures.erase(hwnd);
        forget_handle(h);
    }
    return r;
}

// The host message a 16-bit one was taken from, kept so that it is dispatched whole.
MSG last_host_message;
win16::MSG last_message;

void to16(const MSG &m, win16::MSG *out) {
    *out = {};
    out->hwnd = handle16(m.hwnd);
    out->message = win16::UINT(m.message);
    out->wParam = wparam16(m.message, m.wParam);
    out->lParam = m.lParam;
    out->time = m.time;
    out->pt = {win16::INT(m.pt.x), win16::INT(m.pt.y)};
    last_host_message = m;
    last_message = *out;
}

MSG to_host(const win16::MSG *m) {
    if (std::memcmp(m, &last_message, sizeof *m) == 0) return last_host_message;
    MSG h = {};
    h.hwnd = host<::HWND>(m->hwnd);
    h.message = m->message;
    h.wParam =
        handle_wparam(m->message) ? WPARAM(host_of(win16::Handle16(m->wParam))) : WPARAM(m->wParam);
    h.lParam = m->lParam;
    h.time = m->time;
    h.pt = {m->pt.x, m->pt.y};
    return h;
}

} // namespace

namespace win16 {

ATOM RegisterClass(const WNDCLASS *c) {
    ::WNDCLASSA h = {};
    h.style = c->style;
    h.lpfnWndProc = host_procedure;
    h.cbClsExtra = c->cbClsExtra;
    h.cbWndExtra = c->cbWndExtra;
    h.hInstance = host<::HINSTANCE>(c->hInstance);
    h.hIcon = host<::HICON>(c->hIcon);
    h.hCursor = host<::HCURSOR>(c->hCursor);
    h.hbrBackground = host<::HBRUSH>(c->hbrBackground);
    h.lpszMenuName = c->lpszMenuName;
    h.lpszClassName = c->lpszClassName;
    const ::ATOM atom = ::RegisterClassA(&h);
    if (atom) class_procedures[c->lpszClassName] = c->lpfnWndProc;
    return atom;
}

HWND CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR title, DWORD style, INT x, INT y,
                    INT w, INT h, HWND parent, HANDLE menu, HINSTANCE instance, void *param) {
    const ::HWND created = system_call([&] {
        return ::CreateWindowExA(ex_style, class_name, title, style, x, y, w, h,
                                 host<::HWND>(parent), host<::HMENU>(menu),
                                 host<::HINSTANCE>(instance), param);
    });
    return new_handle16(created, [](::HWND gone) { system_call([&] { ::DestroyWindow(gone); }); });
}

BOOL DestroyWindow(HWND hwnd) {
    return BOOL(system_call([&] { return ::DestroyWindow(host<::HWND>(hwnd)); }));
}

BOOL ShowWindow(HWND hwnd, INT show) {
    return BOOL(system_call([&] { return ::ShowWindow(host<::HWND>(hwnd), show); }));
}

void UpdateWindow(HWND hwnd) {
    system_call([&] { ::UpdateWindow(host<::HWND>(hwnd)); });
}

BOOL SetWindowPos(HWND hwnd, HWND after, INT x, INT y, INT w, INT h, UINT flags) {
    return BOOL(system_call([&] {
        return ::SetWindowPos(host<::HWND>(hwnd), host<::HWND>(after), x, y, w, h, flags);
    }));
}

BOOL GetClientRect(HWND hwnd, RECT *r) {
    ::RECT h = {};
    const ::BOOL done = ::GetClientRect(host<::HWND>(hwnd), &h);
    *r = {INT(h.left), INT(h.top), INT(h.right), INT(h.bottom)};
    return BOOL(done);
}

LONG GetWindowLong(HWND hwnd, INT index) {
    return ::GetWindowLongA(host<::HWND>(hwnd), index);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return system_call([&] {
        const Delivery *d = delivering;
        if (d && handle16(d->hwnd) == hwnd && d->message == message && d->lparam == lparam &&
            wparam16(d->message, d->wparam) == wparam)
            return ::DefWindowProcA(d->hwnd, d->message, d->wparam, d->lparam);
        const ::WPARAM w =
            handle_wparam(message) ? ::WPARAM(host_of(Handle16(wparam))) : ::WPARAM(wparam);
        return ::DefWindowProcA(host<::HWND>(hwnd), message, w, lparam);
    });
}

BOOL PeekMessage(MSG *m, HWND hwnd, UINT first, UINT last, UINT remove) {
    ::MSG h;
    const BOOL got = BOOL(
        system_call([&] { return ::PeekMessageA(&h, host<::HWND>(hwnd), first, last, remove); }));
    if (got) to16(h, m);
    return got;
}

BOOL GetMessage(MSG *m, HWND hwnd, UINT first, UINT last) {
    ::MSG h = {};
    const ::BOOL got =
        system_call([&] { return ::GetMessageA(&h, host<::HWND>(hwnd), first, last); });
    to16(h, m);
    return got < 0 ? BOOL(-1) : BOOL(got != 0);
}

BOOL TranslateMessage(const MSG *m) {
    const ::MSG h = to_host(m);
    return BOOL(::TranslateMessage(&h));
}

LONG DispatchMessage(const MSG *m) {
    const ::MSG h = to_host(m);
    return LONG(system_call([&] { return ::DispatchMessageA(&h); }));
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    const ::WPARAM w =
        handle_wparam(message) ? ::WPARAM(host_of(Handle16(wparam))) : ::WPARAM(wparam);
    return BOOL(::PostMessageA(host<::HWND>(hwnd), message, w, lparam));
}

void PostQuitMessage(INT code) {
    ::PostQuitMessage(code);
}

// The host's record of the paint in progress, which EndPaint hands back.
static ::PAINTSTRUCT host_paint;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT *ps) {
    const ::HDC dc = ::BeginPaint(host<::HWND>(hwnd), &host_paint);
    *ps = {};
    ps->hdc = handle16(dc);
    ps->fErase = BOOL(host_paint.fErase);
    ps->rcPaint = {INT(host_paint.rcPaint.left), INT(host_paint.rcPaint.top),
                   INT(host_paint.rcPaint.right), INT(host_paint.rcPaint.bottom)};
    return ps->hdc;
}

// The paint's context is given back with it, and so is its handle; a paint whose context got
// no handle (a full table) is ended with the host's record.
void EndPaint(HWND hwnd, const PAINTSTRUCT *ps) {
    ::PAINTSTRUCT h = host_paint;
    if (ps->hdc) h.hdc = host<::HDC>(ps->hdc);
    h.rcPaint = {ps->rcPaint.left, ps->rcPaint.top, ps->rcPaint.right, ps->rcPaint.bottom};
    ::EndPaint(host<::HWND>(hwnd), &h);
    forget_handle(ps->hdc);
}

void InvalidateRect(HWND hwnd, const RECT *r, BOOL erase) {
    ::RECT h;
    if (r) h = {r->left, r->top, r->right, r->bottom};
    ::InvalidateRect(host<::HWND>(hwnd), r ? &h : nullptr, erase);
}

BOOL RedrawWindow(HWND hwnd, const RECT *r, HANDLE region, UINT flags) {
    ::RECT h;
    if (r) h = {r->left, r->top, r->right, r->bottom};
    return BOOL(system_call([&] {
        return ::RedrawWindow(host<::HWND>(hwnd), r ? &h : nullptr, host<::HRGN>(region), flags);
    }));
}

HDC GetDC(HWND hwnd) {
    const ::HWND w = host<::HWND>(hwnd);
    return new_handle16(::GetDC(w), [w](::HDC dc) { ::ReleaseDC(w, dc); });
}

// A context given back is gone for the program: its handle goes with it.
INT ReleaseDC(HWND hwnd, HDC dc) {
    const INT done = INT(::ReleaseDC(host<::HWND>(hwnd), host<::HDC>(dc)));
    if (done) forget_handle(dc);
    return done;
}

// A name that is a number stays one; a system cursor or icon is asked of the host as such.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    return handle16(::LoadCursorA(host<::HINSTANCE>(instance), name));
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    return handle16(::LoadIconA(host<::HINSTANCE>(instance), name));
}

HCURSOR SetCursor(HCURSOR cursor) {
    return handle16(::SetCursor(host<::HCURSOR>(cursor)));
}

INT MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return INT(
        system_call([&] { return ::MessageBoxA(host<::HWND>(owner), text, caption, type); }));
}

INT GetSystemMetrics(INT index) {
    return INT(::GetSystemMetrics(index));
}

COLORREF GetSysColor(INT index) {
    return ::GetSysColor(index);
}

void SetSysColors(INT count, const INT *elements, const COLORREF *colours) {
    int host_elements[32];
    if (count > 32) count = 32;
    for (INT i = 0; i < count; i++) host_elements[i] = elements[i];
    system_call([&] { ::SetSysColors(count, host_elements, colours); });
}

DWORD GetTickCount() {
    return ::GetTickCount();
}

} // namespace win16
