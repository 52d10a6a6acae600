// error_box.cpp -- why the walk could not start, beyond the demo's own lines: what the picture
// lookup tried, a hint for a GIF89a file, and the message box for a start without a terminal
#include <cstdio>
#include <cstring>
#include <fstream>

#include "kernel/posix/lookup.h"
#include "kernel/sdl/sdl.h"
#include "script/script.h"

std::vector<std::string> sdl_picture_hints(const std::string &picture, const std::string &path,
                                           bool none_found) {
    std::vector<std::string> lines;
    if (none_found) {
        std::string names;
        for (int i = 0; i < DEFAULT_PICTURES; i++)
            names += std::string(i == 0                      ? ""
                                 : i + 1 == DEFAULT_PICTURES ? " and "
                                                             : ", ") +
                     default_pictures[i];
        lines.push_back("mazewalk: no picture found: looked for " + names + " in " +
                        printable(folders_text(picture_folders())));
        return lines;
    }
    // The decoder reads GIF87a only and says so; the converter takes the later GIF too.
    char signature[6] = {};
    std::ifstream in(path, std::ios::binary);
    if (in.read(signature, 6) && std::memcmp(signature, "GIF89a", 6) == 0)
        lines.push_back("mazewalk: " + printable(picture) +
                        ": a GIF89a file, which mazewalk-picture converts into a picture the "
                        "walk reads");
    return lines;
}

void sdl_error_box(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines) text += line + "\n";
    // Without a display the box cannot show either; standard error has the lines already.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Maze Walk", text.c_str(), nullptr);
}
