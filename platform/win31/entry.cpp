// entry.cpp -- the host's entry point: it hands the program its start-up arguments in their
// 16-bit form
#include "platform/win31/host.h"
#include "platform/win31/wing_ordinals.h"

extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
    // A missing import is never called: the program does not start (a failure, status 1).
    if (!bind_ordinal_imports()) return 1;
    // The host never names a previous instance: each program runs in its own address space.
    return WinMain16(handle16(instance), win16::HINSTANCE(), command_line, win16::INT(show));
}
