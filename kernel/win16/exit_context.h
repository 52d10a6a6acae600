// exit_context.h -- where the shut-down returns to in the 16-bit build
#pragma once

#include "kernel/win32/platform.h"

// Recorded by WinMain's Catch before anything else; shut_down ends with Throw(exit_context, 1).
extern CATCHBUF exit_context;
