// console_lines.cpp -- the console's lines as the desktop programs keep them for their report
#include <string>
#include <vector>

#include "kernel/layer.h"
#include "kernel/posix/lookup.h"

static std::vector<std::string> kept_lines;
static bool keeping = false;

void layer_console_line(const char *line) {
    if (keeping) kept_lines.push_back(line);
}

void console_keep() {
    kept_lines.clear();
    keeping = true;
}

const std::vector<std::string> &console_kept() {
    return kept_lines;
}
