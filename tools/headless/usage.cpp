// usage.cpp -- mazewalk-headless --help
#include "tools/headless/notes.h"

// Holds the help screen as a single string, which the runner prints for --help and -h before
// exiting with status 0. Adjacent literals are joined, so each line needs its own newline at the
// end. The included header's extern declaration gives this const array external linkage; without
// it the name would stay private to this source. Limits such as the 100000 presentations are
// written out by hand and must follow RUN_WITHOUT_SCRIPT when it changes.
const char runner_usage[] =
    "usage: mazewalk-headless [--script FILE] [--frames DIR] [--png] [--gif FILE] [--zoom 1|2]\n"
    "                         [--bottom-up] [--] [WORD ...]\n"
    "\n"
    "Runs the walk without a window, fed by a script of window messages, and writes its frames.\n"
    "The WORDs are the program's command line (one word names the picture).\n"
    "\n"
    "  --script FILE   the messages: presentation k delivers the lines of batch k; without a\n"
    "                  script the run closes after 100000 presentations. A script recorded by\n"
    "                  mazewalk --record replays the frames the window showed.\n"
    "  --frames DIR    writes frame k as DIR/frame-NNNNNN.pgm (the palette indices)\n"
    "  --png           also as DIR/frame-NNNNNN.png (the colours)\n"
    "  --gif FILE      writes all frames as one looping animated GIF, 2/100 s a frame\n"
    "  --zoom 1|2      window pixels per virtual pixel in the script's coordinates\n"
    "  --bottom-up     pages stored bottom row first\n"
    "  --help          shows this text\n"
    "\n"
    "Script lines: move X Y [BUTTONS], ldown, lup, rdown, rup (each may take X Y), key VK,\n"
    "keydown VK, keyrepeat VK, keyup VK, frame [N] (ends the batch), close; '#' starts a\n"
    "comment; '#@ NAME VALUE' lines are notes for the replay (screen, zoom, rows, picture).\n";
