// kernel16.cpp -- the 16-bit KERNEL calls: module handles, the free-memory query, global
// memory, and Catch and Throw with their deferral across host calls
#include "platform/win31/host.h"

namespace {
// The Catch a Throw made inside a host call returns to once that call is back in the program.
win16::CATCHBUF *pending_throw = nullptr;
} // namespace

namespace win16 {

int system_call_depth = 0;

HMODULE GetModuleHandle(LPCSTR name) {
    return handle16(::GetModuleHandleA(name));
}

DWORD GetFreeSpace(UINT) {
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return 0;
    return status.ullAvailPhys > 0xFFFFFFFFull ? DWORD(0xFFFFFFFF) : DWORD(status.ullAvailPhys);
}

// A block is allocated fixed and locked at once: its handle and its address stay together for
// its whole life, as a locked moveable block's do. GMEM_ZEROINIT asks for a zeroed block.
HGLOBAL GlobalAlloc(UINT flags, DWORD size) {
    // The 16-bit flag has the host's value: it is passed on as it is.
    const ::HGLOBAL block =
        ::GlobalAlloc(GMEM_FIXED | (flags & GMEM_ZEROINIT), size == 0 ? 1 : size);
    if (!block) return {};
    const Handle16 h = handle16(block);
    if (!h) ::GlobalFree(block);
    return h;
}

void *GlobalLock(HGLOBAL block) {
    return ::GlobalLock(host<::HGLOBAL>(block));
}

BOOL GlobalUnlock(HGLOBAL block) {
    return BOOL(::GlobalUnlock(host<::HGLOBAL>(block)));
}

DWORD GlobalHandle(const void *address) {
    const ::HGLOBAL block = ::GlobalHandle(address);
    if (!block) return 0;
    return handle16(block).value;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    if (::GlobalFree(host<::HGLOBAL>(block))) return block;
    forget_handle(block);
    return {};
}

INT catch_armed(CATCHBUF *buf) {
    buf->value = 0;
    return 0;
}

INT catch_value(CATCHBUF *buf) {
    return buf->value;
}

void Throw(CATCHBUF *buf, INT value) {
    buf->value = value == 0 ? 1 : value;
    if (system_call_depth > 0) {
        pending_throw = buf;
        return;
    }
    __builtin_longjmp(buf->jump, 1);
}

} // namespace win16

void system_call_enter() {
    win16::system_call_depth++;
}

void system_call_leave() {
    if (--win16::system_call_depth > 0 || !pending_throw) return;
    win16::CATCHBUF *buf = pending_throw;
    pending_throw = nullptr;
    __builtin_longjmp(buf->jump, 1);
}
