// report.cpp -- the desktop programs' report of a picture that never loaded: the console lines
// the loading wrote, repeated on stderr
#include <cstdio>

#include "demo/demo.h"
#include "kernel/posix/lookup.h"
#include "script/script.h"

static std::vector<std::string> kept_lines;

static void keep_line(const char *line) {
    kept_lines.push_back(line);
}

void console_keep() {
    kept_lines.clear();
    console_echo = keep_line;
}

int picture_report(const char *program, const std::string &picture) {
    if (demo_picture_state != PICTURE_FAILED) return 0;
    const std::string name = printable(demo_picture_name[0] != 0 ? demo_picture_name : picture);
    if (kept_lines.empty()) kept_lines.push_back("the picture could not be loaded");
    for (const std::string &line : kept_lines)
        std::fprintf(stderr, "%s: %s: %s\n", program, name.c_str(), printable(line).c_str());
    return 1;
}
