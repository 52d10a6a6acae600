// console_lines.cpp -- the Windows programs show the console's lines on the screen only
#include "kernel/layer.h"

void layer_console_line(const char *) {}
