// program.cpp -- the Windows program's entry point
#include "kernel/gdi/gdi_layer.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR line, int show) {
    return gdi_enter(instance, previous, line, show);
}
