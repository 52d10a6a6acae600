// options.cpp -- the program's command line: --help, --record FILE, then the demo's words
#include <cstdio>
#include <cstring>

#include "config/version.h"
#include "kernel/sdl/sdl.h"

static const char usage[] =
    "usage: mazewalk [--record FILE] [--] [PICTURE]\n"
    "\n"
    "Walks through the maze in a window. The mouse steers: left or right of the middle turns,\n"
    "above or below the middle row walks; hold the left button for the map (the digit keys set\n"
    "its scale), press the right button to end the walk.\n"
    "\n"
    "  PICTURE         a GIF87a or raw (.mur) picture for the walls; without one the program\n"
    "                  looks for image2.mur, image.mur and tuerk009.gif here\n"
    "  --record FILE   writes the walk as a script as it goes; mazewalk-headless --script FILE\n"
    "                  replays it frame for frame (--gif makes an animated GIF of it)\n"
    "  --help          shows this text\n"
    "  --version       shows the version\n";

int sdl_take_options(int argc, char **argv, int *first) {
    const char *record = nullptr;
    int i = 1;
    for (; i < argc; i++) {
        const char *a = argv[i];
        if (std::strcmp(a, "--") == 0) {
            i++;
            break;
        } else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        } else if (std::strcmp(a, "--version") == 0) {
            std::fputs("mazewalk " MAZEWALK_VERSION "\n", stdout);
            return 0;
        } else if (std::strcmp(a, "--record") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == 0) {
                std::fprintf(stderr, "mazewalk: --record needs a file (mazewalk --help)\n");
                return 2;
            }
            record = argv[++i];
        } else if (std::strncmp(a, "--", 2) == 0) {
            std::fprintf(stderr, "mazewalk: unknown option %s (mazewalk --help)\n", a);
            return 2;
        } else {
            break; // the first word of the demo's command line
        }
    }
    *first = i;
    // The demo takes a word as its picture only when it is the only one.
    if (record != nullptr && !sdl_record_open(record, argc - i == 1 ? argv[i] : nullptr)) return 1;
    return -1;
}
