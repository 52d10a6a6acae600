// main.cpp -- the program's entry: takes the options, finds the picture, opens the window, runs
// the demo, frees the picture and reports a picture that never loaded
#define SDL_MAIN_HANDLED // the program has its own main on every platform

#include <cstdio>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "kernel/posix/lookup.h"
#include "kernel/sdl/sdl.h"
#include "script/script.h"

int main(int argc, char **argv) {
    SDL_SetMainReady();
    lookup_set_program(argv[0]);
    int first = 1;
    const int status = sdl_take_options(argc, argv, &first);
    if (status >= 0) return status;

    // The demo's argument 0 is empty; the words follow as the shell split them. The demo takes
    // a word as its picture only when it is the only one; otherwise it tries the default names,
    // which are looked for here in every folder of the lookup and handed over by their own name,
    // placed where they were found.
    static char no_name[] = "";
    std::vector<char *> words{no_name};
    for (int i = first; i < argc; i++) words.push_back(argv[i]);
    // A word too long for the demo's name buffer is handed over under a short name placed at it.
    std::string picture, path, handed;
    bool none_found = false;
    if (words.size() == 2) {
        picture = path = words[1];
        handed = place_picture(picture, path);
        words[1] = &handed[0];
    } else if (place_default_picture(&picture, &path)) {
        words = {no_name, &picture[0]};
    } else {
        none_found = true;
    }
    words.push_back(nullptr);

    // An empty name is no name a recording's note can hold for its replay.
    if (sdl_options.record != nullptr && picture.empty()) {
        std::fprintf(stderr, "mazewalk: the picture name is empty; a recording needs one\n");
        return 2;
    }
    // Outputs are made before the picture is read: one that is the picture would destroy it.
    if (sdl_options.record != nullptr && same_file(sdl_options.record, picture_path(path))) {
        std::fprintf(stderr, "mazewalk: the recording %s is the picture; give it another name\n",
                     printable(sdl_options.record).c_str());
        return 2;
    }
    if (sdl_options.record != nullptr && !sdl_record_open(sdl_options.record, picture.c_str()))
        return 1;
    if (!sdl_open()) return 1;
    console_keep();
    int code = 0;
    try {
        code = demo_main(int(words.size()) - 1, words.data());
        close_window(); // the demo closes the window itself; this covers a plain return
    } catch (const SdlShutDown &) {
        // The window was destroyed: nothing of the demo or the kernel runs any more.
    }
    demo_release();
    std::vector<std::string> lines;
    if (picture_report("mazewalk", picture, &lines)) {
        code = 1;
        for (const std::string &line : sdl_picture_hints(picture, path, none_found)) {
            std::fprintf(stderr, "%s\n", line.c_str());
            lines.push_back(line);
        }
        if (sdl_options.error_box) sdl_error_box(lines);
    }
    if (sdl_record_failed) code = 1;
    return code;
}
