// frames_test.cpp -- every frame of the scripted walk against the stored digest lists
//
// The runner plays assets/walk.script at zoom 1 and 2 with top-down and bottom-up pages and
// writes one digest per frame (palette as shown and indices); the lists kept beside this file
// must match line for line. After a change of the frames that is meant, rewrite the lists with
//
//   tools/update-frames
//
// and check the new frames by eye (mazewalk-headless --frames DIR --png) before committing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/config.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> read_lines(const fs::path &p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class Frames : public ::testing::TestWithParam<std::tuple<int, bool>> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("mazewalk-frames-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(DEFAULT_PICTURE, dir / "image.mur");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_P(Frames, WalkMatchesTheStoredDigests) {
    const auto [zoom, bottom_up] = GetParam();
    const std::string size = std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H);
    const fs::path list = fs::path(FRAMES_DIR) / (size + "-zoom" + std::to_string(zoom) + ".txt");
    const std::vector<std::string> expected = read_lines(list);
    ASSERT_FALSE(expected.empty()) << "no digest list " << list;

    const std::string command =
        "cd '" + dir.string() +
        "' && '" RUNNER "' --script '" WALK_SCRIPT "' --digests digests.txt --zoom " +
        std::to_string(zoom) + (bottom_up ? " --bottom-up" : "") + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    const std::vector<std::string> actual = read_lines(dir / "digests.txt");

    // Each line is "frame digest": the first line that differs names the first changed frame.
    for (size_t k = 0; k < expected.size() && k < actual.size(); k++)
        ASSERT_EQ(actual[k], expected[k]) << "first frame that differs from " << list;
    EXPECT_EQ(actual.size(), expected.size()) << "frames in the walk, against " << list;
}

INSTANTIATE_TEST_SUITE_P(ZoomAndRowOrder, Frames,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Bool()),
                         [](const auto &info) {
                             return "Zoom" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "BottomUp" : "TopDown");
                         });

} // namespace
