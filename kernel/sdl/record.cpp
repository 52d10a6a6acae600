// record.cpp -- writes the messages the window dispatches as a script for mazewalk-headless
//
// The runner delivers script batch k in the drain of presentation k, so the recording is made
// of exactly those batches: each message with the presentation whose drain delivered it, and
// "frame N" between batches; the script library writes the lines (ScriptWriter).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

#include "kernel/sdl/sdl.h"
#include "script/script.h"

int sdl_recording;
int sdl_record_failed;

// The lines go to `pending` and reach the file only whole: a failed write cuts the file back
// to the end of the last flush, so that it always ends with a complete line.
static int record_fd = -1;
static std::string pending;
static off_t committed; // the file's length after the last flush that went through
static std::string record_path;
static ScriptWriter writer; // where the file stands: its batch, pointer and buttons
static uint32_t last_flush; // milliseconds, SDL_GetTicks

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
    // Opened without blocking and cut to nothing only once it is known to be a regular file:
    // a FIFO's open would wait for a reader before the window opens, and a device is no file.
    record_fd = open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat st;
    const int error = errno;
    if (record_fd < 0 && (stat(path, &st) != 0 || S_ISREG(st.st_mode))) {
        stop(std::strerror(error));
        return 0;
    }
    if (record_fd < 0 || fstat(record_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        stop("not a regular file");
        return 0;
    }
    if (fcntl(record_fd, F_SETFL, fcntl(record_fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        ftruncate(record_fd, 0) != 0) {
        stop(std::strerror(errno));
        return 0;
    }
    committed = 0;
    pending.clear();
    writer = ScriptWriter{};
    last_flush = 0;
    sdl_recording = 1;
    // The window hands dispatch_input virtual-screen pixels (zoom 1) and its pages are stored
    // top row first; the runner reads these notes back.
    // The note names the picture, not a place: its own name, without its folders.
    const std::string own = picture != nullptr ? own_name(picture) : "";
    pending = script_notes_text("# A walk recorded in the mazewalk window. Replay it with\n"
                                "#   mazewalk-headless --script FILE [--frames DIR] [--gif FILE]\n",
                                1, -1, own.empty() ? nullptr : own.c_str());
    flush_pending();
    return sdl_recording;
}

void sdl_record_message(int32_t presentation, const WindowMessage *m) {
    if (!sdl_recording) return;
    if (m->number == MSG_CLOSE)
        script_write_close(&writer, presentation, &pending);
    else
        script_write_message(&writer, presentation, m->number, m->wparam, m->lparam, &pending);
}

void sdl_record_drain_end(int32_t next_presentation, uint32_t now) {
    if (!sdl_recording || now - last_flush < 1000) return;
    last_flush = now;
    script_write_frames(&writer, next_presentation, &pending);
    flush_pending();
}

void sdl_record_finish(int32_t next_presentation) {
    if (!sdl_recording) return;
    script_write_frames(&writer, next_presentation, &pending);
    flush_pending();
    if (!sdl_recording) return;
    if (close(record_fd) != 0) {
        record_fd = -1;
        stop(std::strerror(errno));
    }
    record_fd = -1;
    sdl_recording = 0;
}
