// exit_context.h -- where the shut-down returns to in the 16-bit builds
#pragma once

#include "platform/windows_api.h"

// Recorded by WinMain's Catch before anything else; shut_down ends with Throw(exit_context, 1).
extern CATCHBUF exit_context;
