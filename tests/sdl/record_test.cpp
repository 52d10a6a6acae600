// record_test.cpp -- the recorder's script lines: batches, positions and buttons, flushing
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/sdl/sdl.h"

namespace {

std::string read_all(const std::string &path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What follows the notes at the top.
std::string body(const std::string &text) {
    size_t at = 0;
    while (at < text.size() && text[at] == '#') at = text.find('\n', at) + 1;
    return text.substr(at);
}

struct Delivered {
    int32_t presentation;
    WindowMessage m;
};

TEST(SdlRecord, MessagesBecomeScriptLines) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("mazewalk-record-" + std::to_string(::getpid()) + ".rec"))
                                 .string();
    const uint32_t at_10_20 = pointer_lparam(10, 20), at_30_40 = pointer_lparam(30, 40);
    const std::vector<Delivered> walk = {
        {0, {MSG_MOUSEMOVE, 0, at_10_20, 0}},
        {2, {MSG_LBUTTONDOWN, BUTTON_LEFT, at_10_20, 0}}, // where the pointer is
        {2, {MSG_LBUTTONUP, 0, at_30_40, 0}},             // a position of its own
        {3, {MSG_MOUSEMOVE, BUTTON_RIGHT, at_10_20, 0}},  // a button held unannounced
        {3, {MSG_RBUTTONUP, 0, at_10_20, 0}},
        {7, {MSG_KEYDOWN, 51, KEY_REPEAT_COUNT, 0}},
        {7, {MSG_KEYDOWN, 51, KEY_REPEAT_COUNT | KEY_PREVIOUS_DOWN, 0}},
        {8, {MSG_KEYUP, 51, KEY_REPEAT_COUNT | KEY_PREVIOUS_DOWN | KEY_RELEASED, 0}},
        {8, {MSG_CLOSE, 0, 0, 0}},
    };
    ASSERT_EQ(sdl_record_open(path.c_str(), "wall.mur"), 1);
    for (const Delivered &d : walk) sdl_record_message(d.presentation, &d.m);
    sdl_record_finish(9);
    const std::string text = read_all(path);
    EXPECT_NE(text.find("#@ screen " + std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) +
                        "\n#@ zoom 1\n#@ rows top-down\n#@ picture wall.mur\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(body(text), "move 10 20\n"
                          "frame 2\n"
                          "ldown\n"
                          "lup 30 40\n"
                          "frame\n"
                          "move 10 20 2\n"
                          "rup\n"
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
    sdl_record_message(0, &walk[0].m);
    sdl_record_drain_end(1, 999);
    EXPECT_EQ(body(read_all(path)), "");
    sdl_record_drain_end(5, 1000);
    EXPECT_EQ(body(read_all(path)), "move 10 20\nframe 5\n");
    sdl_record_finish(5);
    EXPECT_EQ(read_all(path).find("#@ picture"), std::string::npos);
    std::filesystem::remove(path);

    EXPECT_EQ(sdl_record_open("/nonexistent-folder/walk.rec", nullptr), 0);
    EXPECT_EQ(sdl_recording, 0);
}

} // namespace
