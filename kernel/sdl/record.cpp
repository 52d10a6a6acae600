// record.cpp -- writes the messages the window dispatches as a script for mazewalk-headless
//
// The runner delivers script batch k in the drain of presentation k, so the recording is made
// of exactly those batches: each message with the presentation whose drain delivered it, and
// "frame N" between batches. The runner's parser keeps the pointer position and the buttons
// held from one line to the next; the recorder keeps the same two things, so that a line can
// leave them out when they have not changed and every message replays with the wParam and
// lParam the window gave it.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kernel/sdl/sdl.h"

int sdl_recording;

static std::FILE *record_file;
static const char *record_path;
static int32_t batch;     // batches the file holds so far: the "frame" lines written
static uint32_t script_x; // the pointer position the runner's parser holds
static uint32_t script_y;
static uint32_t script_buttons; // the wParam button flags the runner's parser holds
static uint32_t last_flush;     // milliseconds, SDL_GetTicks

// A failed write stops the recording with one line; the walk goes on.
static void write_failed() {
    std::fprintf(stderr, "mazewalk: cannot write the recording %s: %s\n", record_path,
                 std::strerror(errno));
    std::fclose(record_file);
    record_file = nullptr;
    sdl_recording = 0;
}

int sdl_record_open(const char *path, const char *picture) {
    record_file = std::fopen(path, "w");
    if (record_file == nullptr) {
        std::fprintf(stderr, "mazewalk: cannot write the recording %s: %s\n", path,
                     std::strerror(errno));
        return 0;
    }
    record_path = path;
    batch = 0;
    script_x = script_y = script_buttons = 0;
    last_flush = 0;
    sdl_recording = 1;
    // The window hands dispatch_input virtual-screen pixels (zoom 1) and its pages are stored
    // top row first; the runner reads these notes back.
    std::fprintf(record_file,
                 "# A walk recorded in the mazewalk window. Replay it with\n"
                 "#   mazewalk-headless --script FILE [--frames DIR] [--gif FILE]\n"
                 "#@ screen %dx%d\n"
                 "#@ zoom 1\n"
                 "#@ rows top-down\n",
                 int(SCREEN_W), int(SCREEN_H));
    if (picture != nullptr) std::fprintf(record_file, "#@ picture %s\n", picture);
    if (std::fflush(record_file) != 0) {
        write_failed();
        return 0;
    }
    return 1;
}

// Ends batches until the file stands at batch `presentation`.
static void write_frames(int32_t presentation) {
    const int32_t n = presentation - batch;
    if (n == 1) std::fputs("frame\n", record_file);
    if (n > 1) std::fprintf(record_file, "frame %d\n", int(n));
    if (n > 0) batch = presentation;
}

// A button line; the position is written only when the message's differs from the parser's.
static void write_button(const char *name, uint32_t bit, bool down, uint32_t lparam) {
    const uint32_t x = lparam_x(lparam), y = lparam_y(lparam);
    if (x == script_x && y == script_y) {
        std::fprintf(record_file, "%s\n", name);
    } else {
        std::fprintf(record_file, "%s %u %u\n", name, unsigned(x), unsigned(y));
        script_x = x;
        script_y = y;
    }
    script_buttons = down ? script_buttons | bit : script_buttons & ~bit;
}

void sdl_record_message(int32_t presentation, const WindowMessage *m) {
    if (!sdl_recording) return;
    write_frames(presentation);
    switch (m->number) {
    case MSG_MOUSEMOVE:
        script_x = lparam_x(m->lparam);
        script_y = lparam_y(m->lparam);
        // The buttons held go with the move only when they changed without a button message
        // (a button let go outside the window).
        if (m->wparam == script_buttons) {
            std::fprintf(record_file, "move %u %u\n", unsigned(script_x), unsigned(script_y));
        } else {
            script_buttons = m->wparam;
            std::fprintf(record_file, "move %u %u %u\n", unsigned(script_x), unsigned(script_y),
                         unsigned(script_buttons));
        }
        break;
    case MSG_LBUTTONDOWN:
        write_button("ldown", BUTTON_LEFT, true, m->lparam);
        break;
    case MSG_LBUTTONUP:
        write_button("lup", BUTTON_LEFT, false, m->lparam);
        break;
    case MSG_RBUTTONDOWN:
        write_button("rdown", BUTTON_RIGHT, true, m->lparam);
        break;
    case MSG_RBUTTONUP:
        write_button("rup", BUTTON_RIGHT, false, m->lparam);
        break;
    case MSG_KEYDOWN:
        std::fprintf(record_file, "%s %u\n",
                     m->lparam & KEY_PREVIOUS_DOWN ? "keyrepeat" : "keydown", unsigned(m->wparam));
        break;
    case MSG_KEYUP:
        std::fprintf(record_file, "keyup %u\n", unsigned(m->wparam));
        break;
    case MSG_CLOSE:
        std::fputs("close\n", record_file);
        break;
    default:
        break;
    }
}

void sdl_record_drain_end(int32_t next_presentation, uint32_t now) {
    if (!sdl_recording || now - last_flush < 1000) return;
    last_flush = now;
    write_frames(next_presentation);
    if (std::fflush(record_file) != 0 || std::ferror(record_file)) write_failed();
}

void sdl_record_finish(int32_t next_presentation) {
    if (!sdl_recording) return;
    write_frames(next_presentation);
    if (std::fclose(record_file) != 0) {
        record_file = nullptr;
        std::fprintf(stderr, "mazewalk: cannot write the recording %s: %s\n", record_path,
                     std::strerror(errno));
    }
    record_file = nullptr;
    sdl_recording = 0;
}
