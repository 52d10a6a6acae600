// record.cpp -- every walk on the page kept as a script for mazewalk-headless, in memory
//
// The runner delivers script batch k in the drain of presentation k, so a message goes into
// the batch of the presentation whose drain delivered it, with "frame N" between batches. The
// runner's parser keeps the pointer position and the buttons held from line to line; so does
// the recorder, which leaves them out of a line when they have not changed.
#include <cstdio>
#include <string>

#include "kernel/web/web.h"

static std::string text;
static int32_t batch;
static uint32_t script_x, script_y, script_buttons;

static void line(const char *format, unsigned a = 0, unsigned b = 0, unsigned c = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    text += buffer;
}

void web_record_start(const char *picture) {
    batch = 0;
    script_x = script_y = script_buttons = 0;
    text = "# A walk recorded on the mazewalk page. Replay it with\n"
           "#   mazewalk-headless --script FILE [--frames DIR] [--gif FILE]\n";
    line("#@ screen %ux%u\n#@ zoom 1\n#@ rows top-down\n", SCREEN_W, SCREEN_H);
    if (picture != nullptr && *picture != 0) text += std::string("#@ picture ") + picture + "\n";
}

// Ends batches until the script stands at batch `presentation`.
static void frames_to(int32_t presentation) {
    const int32_t n = presentation - batch;
    if (n == 1) text += "frame\n";
    if (n > 1) line("frame %u\n", unsigned(n));
    if (n > 0) batch = presentation;
}

// A button line; the position goes with it only when it differs from the parser's.
static void button(const char *name, uint32_t bit, bool down, uint32_t lparam) {
    const uint32_t x = lparam_x(lparam), y = lparam_y(lparam);
    text += name;
    if (x == script_x && y == script_y) {
        text += "\n";
    } else {
        line(" %u %u\n", x, y);
        script_x = x;
        script_y = y;
    }
    script_buttons = down ? script_buttons | bit : script_buttons & ~bit;
}

void web_record_message(int32_t presentation, const WindowMessage *m) {
    frames_to(presentation);
    switch (m->number) {
    case MSG_MOUSEMOVE:
        script_x = lparam_x(m->lparam);
        script_y = lparam_y(m->lparam);
        if (m->wparam == script_buttons) {
            line("move %u %u\n", script_x, script_y);
        } else {
            script_buttons = m->wparam;
            line("move %u %u %u\n", script_x, script_y, script_buttons);
        }
        break;
    case MSG_LBUTTONDOWN:
        button("ldown", BUTTON_LEFT, true, m->lparam);
        break;
    case MSG_LBUTTONUP:
        button("lup", BUTTON_LEFT, false, m->lparam);
        break;
    case MSG_RBUTTONDOWN:
        button("rdown", BUTTON_RIGHT, true, m->lparam);
        break;
    case MSG_RBUTTONUP:
        button("rup", BUTTON_RIGHT, false, m->lparam);
        break;
    case MSG_KEYDOWN:
        line(m->lparam & KEY_PREVIOUS_DOWN ? "keyrepeat %u\n" : "keydown %u\n", m->wparam);
        break;
    case MSG_KEYUP:
        line("keyup %u\n", m->wparam);
        break;
    case MSG_DESTROY:
        text += "close\n";
        break;
    default:
        break;
    }
}

const char *web_recording(int32_t next_presentation) {
    // The batches up to the next presentation end here, in a copy: the walk may go on.
    static std::string whole;
    whole = text;
    const int32_t n = next_presentation - batch;
    if (n == 1) whole += "frame\n";
    if (n > 1) whole += "frame " + std::to_string(n) + "\n";
    return whole.c_str();
}
