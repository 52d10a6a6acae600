// script.cpp -- the page's test mode: a script in the headless runner's format, one batch of
// window messages per presentation
//
// Lines: move X Y, ldown, lup, rdown, rup, key VK, keydown VK, keyrepeat VK, keyup VK,
// frame [N] (ends N batches), close; "#" starts a comment. The end of the script closes the
// window, as in the runner.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/web/web.h"

namespace {
// Parses a whole script up front into one list of messages per presentation, then hands the
// messages out by presentation and position. web_script_load replaces the earlier batches, so it
// has to succeed before web_script_message has a script to read. Pointer position and held buttons
// carry over from line to line, which lets a button line report the place where the last move left
// the pointer.
struct Scripted {
    uint32_t number, wparam, lparam;
    bool close;
};
std::vector<std::vector<Scripted>> batches;

bool parse_number(const std::string &word, uint32_t max, uint32_t *out) {
    // Ten digits at most keep the sum below 10^10, so the 64-bit value cannot wrap before it is
    // compared with max. A refused word leaves *out untouched.
    if (word.empty() || word.size() > 10) return false;
    uint64_t v = 0;
    for (char ch : word) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + uint64_t(ch - '0');
    }
    if (v > max) return false;
    *out = uint32_t(v);
    return true;
}
} // namespace

// A script spans at most this many presentations, as in the runner.
constexpr uint32_t MAX_BATCHES = 1000000;

int web_script_load(const char *path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mazewalk: cannot read script %s\n", path);
        return 0;
    }
    // One empty batch exists from the start, so batches.back() is valid and lines before the first
    // "frame" belong to presentation 0.
    batches.assign(1, {});
    uint32_t x = 0, y = 0, buttons = 0;
    bool closed = false;
    std::string line;
    for (int number = 1; std::getline(in, line); number++) {
        std::string::size_type hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        const std::string &cmd = w[0];
        bool ok = true;
        auto post = [&](uint32_t msg, uint32_t wparam, uint32_t lparam) {
            // Lines after "close" are still checked for errors but add no messages.
            if (!closed) batches.back().push_back({msg, wparam, lparam, false});
        };
        auto button = [&](uint32_t msg, uint32_t bit, bool down) {
            ok = w.size() == 1;
            // Updated before posting, as the message carries the state after the change: ldown
            // then rdown sends both bits, and a following lup leaves only the right one.
            buttons = down ? buttons | bit : buttons & ~bit;
            post(msg, buttons, pointer_lparam(int32_t(x), int32_t(y)));
        };
        uint32_t vk = 0, n = 1;
        if (cmd == "move") {
            ok = w.size() == 3 && parse_number(w[1], 65535, &x) && parse_number(w[2], 65535, &y);
            if (ok) post(MSG_MOUSEMOVE, buttons, pointer_lparam(int32_t(x), int32_t(y)));
        } else if (cmd == "ldown" || cmd == "lup") {
            button(cmd == "ldown" ? MSG_LBUTTONDOWN : MSG_LBUTTONUP, BUTTON_LEFT, cmd == "ldown");
        } else if (cmd == "rdown" || cmd == "rup") {
            button(cmd == "rdown" ? MSG_RBUTTONDOWN : MSG_RBUTTONUP, BUTTON_RIGHT, cmd == "rdown");
        } else if (cmd == "key" || cmd == "keydown" || cmd == "keyrepeat" || cmd == "keyup") {
            ok = w.size() == 2 && parse_number(w[1], 255, &vk);
            if (ok && cmd != "keyup") post(MSG_KEYDOWN, vk, cmd == "keyrepeat" ? KEY_PREVIOUS_DOWN : 0);
            if (ok && (cmd == "key" || cmd == "keyup"))
                post(MSG_KEYUP, vk, KEY_PREVIOUS_DOWN | KEY_RELEASED);
        } else if (cmd == "frame") {
            ok = w.size() == 1 || (w.size() == 2 && parse_number(w[1], MAX_BATCHES, &n) && n >= 1);
            // size() - 1 is the number of batches already ended.
            ok = ok && batches.size() - 1 + n <= MAX_BATCHES;
            // With one batch, "frame 3" grows the list to four: batches 1 and 2 stay empty and the
            // next messages go into batch 3.
            if (ok) batches.resize(batches.size() + n);
        } else if (cmd == "close") {
            ok = w.size() == 1;
            if (ok && !closed) batches.back().push_back({0, 0, 0, true});
            closed = true;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "mazewalk: %s:%d: bad line: %s\n", path, number, line.c_str());
            return 0;
        }
    }
    // A script without its own "close" gets one at the end of its last batch.
    if (!closed) batches.back().push_back({0, 0, 0, true});
    return 1;
}

int web_script_message(int32_t k, size_t position, WindowMessage *m, int *close) {
    // Gives 0 both past the end of a batch and past the last batch.
    if (k < 0 || size_t(k) >= batches.size() || position >= batches[size_t(k)].size()) return 0;
    const Scripted &s = batches[size_t(k)][position];
    m->number = s.number;
    m->wparam = s.wparam;
    m->lparam = s.lparam;
    *close = s.close;
    return 1;
}
