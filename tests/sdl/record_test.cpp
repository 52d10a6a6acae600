// record_test.cpp -- the recorder's script lines: batches, positions and buttons, flushing
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/sdl/sdl.h"

namespace {

// A file that cannot be opened reads as an empty string, just as an empty file does.
std::string read_all(const std::string &path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What follows the notes at the top.
std::string body(const std::string &text) {
    size_t at = 0;
    while (at < text.size() && text[at] == '#') at = text.find('\n', at) + 1;
    // When the text is nothing but notes, the position equals its length and the result is empty.
    return text.substr(at);
}

// A message together with the number of the presentation it was delivered in, which the recorder
// turns into frame lines.
struct Delivered {
    int32_t presentation;
    WindowMessage m;
};

TEST(SdlRecord, MessagesBecomeScriptLines) {
    // The process id keeps test runs going on at the same time from writing to one file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("mazewalk-record-" + std::to_string(::getpid()) + ".rec"))
                                 .string();
    const uint32_t at_10_20 = pointer_lparam(10, 20), at_30_40 = pointer_lparam(30, 40);
    // Presentation numbers never go down, and the gaps matter: 0 to 2 must come out as "frame 2"
    // and 3 to 7 as "frame 4".
    const std::vector<Delivered> walk = {
        {0, {MSG_MOUSEMOVE, 0, at_10_20, 0}},
        {2, {MSG_LBUTTONDOWN, BUTTON_LEFT, at_10_20, 0}}, // where the pointer is
        {2, {MSG_LBUTTONUP, 0, at_30_40, 0}},             // a position of its own
        {3, {MSG_MOUSEMOVE, BUTTON_RIGHT, at_10_20, 0}},  // a button held unannounced
        {3, {MSG_RBUTTONUP, 0, at_10_20, 0}},
        {3, {MSG_LBUTTONDOWN, BUTTON_LEFT, pointer_lparam(10, 25), 0}}, // a new row only
        {3, {MSG_LBUTTONUP, 0, pointer_lparam(30, 25), 0}},             // a new column only
        {7, {MSG_KEYDOWN, 51, KEY_REPEAT_COUNT, 0}},
        {7, {MSG_KEYDOWN, 51, KEY_REPEAT_COUNT | KEY_PREVIOUS_DOWN, 0}},
        {8, {MSG_KEYUP, 51, KEY_REPEAT_COUNT | KEY_PREVIOUS_DOWN | KEY_RELEASED, 0}},
        {8, {MSG_CLOSE, 0, 0, 0}},
    };
    ASSERT_EQ(sdl_record_open(path.c_str(), "wall.mur"), 1);
    for (const Delivered &d : walk) sdl_record_message(d.presentation, &d.m);
    // The last message was in presentation 8, so finishing at 9 closes that batch with a plain
    // "frame".
    sdl_record_finish(9);
    const std::string text = read_all(path);
    EXPECT_NE(text.find("#@ screen " + std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) +
                        "\n#@ zoom 1\n#@ rows top-down\n#@ picture wall.mur\n"),
              std::string::npos)
        << text;
    // A button line leaves out its position when the pointer is already there, but gives both
    // coordinates when only one changed, as in "ldown 10 25". The trailing 2 in "move 10 20 2"
    // records the right button, held without a press having been seen; "rup" then needs no
    // position. The previous-down flag turns the second key press into "keyrepeat".
    EXPECT_EQ(body(text), "move 10 20\n"
                          "frame 2\n"
                          "ldown\n"
                          "lup 30 40\n"
                          "frame\n"
                          "move 10 20 2\n"
                          "rup\n"
                          "ldown 10 25\n"
                          "lup 30 25\n"
                          "frame 4\n"
                          "keydown 51\n"
                          "keyrepeat 51\n"
                          "frame\n"
                          "keyup 51\n"
                          "close\n"
                          "frame\n");
    EXPECT_EQ(sdl_recording, 0);

    // Written as it goes: a second after the last flush the finished batches are in the file.
    ASSERT_EQ(sdl_record_open(path.c_str(), nullptr), 1);
    // Opening the same path again starts a new recording, so the earlier lines must be gone from
    // the checks below.
    sdl_record_message(0, &walk[0].m);
    // At 999 ms a flush is not yet due, so the move must not be in the file.
    sdl_record_drain_end(1, 999);
    EXPECT_EQ(body(read_all(path)), "");
    // At 1000 ms it is due. Presentations 1 to 4 had no messages, so the wait since batch 0 is
    // written as the single line "frame 5".
    sdl_record_drain_end(5, 1000);
    EXPECT_EQ(body(read_all(path)), "move 10 20\nframe 5\n");
    sdl_record_finish(5);
    EXPECT_EQ(read_all(path).find("#@ picture"), std::string::npos);
    std::filesystem::remove(path);

    // A failed open returns 0 and must leave the recording flag off.
    EXPECT_EQ(sdl_record_open("/nonexistent-folder/walk.rec", nullptr), 0);
    EXPECT_EQ(sdl_recording, 0);
}

// A write that fails (here the file-size limit) leaves the file ending at its last whole
// line; the recording stops, says so once and marks the run as failed.
TEST(SdlRecord, AFailedWriteLeavesWholeLines) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("mazewalk-torn-" + std::to_string(::getpid()) + ".rec"))
                                 .string();
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again afterwards. Exceeding it also
    // raises SIGXFSZ, whose default action ends the process, so that signal has to be ignored or
    // handled for the write to return an error.
    small.rlim_cur = 400;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(sdl_record_open(path.c_str(), "image.mur"), 1);
    uint32_t now = 1000;
    // The loop ends as soon as the recorder switches itself off; 200 rounds is only an upper
    // bound.
    for (int32_t k = 0; k < 200 && sdl_recording; k++) {
        const WindowMessage m{MSG_MOUSEMOVE, 0, pointer_lparam(k, 2 * k), 0};
        sdl_record_message(k, &m);
        sdl_record_message(k, &m);
        // Each round moves the clock on by a full second, making a flush due every time, so the
        // file grows in small steps until it meets the limit.
        sdl_record_drain_end(k + 1, now += 1000);
    }
    // The capture ends and the limit is restored before the checks, so a failing check does not
    // leave later tests under the small limit.
    const std::string said = ::testing::internal::GetCapturedStderr();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(sdl_recording, 0);
    EXPECT_EQ(sdl_record_failed, 1);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this prefix.
    EXPECT_EQ(said.rfind("mazewalk: cannot write the recording " + path + ": ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    const std::string text = read_all(path);
    // More than half the limit must survive, so dropping the torn line may not throw away the good
    // lines before it.
    EXPECT_GT(text.size(), 200u);
    EXPECT_LE(text.size(), 400u);
    EXPECT_EQ(text.back(), '\n') << text;
    std::filesystem::remove(path);
}

// Only a regular file takes a recording: a FIFO, with or without a reader at its other end,
// and a device are refused at once, before the window would open, and the note names the
// picture by its own name.
TEST(SdlRecord, OnlyARegularFileTakesTheRecording) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("mazewalk-fifo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string fifo = (folder / "walk.rec").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "with a reader" : "without a reader");
        const int end = reader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        // In a child of its own with a generous deadline: an open that waits would hang here.
        const pid_t child = ::fork();
        if (child == 0) {
            ::alarm(60);
            const int opened = sdl_record_open(fifo.c_str(), "wall.mur");
            ::_exit(opened == 0 && sdl_recording == 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (WIFSIGNALED(status) ? "the open waited" : "the FIFO was taken");
        if (end >= 0) ::close(end);
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(sdl_record_open("/dev/null", nullptr), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("/dev/null: not a regular file"),
              std::string::npos);

    const std::string path = (folder / "own.rec").string();
    ASSERT_EQ(sdl_record_open(path.c_str(), "some/folder\\wall.mur"), 1);
    sdl_record_finish(1);
    EXPECT_NE(read_all(path).find("\n#@ picture wall.mur\n"), std::string::npos) << read_all(path);
    std::filesystem::remove_all(folder);
}

} // namespace
