// report.cpp -- the desktop programs' report of a picture that never loaded: the console lines
// the loading wrote, repeated on stderr
#include <cstdio>

#include "demo/demo.h"
#include "kernel/posix/lookup.h"
#include "script/script.h"

int picture_report(const char *program, const std::string &picture,
                   std::vector<std::string> *shown) {
    if (demo_picture_state != PICTURE_FAILED) return 0;
    // The program's own name for the picture: the demo may hold a short one placed at it.
    const std::string name = printable(!picture.empty() ? picture : demo_picture_name);
    std::vector<std::string> lines = console_kept();
    if (lines.empty()) lines.push_back("the picture could not be loaded");
    for (const std::string &line : lines) {
        const std::string text = std::string(program) + ": " + name + ": " + printable(line);
        std::fprintf(stderr, "%s\n", text.c_str());
        if (shown) shown->push_back(text);
    }
    return 1;
}
