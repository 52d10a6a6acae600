// host.h -- what the stand-in Windows 3.1's own files share: the 16-bit names, then the host's
// headers, the handle table and the bracket around host calls that may call the program back
#pragma once

#define MAZEWALK_WIN31_STAND_IN 1
#include "platform/win31/win16.h"

// The host's headers give these their own (equal) definitions.
#undef WINAPI
#undef CALLBACK
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <mmsystem.h>
// The stand-in defines the 16-bit calls under their own names; it calls the host by A names.
#undef RegisterClass
#undef CreateWindowEx
#undef DefWindowProc
#undef PeekMessage
#undef GetMessage
#undef DispatchMessage
#undef PostMessage
#undef LoadCursor
#undef LoadIcon
#undef MessageBox
#undef GetWindowLong
#undef GetModuleHandle
#undef mmioOpen
#undef GetFreeSpace

// The 16-bit handle of a host handle (given out on first sight; 0 for null, and 0 when all
// 65535 handles are in use), the host handle of a 16-bit one (null for 0 or one not given out),
// and the end of a handle whose host object is gone or given back (ReleaseDC, EndPaint, the
// delete and close calls, a window's end), after which its number can be given out again.
win16::Handle16 handle16(const void *host);
void *host_of(win16::Handle16 h);
void forget_handle(win16::Handle16 h);
// 1 when `host` has a 16-bit handle now.
int handle16_known(const void *host);
// The handles given out and not given back.
uint32_t handles_in_use();
template <typename T> T host(win16::Handle16 h) {
    return static_cast<T>(host_of(h));
}
// The 16-bit handle of a host object a call has just made. With the table full the object is
// released again (`release`) and the call fails with a null handle, as the 16-bit platform's
// calls do when its heaps are full: nothing is left behind and nothing runs on a null handle
// that the call claimed to have made.
template <typename T, typename R> win16::Handle16 new_handle16(T object, R release) {
    if (!object) return {};
    const win16::Handle16 h = handle16(object);
    if (!h) release(object);
    return h;
}

// Brackets a host call that can run the program's window procedure: a Throw made inside it is
// carried out once it has returned to the program.
void system_call_enter();
void system_call_leave();
template <typename F> auto system_call(F f) {
    system_call_enter();
    if constexpr (std::is_void_v<decltype(f())>) {
        f();
        system_call_leave();
    } else {
        auto r = f();
        system_call_leave();
        return r;
    }
}
