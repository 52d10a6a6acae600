// script_feed.cpp -- a walk script (tools/headless/script.h) posted batch by batch to the window
#include "kernel/win32/script_feed.h"

#include <fstream>
#include <string>
#include <vector>

#include "kernel/win32/win32.h"
#include "tools/headless/script.h"

// The system menu's Close (WM_CLOSE, the same number on both platforms; the 16-bit header
// lists only the messages the program itself handles).
static constexpr UINT CLOSE_MESSAGE = 0x0010;

static std::vector<Posting> script;
static size_t next_posting;
static int closed;

int post_script_batch(const char *name, int32_t k) {
    if (closed) return 0;
    if (k == 0) {
        std::ifstream in(name);
        std::string error;
        script.clear();
        if (!parse_script(in, name, &script, &error)) {
            MessageBoxA(nullptr, error.c_str(), "Maze Walk", MB_OK);
            script.clear();
            script.push_back(Posting{0, true, 0, 0, 0});
        }
    }
    while (next_posting < script.size() && script[next_posting].batch <= k) {
        const Posting &p = script[next_posting++];
        if (p.close) {
            closed = 1;
            PostMessageA(window, CLOSE_MESSAGE, 0, 0);
            return 0;
        }
        PostMessageA(window, p.number, p.wparam, p.lparam);
    }
    return 1;
}
