// short_picture_test.cpp -- a short file declaring a large picture costs the runner what the
// file holds: the pixels its stream never reached, and what the walls would make of them, are
// never committed
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/gif_fixture.h"

namespace {

namespace fs = std::filesystem;

void write_bytes(const fs::path &path, const Bytes &b) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}

// The runner's peak resident set in KB, run in `dir` on `picture` through the walk script;
// -1 when it did not exit 0.
long runner_peak_kb(const fs::path &dir, const char *picture) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        if (!freopen("/dev/null", "w", stdout)) _exit(127);
        execl(RUNNER, RUNNER, "--script", WALK_SCRIPT, "--", picture, static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

} // namespace

// 8192 x 4096 is 32 MB: more than the walls' column-major copy is made for, and within what
// the segmented builds' selectors map. The file holds a few dozen pixels of it.
TEST(ShortPicture, TheRunnerCommitsWhatTheFileHolds) {
    const fs::path dir =
        fs::temp_directory_path() / ("mazewalk-short-picture-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Bytes few(40);
    for (size_t i = 0; i < few.size(); i++) few[i] = uint8_t(i * 37);
    write_bytes(dir / "small.gif", make_gif(64, 40, 256, Bytes(64 * 40, 7), 8));
    const long baseline = runner_peak_kb(dir, "small.gif");
    ASSERT_GT(baseline, 0);
    for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "interlaced" : "progressive");
        // The stream gives its pixels and stops: no end code, no more sub-blocks.
        std::vector<int> codes = lzw_codes(few, 8);
        codes.pop_back();
        write_bytes(dir / "short.gif",
                    make_gif_codes(8192, 4096, 256, codes, 8, interlaced ? 0x40 : 0));
        const long peak = runner_peak_kb(dir, "short.gif");
        ASSERT_GT(peak, 0);
        // A whole 32 MB block written (the zero fill, the interlace move or the copy) is well
        // over this.
        EXPECT_LT(peak - baseline, 12 * 1024)
            << "the runner's peak grew by " << (peak - baseline) / 1024 << " MB";
    }
    fs::remove_all(dir);
}
