// gif_close_test.cpp -- the window closed at each presentation of a picture load, and in the
// walk: the runner exits 0 and, in the sanitizer build, with no leak report
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/gif_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Load {
    const char *name;
    Bytes file; // empty: the picture is missing
};

} // namespace

TEST(GifClose, EveryPresentationOfAPictureLoad) {
    const fs::path dir =
        fs::temp_directory_path() / ("mazewalk-gif-close-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    Bytes pixels(size_t(64) * 40);
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = uint8_t(i * 7 % 251);
    Bytes good = make_gif(64, 40, 256, pixels, 8, true); // interlaced: one message more
    Bytes no_table = good;
    no_table[10] &= 0x7f; // the table's bytes stay, searched through for the separator
    Bytes truncated(good.begin(), good.begin() + long(good.size() / 2));
    Bytes gif89a = good;
    gif89a[4] = '9';
    const Load loads[] = {{"good", good},
                          {"no colour table", no_table},
                          {"truncated", truncated},
                          {"missing", {}},
                          {"GIF89a", gif89a}};

    std::ofstream(dir / "lsan.supp") << "leak:libstdc++\n";
    for (const Load &load : loads) {
        fs::remove(dir / "picture.gif");
        if (!load.file.empty())
            std::ofstream(dir / "picture.gif", std::ios::binary)
                .write(reinterpret_cast<const char *>(load.file.data()),
                       std::streamsize(load.file.size()));
        // Presentation 0 is the screen's first; the load's messages follow, one each, then
        // the title page. Closing at 0..7 covers them all.
        for (int close_at = 0; close_at < 8; close_at++) {
            SCOPED_TRACE(testing::Message() << load.name << ", closed at " << close_at);
            // "frame N" presents N times and closes at the next; "close" closes at once.
            std::ofstream(dir / "script.txt")
                << (close_at ? "frame " + std::to_string(close_at) : std::string("close")) << "\n";
            // Blocks that only a global still points at count as leaks too: the shut-down
            // must have freed them, not merely left them reachable. (The C++ library's own
            // exception arena lives for the whole run.)
            const std::string command =
                "cd '" + dir.string() +
                "' && LSAN_OPTIONS=use_globals=0:suppressions=lsan.supp '" RUNNER
                "' --script script.txt picture.gif >/dev/null "
                "2>stderr.txt";
            const int status = std::system(command.c_str());
            std::ifstream in(dir / "stderr.txt");
            const std::string errors((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
            ASSERT_TRUE(WIFEXITED(status));
            // A picture refused before the close ends in status 1, with its lines on stderr.
            const bool refused =
                errors.find("mazewalk-headless: picture.gif: ") != std::string::npos;
            EXPECT_EQ(WEXITSTATUS(status), refused ? 1 : 0) << errors;
            if (load.name == std::string("good")) {
                EXPECT_FALSE(refused) << errors;
            }
            EXPECT_EQ(errors.find("LeakSanitizer"), std::string::npos) << errors;
        }
    }

    // Closed in the walk, after its frames have drawn walls from the picture (and from what
    // the walls made of it): nothing left behind either.
    std::ofstream(dir / "picture.gif", std::ios::binary)
        .write(reinterpret_cast<const char *>(good.data()), std::streamsize(good.size()));
    std::ofstream(dir / "script.txt") << "frame 7\nmove 160 100\nldown\nframe\nlup\nframe 20\n";
    const std::string command = "cd '" + dir.string() +
                                "' && LSAN_OPTIONS=use_globals=0:suppressions=lsan.supp '" RUNNER
                                "' --script script.txt picture.gif "
                                ">/dev/null 2>stderr.txt";
    const int status = std::system(command.c_str());
    std::ifstream in(dir / "stderr.txt");
    const std::string errors((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << errors;
    EXPECT_EQ(errors.find("LeakSanitizer"), std::string::npos) << errors;
    fs::remove_all(dir);
}
