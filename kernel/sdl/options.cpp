// options.cpp -- the program's command line: --help, --record FILE, --scale N, --fullscreen,
// --error-box, then the demo's words
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/version.h"
#include "kernel/sdl/sdl.h"
#include "script/script.h"

// Filled by sdl_take_options before main reads it; record points into argv rather than at a copy.
SdlOptions sdl_options;

static const char usage[] =
    "usage: mazewalk [--record FILE] [--scale N] [--fullscreen] [--error-box] [--] [PICTURE]\n"
    "\n"
    "Walks through the maze in a window. The mouse steers: left or right of the middle turns,\n"
    "above or below the middle row walks; hold the left button for the map (the digit keys set\n"
    "its scale), press the right button to end the walk.\n"
    "\n"
    "Without a mouse: the arrow keys or W A S D held turn and walk (Shift: faster), Space holds\n"
    "the map, Enter clicks (it starts the walk). A gamepad: the left stick steers, A holds the\n"
    "map, Start clicks, Back ends the walk. These reach the walk as the pointer and the left\n"
    "button, so a recording replays them exactly.\n"
    "\n"
    "  PICTURE         a GIF87a or raw (.mur) picture for the walls, taken as given; without\n"
    "                  one (or with two words or more, of which none is taken) the program\n"
    "                  looks for image2.mur, image.mur and tuerk009.gif in the current\n"
    "                  folder, then beside the program, then in " MAZEWALK_DATA_DIR ",\n"
    "                  then in ../share/mazewalk from the program's folder\n"
    "  --record FILE   writes the walk as a script as it goes; mazewalk-headless --script FILE\n"
    "                  replays it frame for frame (--gif makes an animated GIF of it)\n"
    "  --scale N       opens the window at N window pixels per screen pixel, at most the\n"
    "                  zoom that fits the display\n"
    "  --fullscreen    starts full screen\n"
    "  --error-box     when the picture cannot be shown, says why in a message box too (for a\n"
    "                  start without a terminal, as the desktop menu's)\n"
    "  --help          shows this text\n"
    "  --version       shows the version\n"
    "\n"
    "Keys of the window: Escape closes it, F11 or Alt+Enter switches full screen on and off,\n"
    "F12 writes a PNG screenshot into the current folder. The window shows at most 60 frames\n"
    "a second.\n";

// A whole zoom of 1..64 in decimal, or 0.
static int32_t read_scale(const char *text) {
    // strtol would accept blanks, a sign or leading zeros; the first-digit test refuses them and
    // the empty text. Two digits at most cannot overflow.
    if (text[0] < '1' || text[0] > '9' || std::strlen(text) > 2) return 0;
    char *end;
    const long n = std::strtol(text, &end, 10);
    // "4x" stops at the x and gives 0; 65..99 pass the length test and are refused here.
    return *end == 0 && n >= 1 && n <= 64 ? int32_t(n) : 0;
}

int sdl_take_options(int argc, char **argv, int *first) {
    sdl_options = SdlOptions{};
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
            sdl_options.record = argv[++i];
        } else if (std::strcmp(a, "--scale") == 0) {
            if (i + 1 >= argc || (sdl_options.scale = read_scale(argv[i + 1])) == 0) {
                std::fprintf(stderr, "mazewalk: --scale needs a whole number 1..64 "
                                     "(mazewalk --help)\n");
                return 2;
            }
            i++;
        } else if (std::strcmp(a, "--fullscreen") == 0) {
            sdl_options.fullscreen = 1;
        } else if (std::strcmp(a, "--error-box") == 0) {
            sdl_options.error_box = 1;
        } else if (std::strncmp(a, "--", 2) == 0) {
            std::fprintf(stderr, "mazewalk: unknown option %s (mazewalk --help)\n",
                         printable(a).c_str());
            return 2;
        } else {
            break; // the first word of the demo's command line
        }
    }
    *first = i;
    return -1;
}
