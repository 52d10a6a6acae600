// script_feed.cpp -- a walk script (script/script.h) posted batch by batch to the window
#include "kernel/windows/script_feed.h"

#include <fstream>
#include <string>

#include "kernel/windows/windows_backend.h"
#include "script/script.h"

// The system menu's Close (WM_CLOSE, the same number on both platforms; the 16-bit header
// lists only the messages the program itself handles).
static constexpr UINT CLOSE_MESSAGE = 0x0010;

static std::ifstream script_file;
static ScriptReader script;
static int closed;

int post_script_batch(const char *name, int32_t k) {
    if (closed) return 0;
    if (k == 0) {
        std::ifstream in(name);
        std::string error;
        if (!script_check(in, name, nullptr, &error)) {
            MessageBoxA(nullptr, error.c_str(), "Maze Walk", MB_OK);
            closed = 1;
            PostMessageA(window, CLOSE_MESSAGE, 0, 0);
            return 0;
        }
        script_file.open(name);
        script_reader_start(&script, script_file, name, nullptr);
    }
    Posting p;
    std::string error;
    while (script_batch_next(&script, k, &p, &error) == 1) {
        if (p.close) {
            closed = 1;
            PostMessageA(window, CLOSE_MESSAGE, 0, 0);
            return 0;
        }
        PostMessageA(window, p.number, p.wparam, p.lparam);
    }
    return 1;
}
