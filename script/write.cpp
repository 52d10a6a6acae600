// write.cpp -- script lines from window messages, as the window's recorder writes them (see
// script.h)
#include <cstdio>

#include "config/config.h"
#include "kernel/kernel.h"
#include "script/script.h"

// Writes the lines that the script parser reads back. ScriptWriter mirrors the parser's state:
// each message or close first brings the batch up to k, then appends its command, and pointer and
// button lines update the mirror so that later ones can be shortened. One writer must therefore
// serve one script from its start, with batches in rising order.
std::string script_notes_text(const std::string &comment, int32_t zoom, int32_t order,
                              const char *picture) {
    char notes[128];
    std::snprintf(notes, sizeof notes, "#@ screen %dx%d\n#@ zoom %d\n#@ rows %s\n", int(SCREEN_W),
                  int(SCREEN_H), int(zoom), order == -1 ? "top-down" : "bottom-up");
    std::string text = comment + notes;
    // A name may be of any length, so it is appended as a string and kept out of the fixed buffer.
    if (picture != nullptr) text += "#@ picture " + note_escape(picture) + "\n";
    return text;
}

// Formats that use fewer numbers ignore the rest. The longest line, a move with three ten-digit
// numbers, takes 38 characters.
static void line(std::string *out, const char *format, unsigned a = 0, unsigned b = 0,
                 unsigned c = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    *out += text;
}

void script_write_frames(ScriptWriter *w, int32_t k, std::string *out) {
    // The parser adds the frame count to its batch, so going from batch 2 to 5 writes "frame 3". A
    // k at or below the current batch writes nothing and leaves the batch alone.
    const int32_t n = k - w->batch;
    if (n == 1) line(out, "frame\n");
    if (n > 1) line(out, "frame %u\n", unsigned(n));
    if (n > 0) w->batch = k;
}

// A button line; the position is written only when the message's differs from the parser's.
static void write_button(ScriptWriter *w, const char *name, uint32_t bit, bool down,
                         uint32_t lparam, std::string *out) {
    const uint32_t x = lparam_x(lparam), y = lparam_y(lparam);
    if (x == w->x && y == w->y) {
        *out += std::string(name) + "\n";
    } else {
        *out += name;
        line(out, " %u %u\n", unsigned(x), unsigned(y));
        w->x = x;
        w->y = y;
    }
    // Same update as the parser makes for this line, so the next move can tell whether its buttons
    // need writing.
    w->buttons = down ? w->buttons | bit : w->buttons & ~bit;
}

int script_write_message(ScriptWriter *w, int32_t k, uint32_t number, uint32_t wparam,
                         uint32_t lparam, std::string *out) {
    // Done before the message is looked at, so the batch advances even when 0 is returned below.
    script_write_frames(w, k, out);
    switch (number) {
    case MSG_MOUSEMOVE:
        w->x = lparam_x(lparam);
        w->y = lparam_y(lparam);
        // The buttons held go with the move only when they changed without a button message
        // (a button let go outside the window).
        if (wparam == w->buttons) {
            line(out, "move %u %u\n", unsigned(w->x), unsigned(w->y));
        } else {
            w->buttons = wparam;
            line(out, "move %u %u %u\n", unsigned(w->x), unsigned(w->y), unsigned(w->buttons));
        }
        break;
    case MSG_LBUTTONDOWN:
        write_button(w, "ldown", BUTTON_LEFT, true, lparam, out);
        break;
    case MSG_LBUTTONUP:
        write_button(w, "lup", BUTTON_LEFT, false, lparam, out);
        break;
    case MSG_RBUTTONDOWN:
        write_button(w, "rdown", BUTTON_RIGHT, true, lparam, out);
        break;
    case MSG_RBUTTONUP:
        write_button(w, "rup", BUTTON_RIGHT, false, lparam, out);
        break;
    case MSG_KEYDOWN:
        // The flag picks the word, and the parser sets it again for keyrepeat.
        line(out, lparam & KEY_PREVIOUS_DOWN ? "keyrepeat %u\n" : "keydown %u\n", unsigned(wparam));
        break;
    case MSG_KEYUP:
        line(out, "keyup %u\n", unsigned(wparam));
        break;
    default:
        return 0;
    }
    return 1;
}

void script_write_close(ScriptWriter *w, int32_t k, std::string *out) {
    script_write_frames(w, k, out);
    *out += "close\n";
}
