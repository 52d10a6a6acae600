// system_calls.h -- the 32-bit backends' one rule for the calls through which the system can
// run its window procedure
//
// Included by windows_backend.h after the platform names, in the 32-bit builds only: a 16-bit
// build's program makes the same calls through the stand-in Windows 3.1, which brackets them
// itself (platform/win31/host.h) and carries out the shut-down's Throw once they have returned.
#pragma once

#include "platform/windows_api.h"

// Every call through which the system can run the window procedure (its own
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
