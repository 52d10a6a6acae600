// record.cpp -- writes the messages the window dispatches as a script for mazewalk-headless
//
// The runner delivers script batch k in the drain of presentation k, so the recording is made
// of exactly those batches: each message with the presentation whose drain delivered it, and
// "frame N" between batches. The runner's parser keeps the pointer position and the buttons
// held from one line to the next; the recorder keeps the same two things, so that a line can
// leave them out when they have not changed and every message replays with the wParam and
// lParam the window gave it.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "kernel/sdl/sdl.h"
#include "tools/headless/notes.h"

int sdl_recording;
int sdl_record_failed;

// The lines go to `pending` and reach the file only whole: a failed write cuts the file back
// to the end of the last flush, so that it always ends with a complete line.
static int record_fd = -1;
static std::string pending;
static off_t committed; // the file's length after the last flush that went through
static std::string record_path;
static int32_t batch;     // batches the file holds so far: the "frame" lines written
static uint32_t script_x; // the pointer position the runner's parser holds
static uint32_t script_y;
static uint32_t script_buttons; // the wParam button flags the runner's parser holds
static uint32_t last_flush;     // milliseconds, SDL_GetTicks

static void stop(const char *why) {
    std::fprintf(stderr, "mazewalk: cannot write the recording %s: %s\n",
                 printable(record_path).c_str(), why);
    if (record_fd >= 0) close(record_fd);
    record_fd = -1;
    pending.clear();
    sdl_recording = 0;
    sdl_record_failed = 1;
}

// Writes what is pending; a write that does not go through whole is cut off and stops the
// recording (the walk goes on; the program's status tells).
static void flush_pending() {
    size_t done = 0;
    while (done < pending.size()) {
        const ssize_t n = write(record_fd, pending.data() + done, pending.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            // Back to the last whole line. Should even that fail, the message below is all that
            // can be done: the reason given stays the write's.
            [[maybe_unused]] const int cut = ftruncate(record_fd, committed);
            stop(std::strerror(error));
            return;
        }
        done += size_t(n);
    }
    committed += off_t(done);
    pending.clear();
}

int sdl_record_open(const char *path, const char *picture) {
    record_path = path;
    sdl_record_failed = 0;
    // With a file-size limit a write past it fails with EFBIG instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    record_fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (record_fd < 0) {
        stop(std::strerror(errno));
        return 0;
    }
    committed = 0;
    pending.clear();
    batch = 0;
    script_x = script_y = script_buttons = 0;
    last_flush = 0;
    sdl_recording = 1;
    // The window hands dispatch_input virtual-screen pixels (zoom 1) and its pages are stored
    // top row first; the runner reads these notes back.
    char notes[512];
    std::snprintf(notes, sizeof notes,
                  "# A walk recorded in the mazewalk window. Replay it with\n"
                  "#   mazewalk-headless --script FILE [--frames DIR] [--gif FILE]\n"
                  "#@ screen %dx%d\n"
                  "#@ zoom 1\n"
                  "#@ rows top-down\n",
                  int(SCREEN_W), int(SCREEN_H));
    pending = notes;
    if (picture != nullptr) pending += "#@ picture " + note_escape(picture) + "\n";
    flush_pending();
    return sdl_recording;
}

static void line(const char *format, unsigned a = 0, unsigned b = 0, unsigned c = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    pending += text;
}

// Ends batches until the file stands at batch `presentation`.
static void write_frames(int32_t presentation) {
    const int32_t n = presentation - batch;
    if (n == 1) line("frame\n");
    if (n > 1) line("frame %u\n", unsigned(n));
    if (n > 0) batch = presentation;
}

// A button line; the position is written only when the message's differs from the parser's.
static void write_button(const char *name, uint32_t bit, bool down, uint32_t lparam) {
    const uint32_t x = lparam_x(lparam), y = lparam_y(lparam);
    if (x == script_x && y == script_y) {
        pending += std::string(name) + "\n";
    } else {
        pending += name;
        line(" %u %u\n", unsigned(x), unsigned(y));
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
            line("move %u %u\n", unsigned(script_x), unsigned(script_y));
        } else {
            script_buttons = m->wparam;
            line("move %u %u %u\n", unsigned(script_x), unsigned(script_y),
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
        line(m->lparam & KEY_PREVIOUS_DOWN ? "keyrepeat %u\n" : "keydown %u\n",
             unsigned(m->wparam));
        break;
    case MSG_KEYUP:
        line("keyup %u\n", unsigned(m->wparam));
        break;
    case MSG_CLOSE:
        line("close\n");
        break;
    default:
        break;
    }
}

void sdl_record_drain_end(int32_t next_presentation, uint32_t now) {
    if (!sdl_recording || now - last_flush < 1000) return;
    last_flush = now;
    write_frames(next_presentation);
    flush_pending();
}

void sdl_record_finish(int32_t next_presentation) {
    if (!sdl_recording) return;
    write_frames(next_presentation);
    flush_pending();
    if (!sdl_recording) return;
    if (close(record_fd) != 0) {
        record_fd = -1;
        stop(std::strerror(errno));
    }
    record_fd = -1;
    sdl_recording = 0;
}
