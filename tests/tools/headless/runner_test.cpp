// runner_test.cpp -- the mazewalk-headless program: options, scripts, frames, exit status
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "config/config.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The most files a run may leave in the test's folder: a runner that never closes its window
// (a fault in the drain) would write frames until the disk is full.
constexpr size_t FILES_MAX = 2000;

size_t files_under(const fs::path &dir, size_t stop_at) {
    size_t n = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(dir, error), end; it != end && n <= stop_at;
         it.increment(error))
        n += it->is_regular_file(error);
    return n;
}

// Runs `command` with /bin/sh in a process group of its own, stopped once `dir` holds more
// than FILES_MAX files. Returns its exit status, -1 when it was killed or stopped, and says
// so in *stopped.
int bounded_system(const std::string &command, const fs::path &dir, bool *stopped) {
    *stopped = false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::setpgid(0, 0);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    if (child < 0) return -1;
    ::setpgid(child, child); // (either side may get there first)
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (files_under(dir, FILES_MAX) > FILES_MAX) {
            *stopped = true;
            ::kill(-child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        ::usleep(10000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Runner : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("mazewalk-runner-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(DEFAULT_PICTURE, dir / "image.mur");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the runner in the test's directory with `args`, the script (if any) written to
    // script.txt first; `limits` is shell text run before it (ulimit, timeout). Returns the
    // exit status; stderr is kept in `errors`.
    int run(const std::string &args, const std::string *script = nullptr,
            const std::string &limits = "") {
        if (script != nullptr) {
            std::ofstream(dir / "script.txt") << *script;
        }
        return run_command("cd '" + dir.string() + "' && " + limits + "'" RUNNER "' " + args +
                           " >/dev/null 2>stderr.txt");
    }
    // Runs a shell command that leaves the runner's stderr in stderr.txt, bounded as
    // bounded_system bounds it.
    int run_command(const std::string &command) {
        bool stopped = false;
        const int status = bounded_system(command, dir, &stopped);
        errors = read_file(dir / "stderr.txt");
        EXPECT_FALSE(stopped) << "stopped after writing more than " << FILES_MAX
                              << " files: " << command;
        return status;
    }
    int run_script(const std::string &script, const std::string &args = "") {
        return run("--script script.txt " + args, &script);
    }
    std::vector<std::string> frame_files(const std::string &sub, const std::string &ext) {
        std::vector<std::string> names;
        if (!fs::exists(dir / sub)) return names;
        for (const auto &e : fs::directory_iterator(dir / sub))
            if (e.path().extension() == ext) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Pixel (x, y) of a PGM frame, after checking its header.
    uint8_t pgm_pixel(const std::string &file, int x, int y) {
        const std::string data = read_file(dir / file);
        const std::string header =
            "P5\n" + std::to_string(SCREEN_W) + " " + std::to_string(SCREEN_H) + "\n255\n";
        EXPECT_EQ(data.substr(0, header.size()), header) << file;
        EXPECT_EQ(data.size(), header.size() + size_t(PAGE_BYTES)) << file;
        return uint8_t(data.at(header.size() + size_t(y) * SCREEN_W + size_t(x)));
    }

    fs::path dir;
    std::string errors;
};

// The title is dismissed by the right button in batch 2; the walk ends after one frame.
// (Without the last line the script's end would close the window in batch 2 itself.)
const std::string quick = "frame 2\nrdown\nframe 10\n";

TEST_F(Runner, WritesEveryFrameAsPgmAndPng) {
    ASSERT_EQ(run_script(quick, "--frames out --png"), 0) << errors;
    const std::vector<std::string> pgm = frame_files("out", ".pgm");
    const std::vector<std::string> png = frame_files("out", ".png");
    ASSERT_EQ(pgm.size(), 6u); // init, title, wait, cleared page, walk frame, final present
    EXPECT_EQ(pgm.front(), "frame-000000.pgm");
    EXPECT_EQ(pgm.back(), "frame-000005.pgm");
    ASSERT_EQ(png.size(), 6u);
    EXPECT_EQ(read_file(dir / "out" / png[4]).substr(0, 8), "\x89PNG\r\n\x1a\n");
    // The title's left box, in colour 255, at its place.
    EXPECT_EQ(pgm_pixel("out/frame-000001.pgm", 130, 100), 255);
    EXPECT_EQ(pgm_pixel("out/frame-000001.pgm", 131, 101), 0);
}

TEST_F(Runner, FramesAreTopRowFirstInBothRowOrders) {
    const std::string script = "frame 2\nmove 5 5\nldown\nframe\nlup\nmove 100 20\nframe 5\n";
    ASSERT_EQ(run_script(script, "--frames top"), 0) << errors;
    ASSERT_EQ(run_script(script, "--frames bottom --bottom-up"), 0) << errors;
    const std::vector<std::string> top = frame_files("top", ".pgm");
    ASSERT_EQ(top, frame_files("bottom", ".pgm"));
    ASSERT_EQ(top.size(), 8u); // closed at the start of presentation 8
    for (const std::string &f : top)
        EXPECT_EQ(read_file(dir / "top" / f), read_file(dir / "bottom" / f)) << f;
    // The title text is near the top of the frame.
    EXPECT_EQ(pgm_pixel("top/frame-000001.pgm", 130, 100), 255);
}

// frame N is N frame lines; the end of the script and close both close the window, close at
// its point in the batch; without a script the run closes after 100000 presentations.
TEST_F(Runner, BatchesAndClosing) {
    struct Case {
        const char *script;
        size_t frames;
    };
    const Case cases[] = {
        {"frame 5\n", 5}, // presentations 0..4, closed at 5
        {"frame\nframe\nframe\nframe\nframe\n", 5},
        {"frame 3\n# a comment\n\n   \nframe 2 # more\nclose\nframe 10\n", 5},
        {"close\n", 0},
        {"frame 2\nrdown\nframe 50\n", 6}, // the demo ends on its own first
    };
    for (const Case &c : cases) {
        fs::remove_all(dir / "f");
        EXPECT_EQ(run_script(c.script, "--frames f"), 0) << c.script << errors;
        EXPECT_EQ(frame_files("f", ".pgm").size(), c.frames) << c.script;
    }
}

TEST_F(Runner, WithoutAScriptTheRunEndsAfter100000Presentations) {
    EXPECT_EQ(run(""), 0) << errors;
}

// Key messages: keydown counts, an auto-repeat (bit 30 set) does not. On the map (left held)
// the wall north of the start cell lies 64 >> scale rows above the centre.
TEST_F(Runner, KeyRepeatIsIgnoredAndKeyDownSetsTheScale) {
    const int cx = SCREEN_W / 2, cy = SCREEN_H / 2;
    const std::string at = "move " + std::to_string(cx - 60) + " " + std::to_string(cy) + "\n";
    const std::string script = "frame 2\n" + at + "ldown\nframe 2\nkeyrepeat 51\nframe 2\n" +
                               "keydown 51\nframe 2\nkeyup 51\nframe 2\n";
    ASSERT_EQ(run_script(script, "--frames f"), 0) << errors;
    auto row_lit = [&](int k, int d) {
        char name[40];
        std::snprintf(name, sizeof name, "f/frame-%06d.pgm", k);
        return pgm_pixel(name, cx - d / 2, cy - d) == 255;
    };
    // Batch 4 held the repeat, batch 6 the press, shown from frame 7 on.
    EXPECT_TRUE(row_lit(5, 16));
    EXPECT_TRUE(row_lit(6, 16));
    EXPECT_TRUE(row_lit(7, 8));
    EXPECT_FALSE(row_lit(7, 16));
    EXPECT_TRUE(row_lit(9, 8));
}

// Script coordinates are window coordinates: with --zoom 2 they are halved, so a press near
// the window's far corner lands inside the screen (and dismisses the title) only at zoom 2.
TEST_F(Runner, ZoomHalvesScriptCoordinates) {
    const std::string far = "frame 2\nmove " + std::to_string(2 * SCREEN_W - 20) + " " +
                            std::to_string(2 * SCREEN_H - 20) + "\nrdown\nframe 10\n";
    ASSERT_EQ(run_script(far, "--frames z2 --zoom 2"), 0) << errors;
    EXPECT_EQ(frame_files("z2", ".pgm").size(), 6u);
    ASSERT_EQ(run_script(far, "--frames z1"), 0) << errors;
    EXPECT_EQ(frame_files("z1", ".pgm").size(), 12u); // still on the title when it closes
}

TEST_F(Runner, WordsAreTheDemosCommandLine) {
    ASSERT_EQ(run_script(quick, "--frames a -- image.mur"), 0) << errors;
    EXPECT_EQ(frame_files("a", ".pgm").size(), 6u);
    // "can't find file", then the end; the message goes to stderr too, and the status says it.
    ASSERT_EQ(run_script(quick, "--frames b nothing.mur"), 1) << errors;
    EXPECT_EQ(frame_files("b", ".pgm").size(), 2u);
    EXPECT_EQ(errors, "mazewalk-headless: nothing.mur: can't find file\n");
    ASSERT_EQ(run_script(quick, "--frames c nothing.mur image.mur"), 0) << errors;
    EXPECT_EQ(frame_files("c", ".pgm").size(), 6u); // two words: the defaults
}

TEST_F(Runner, UnusableOptionsAndBadScripts) {
    struct Case {
        std::string args, script, message;
    };
    const Case cases[] = {
        {"--bogus", "", "unknown option"},
        {"--zoom 3", "", "--zoom"},
        {"--zoom", "", "needs a value"},
        {"--png", "", "--png"},
        {"--script missing.txt", "", "missing.txt"},
        {"--script script.txt", "frame\nmove 1\n", "script.txt:2:"},
        {"--script script.txt", "frame\n\nwalk 3\n", "script.txt:3:"},
        {"--script script.txt", "key 256\n", "script.txt:1:"},
        {"--script script.txt", "frame 0\n", "script.txt:1:"},
        {"--script script.txt", "move 70000 1\n", "script.txt:1:"},
        {"--script script.txt", "ldown now\n", "script.txt:1:"},
        {"--script ''", "", "--script"},
        {"--digests ''", "", "--digests"},
        {"--digests no/such/folder/d.txt", "", "cannot write no/such/folder/d.txt"},
        // A script spans fewer presentations than their 32-bit count holds, however its frame
        // lines add up.
        {"--script script.txt", "frame 1000000001\n", "script.txt:1:"},
        {"--script script.txt", "frame 1000000000\nframe 1000000000\nframe 1000000000\n",
         "script.txt:3: a script covers at most 2147483646 presentations"},
        // A script that cannot be read at all.
        {"--script .", "", "cannot read the script .: it is a folder"},
        {"--script /", "", "cannot read the script /: it is a folder"},
        {"--script locked.txt", "", "cannot read the script locked.txt: "},
        {"--script script.txt", "frame\n" + std::string(5000, ' ') + "frame\n",
         "script.txt:2: line too long"},
        {"--script script.txt", "move 1 2 4\n", "script.txt:1:"},
        {"--script script.txt", "ldown 5\n", "script.txt:1:"},
        // Notes for the replay.
        {"--script script.txt", "#@ screen 1x1\n", "made for a 1x1 screen"},
        {"--script script.txt", "#@ zoom 3\n", "script.txt:1:"},
        {"--script script.txt", "#@ rows sideways\n", "script.txt:1:"},
        {"--script script.txt", "#@ colour red\n", "unknown note"},
        {"--script script.txt", "#@ picture\n", "script.txt:1:"},
        {"--script script.txt", "#@ picture \r\t \n", "expected #@ picture WORD"},
        {"--gif ''", "", "--gif"},
        {"--max-gif-bytes 0", "", "--max-gif-bytes needs a number"},
        {"--max-gif-bytes 1e6", "", "--max-gif-bytes needs a number"},
        {"--max-gif-bytes", "", "needs a value"},
        {"--gif no-such-folder/walk.gif", "", "no-such-folder/walk.gif"},
        // A bad script leaves no frames folder behind.
        {"--frames unmade --script script.txt", "bogus\n", "script.txt:1:"},
    };
    std::ofstream(dir / "locked.txt") << "frame\n";
    fs::permissions(dir / "locked.txt", fs::perms::none);
    const bool root = ::geteuid() == 0; // root reads what it may not
    for (const Case &c : cases) {
        if (root && c.args == "--script locked.txt") continue;
        EXPECT_EQ(run(c.args, &c.script), 2) << c.args << " / " << c.script;
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.args << ": " << errors;
        if (c.message.rfind("cannot read the script", 0) == 0)
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
    EXPECT_FALSE(fs::exists(dir / "unmade"));
}

// A recording carries what its replay needs: the screen it was made for, the zoom of its
// coordinates, the picture. The runner's own options win.
TEST_F(Runner, NotesOfARecordingSetTheReplay) {
    const std::string screen =
        "#@ screen " + std::to_string(SCREEN_W) + "x" + std::to_string(SCREEN_H) + "\n";
    const std::string far = "frame 2\nmove " + std::to_string(2 * SCREEN_W - 20) + " " +
                            std::to_string(2 * SCREEN_H - 20) + "\nrdown\nframe 10\n";
    ASSERT_EQ(run_script(screen + "#@ zoom 2\n#@ rows bottom-up\n" + far, "--frames z2"), 0)
        << errors;
    EXPECT_EQ(frame_files("z2", ".pgm").size(), 6u);
    ASSERT_EQ(run_script("#@ zoom 2\n" + far, "--frames z1 --zoom 1"), 0) << errors;
    EXPECT_EQ(frame_files("z1", ".pgm").size(), 12u);

    // A picture the recording names but this folder lacks is refused: no other walk replays.
    ASSERT_EQ(run_script("#@ picture nothing.mur\n" + quick, "--frames p"), 1) << errors;
    EXPECT_TRUE(frame_files("p", ".pgm").empty());
    EXPECT_NE(errors.find("nothing.mur: the recording's picture is not here"), std::string::npos)
        << errors;
    ASSERT_EQ(run_script("#@ picture nothing.mur\n" + quick, "--frames w image.mur"), 0);
    EXPECT_EQ(frame_files("w", ".pgm").size(), 6u);
}

// A picture that never loads ends in status 1 with the lines the loading printed, named by
// the program and the file; a window closed after a load that worked ends in 0.
TEST_F(Runner, PictureThatNeverLoadedIsReported) {
    std::ofstream(dir / "new.gif") << "GIF89a" << std::string(20, '\0');
    std::ofstream(dir / "short.mur") << "xy";
    struct Case {
        std::string word, message;
    } const cases[] = {
        {"nothing.gif", "mazewalk-headless: nothing.gif: can't find file\n"},
        {"new.gif", "mazewalk-headless: new.gif: "},
        {"short.mur", "mazewalk-headless: short.mur: "},
        {std::string(100, 'a') + ".gif", "mazewalk-headless: " + std::string(100, 'a') + ".gif: "},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(run_script(quick, "-- " + c.word), 1) << c.word;
        EXPECT_EQ(errors.compare(0, c.message.size(), c.message), 0) << c.word << ": " << errors;
        EXPECT_EQ(errors.back(), '\n') << errors;
    }
    EXPECT_EQ(run_script(quick, "image.mur"), 0) << errors;
    EXPECT_EQ(errors, "");
}

// The default pictures are looked for in the current folder first, then beside the runner
// (where the build puts one): a broken image.mur here wins over the good one there, and
// without one here the walk still finds its picture. A recording's default name is looked up
// the same way; a name given on the command line is taken as it stands.
TEST_F(Runner, DefaultPicturesAreLookedUpHereThenBesideTheProgram) {
    fs::remove(dir / "image.mur");
    ASSERT_EQ(run_script(quick, "--frames beside"), 0) << errors;
    EXPECT_EQ(frame_files("beside", ".pgm").size(), 6u);
    ASSERT_EQ(run_script("#@ picture image.mur\n" + quick, "--frames noted"), 0) << errors;
    EXPECT_EQ(frame_files("noted", ".pgm").size(), 6u);
    EXPECT_EQ(run_script(quick, "image.mur"), 1) << errors;
    std::ofstream(dir / "image.mur") << "broken";
    EXPECT_EQ(run_script(quick), 1);
    EXPECT_NE(errors.find("mazewalk-headless: image.mur: "), std::string::npos) << errors;
}

// A runner in a deep folder finds the picture beside it from anywhere: the demo opens it under
// its own short name, however long the path to it (an installed tree may lie deep).
TEST_F(Runner, APictureBesideARunnerInADeepFolderIsFound) {
    fs::remove(dir / "image.mur");
    const fs::path deep = dir / std::string(60, 'd') / std::string(60, 'e');
    fs::create_directories(deep);
    fs::copy_file(RUNNER, deep / "mazewalk-headless");
    fs::copy_file(DEFAULT_PICTURE, deep / "image.mur");
    std::ofstream(dir / "script.txt") << quick;
    ASSERT_EQ(run_command("cd '" + dir.string() + "' && '" + (deep / "mazewalk-headless").string() +
                          "' --script script.txt --frames deep >/dev/null 2>stderr.txt"),
              0)
        << errors;
    EXPECT_EQ(frame_files("deep", ".pgm").size(), 6u);
}

// A script read from a pipe replays as the same file does: the replay gets the lines the check
// read, notes, CR LF ends and all.
TEST_F(Runner, APipedScriptReplaysAsTheFile) {
    const std::string script = "#@ zoom 2\r\nframe 2\r\nmove " + std::to_string(SCREEN_W) + " " +
                               std::to_string(SCREEN_H / 3) + "\r\nframe 4\r\nmove " +
                               std::to_string(SCREEN_W) + " " + std::to_string(SCREEN_H) +
                               "\r\nldown\r\nframe 3\r\nlup\r\nrdown\r\nframe 20\r\n";
    ASSERT_EQ(run_script(script, "--digests file.txt"), 0) << errors;
    ASSERT_EQ(run("--script /dev/stdin --digests pipe.txt", nullptr, "cat script.txt | "), 0)
        << errors;
    const std::string from_file = read_file(dir / "file.txt");
    EXPECT_GT(std::count(from_file.begin(), from_file.end(), '\n'), 8);
    EXPECT_EQ(read_file(dir / "pipe.txt"), from_file);
}

// A recording whose writing failed stops in the middle of a line: it replays up to its last
// whole line, and the runner says that the line was cut. A whole last line without its
// newline is an ordinary command.
TEST_F(Runner, ARecordingCutOffMidLineReplaysUpToIt) {
    ASSERT_EQ(run_script(quick + "mo", "--frames cut"), 0) << errors;
    EXPECT_EQ(frame_files("cut", ".pgm").size(), 6u);
    EXPECT_EQ(errors, "mazewalk-headless: script.txt:4: the last line was cut off; the script "
                      "ends before it: mo\n");
    ASSERT_EQ(run_script("frame 2\nrdown\nframe 10\nclo", "--frames c2"), 0) << errors;
    EXPECT_EQ(frame_files("c2", ".pgm").size(), 6u);
    ASSERT_EQ(run_script("frame 2\nrdown\nframe 10", "--frames whole"), 0) << errors;
    EXPECT_EQ(errors, "");
    // Only the last line: a bad line with lines after it is still refused.
    EXPECT_EQ(run_script("frame 2\nmo\nframe 10"), 2);
}

// Outside bytes quoted in a message reach the terminal escaped: no escape sequence, no NUL
// that cuts the line short.
TEST_F(Runner, MessagesShowOutsideBytesEscaped) {
    struct Case {
        std::string script, shown;
    } const cases[] = {
        {"\x1b]0;owned\x07\x1b[2J\n",
         "script.txt:1: unknown command: \\x1b]0;owned\\x07\\x1b[2J\n"},
        {std::string("walk\0 on\n", 9), "script.txt:1: unknown command: walk\\x00 on\n"},
        {"move 1 2 \xc2\x9b"
         "5m\n",
         "script.txt:1: expected BUTTONS 0..3: move 1 2 \\xc2\\x9b5m\n"},
        {"kl\xc3\xa4pp\n", "script.txt:1: unknown command: kl\xc3\xa4pp\n"}, // UTF-8 stays
    };
    for (const Case &c : cases) {
        EXPECT_EQ(run_script(c.script), 2);
        EXPECT_EQ(errors, "mazewalk-headless: " + c.shown);
    }
    EXPECT_EQ(run("--\x1b[31m"), 2);
    EXPECT_NE(errors.find("unknown option --\\x1b[31m"), std::string::npos) << errors;
    EXPECT_EQ(run_script(quick, "\"$(printf '\\033[2Jno.gif')\""), 1);
    EXPECT_EQ(errors, "mazewalk-headless: \\x1b[2Jno.gif: can't find file\n");
}

// A recording's picture note carries any name exactly: escaped bytes are read back, so that a
// name can neither add lines to the recording nor lose its blanks.
TEST_F(Runner, PictureNotesAreReadBackUnescaped) {
    fs::copy_file(dir / "image.mur", dir / " a\nc.mur ");
    ASSERT_EQ(run_script("#@ picture \\x20a\\x0ac.mur\\x20\n" + quick, "--frames n"), 0) << errors;
    EXPECT_EQ(frame_files("n", ".pgm").size(), 6u);
    // An older recording's lone backslash stands for itself: a folder, as the program reads it.
    fs::create_directories(dir / "sub");
    fs::copy_file(dir / "image.mur", dir / "sub" / "image.mur");
    ASSERT_EQ(run_script("#@ picture sub\\image.mur\n" + quick, "--frames o"), 0) << errors;
    EXPECT_EQ(frame_files("o", ".pgm").size(), 6u);
}

// A note names a picture, not a place: only its own name is looked for, in the current folder,
// then beside the recording, so that a shared recording draws no other file into its frames;
// an older recording whose note holds a folder still replays where its picture lies.
TEST_F(Runner, PictureNotesReachNoOtherFolder) {
    fs::create_directories(dir / "secret");
    fs::copy_file(dir / "image.mur", dir / "secret" / "private.mur");
    const std::string away[] = {"secret/private.mur",
                                "../" + dir.filename().string() + "/secret/private.mur",
                                (dir / "secret" / "private.mur").string(), "secret\\private.mur"};
    for (const std::string &note : away) {
        fs::remove_all(dir / "f");
        EXPECT_EQ(run_script("#@ picture " + note + "\n" + quick, "--frames f"), 1) << note;
        EXPECT_TRUE(frame_files("f", ".pgm").empty()) << note;
        EXPECT_NE(errors.find("private.mur: the recording's picture is not here"),
                  std::string::npos)
            << note << ": " << errors;
    }
    // Beside the recording, from another folder; and a note with folders whose picture lies here.
    fs::create_directories(dir / "shared");
    fs::copy_file(dir / "image.mur", dir / "shared" / "wall.mur");
    std::ofstream(dir / "shared" / "walk.script") << "#@ picture wall.mur\n" << quick;
    ASSERT_EQ(run("--script shared/walk.script --frames beside"), 0) << errors;
    EXPECT_EQ(frame_files("beside", ".pgm").size(), 6u);
    fs::copy_file(dir / "image.mur", dir / "private.mur");
    ASSERT_EQ(run_script("#@ picture /old/folder/private.mur\n" + quick, "--frames old"), 0)
        << errors;
    EXPECT_EQ(frame_files("old", ".pgm").size(), 6u);
}

// A picture name longer than the demo's 79-character buffer is handed over under a short name
// that keeps its last three characters: the picture loads, a GIF still goes to the decoder.
TEST_F(Runner, LongPictureNamesLoad) {
    const fs::path deep = fs::path(std::string(50, 'd')) / (std::string(40, 'p') + ".mur");
    fs::create_directories(dir / deep.parent_path());
    fs::copy_file(dir / "image.mur", dir / deep);
    ASSERT_GE(deep.string().size(), 80u);
    ASSERT_EQ(run_script(quick, "--frames long -- " + deep.string()), 0) << errors;
    EXPECT_EQ(frame_files("long", ".pgm").size(), 6u);
    const std::string gif = std::string(90, 'g') + ".gif";
    std::ofstream(dir / gif) << "GIF89a" << std::string(20, '\0');
    EXPECT_EQ(run_script(quick, "-- " + gif), 1);
    EXPECT_EQ(errors, "mazewalk-headless: " + gif + ": not a GIF file (GIF87a)\n");
    // The recording's note of a long name, looked up beside the recording, is placed too.
    fs::create_directories(dir / "rec");
    fs::copy_file(dir / deep, dir / "rec" / deep.filename().string().append(50, 'x'));
    std::ofstream(dir / "rec" / "walk.script")
        << "#@ picture " << deep.filename().string().append(50, 'x') << "\n"
        << quick;
    ASSERT_EQ(run("--script rec/walk.script --frames noted"), 0) << errors;
    EXPECT_EQ(frame_files("noted", ".pgm").size(), 6u);
}

// A long recording: more than a million presentations replay, and the runner's memory does
// not grow with the script's length.
TEST_F(Runner, LongScriptsReplayAsAStream) {
    auto peak_kb = [&](const std::string &script) {
        std::ofstream(dir / "long.txt") << script;
        // A child of its own, so that the peak is this run's alone.
        const pid_t child = ::fork();
        if (child == 0) {
            // (The sanitizer's quarantine of freed blocks would grow by itself.)
            const std::string command = "cd '" + dir.string() +
                                        "' && ASAN_OPTIONS=quarantine_size_mb=1 '" RUNNER
                                        "' --script long.txt >/dev/null 2>&1";
            const int status = std::system(command.c_str());
            struct rusage usage;
            ::getrusage(RUSAGE_CHILDREN, &usage);
            _exit(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? int(usage.ru_maxrss / 1024)
                                                                : 255);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 255; // megabytes
    };
    std::string many;
    for (int i = 0; i < 1100000; i++) many += "move 1 1\nframe\n";
    const int small = peak_kb("move 1 1\nframe\nframe 1000\n");
    const int large = peak_kb(many);
    ASSERT_LT(small, 255) << "the short script failed";
    ASSERT_LT(large, 255) << "the script of 1,100,000 presentations failed";
    EXPECT_LE(large, small + 4) << small << " MB, then " << large << " MB";
}

// A button line may carry its own position, and a move the buttons held, as the window's
// messages do: a press outside the screen is no event, a move with the left button held
// shows the map.
TEST_F(Runner, ButtonPositionsAndButtonsHeld) {
    const std::string inside = std::to_string(SCREEN_W / 2) + " " + std::to_string(SCREEN_H / 2);
    ASSERT_EQ(run_script("frame 2\nmove 5 5\nrdown 65535 65535\nframe 10\n", "--frames out"), 0);
    EXPECT_EQ(frame_files("out", ".pgm").size(), 12u); // still on the title
    ASSERT_EQ(
        run_script("frame 2\nmove 65535 65535\nrdown " + inside + "\nframe 10\n", "--frames in"),
        0);
    EXPECT_EQ(frame_files("in", ".pgm").size(), 6u);

    const std::string walk =
        "frame 2\nmove " + inside + "\nldown\nframe\nlup\nframe 3\nmove " + inside;
    ASSERT_EQ(run_script(walk + "\nframe 3\n", "--frames view"), 0) << errors;
    ASSERT_EQ(run_script(walk + " 1\nframe 3\n", "--frames map"), 0) << errors;
    const std::string last = "frame-000007.pgm";
    EXPECT_NE(read_file(dir / "view" / last), read_file(dir / "map" / last));
}

TEST_F(Runner, HelpAndGif) {
    const std::string help = "'" RUNNER "' --help >'" + (dir / "help.txt").string() + "'";
    const int status = std::system(help.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(read_file(dir / "help.txt").rfind("usage: mazewalk-headless", 0), 0u);

    ASSERT_EQ(run_script(quick, "--gif walk.gif"), 0) << errors;
    EXPECT_EQ(read_file(dir / "walk.gif").substr(0, 6), "GIF89a");
    EXPECT_FALSE(fs::exists(dir / "frame-000000.pgm")); // --gif alone writes no frames
}

// Every output is bounded and a write that fails is one line with status 1, never a signal:
// the GIF past its bound or past the file-size limit, the digests past that limit. A GIF that
// is not complete is never left under its name: an earlier one there keeps its bytes, and no
// temporary file stays beside it. Within its bound the GIF is written whole.
TEST_F(Runner, OutputsAreBoundedAndFailedWritesSaySo) {
    // The walk turns all the time, so that every frame changes.
    const std::string turning = "frame 2\nmove 160 100\nldown\nlup\nframe 2\nmove 10 50\n"
                                "frame 300\n";
    struct Case {
        std::string args, limits, says;
    } const cases[] = {
        {"--gif walk.gif --max-gif-bytes 100000", "",
         "walk.gif: the GIF would pass its limit of 100000 bytes (--max-gif-bytes raises it)"},
        {"--gif walk.gif", "ulimit -f 100 && ", "walk.gif: cannot write (File too large)"},
        {"--digests walk.gif", "ulimit -f 1 && ", "cannot write walk.gif: File too large"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args);
        std::ofstream(dir / "walk.gif") << "an earlier walk";
        EXPECT_EQ(run("--script script.txt " + c.args, &turning, c.limits), 1);
        EXPECT_EQ(errors, "mazewalk-headless: " + c.says + "\n");
        if (c.args.rfind("--gif", 0) == 0)
            EXPECT_TRUE(read_file(dir / "walk.gif") == "an earlier walk") << "the GIF was replaced";
        for (const auto &e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().rfind("walk.gif.", 0), std::string::npos)
                << e.path();
    }
    ASSERT_EQ(run("--script script.txt --gif walk.gif --max-gif-bytes 100000000", &turning), 0)
        << errors;
    const std::string gif = read_file(dir / "walk.gif");
    EXPECT_EQ(gif.substr(0, 6), "GIF89a");
    EXPECT_GT(gif.size(), 100000u);
    EXPECT_EQ(gif.back(), ';'); // the trailer
}

// A script from a pipe is kept in memory for its replay, up to a bound: past it the run ends
// with one line and status 2 before any frame.
TEST_F(Runner, APipedScriptIsKeptWithinABound) {
    EXPECT_EQ(
        run("--script /dev/stdin --frames f", nullptr, "yes '# a comment' | head -c 100000000 | "),
        2);
    EXPECT_NE(errors.find("/dev/stdin cannot be read twice"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_TRUE(frame_files("f", ".pgm").empty());
    // A short one replays.
    EXPECT_EQ(run("--script /dev/stdin --frames g", nullptr, "printf '" + quick + "' | "), 0)
        << errors;
    EXPECT_EQ(frame_files("g", ".pgm").size(), 6u);
}

// Folders the runner cannot check or make: a refusal with status 2, never an abort.
TEST_F(Runner, FramesFolderThatCannotBeMade) {
    fs::create_symlink("loop", dir / "loop");
    fs::create_directories(dir / "closed");
    fs::permissions(dir / "closed", fs::perms::none);
    std::vector<std::string> folders = {
        std::string(300, 'n'), // a name longer than the system allows
        "loop/frames",         // a symlink loop
        "image.mur/frames",    // a parent that is a file
    };
    if (::geteuid() != 0) folders.push_back("closed/frames"); // root searches any folder
    for (const std::string &f : folders) {
        EXPECT_EQ(run("--frames " + f), 2) << f;
        EXPECT_NE(errors.find("cannot create " + f), std::string::npos) << f << ": " << errors;
    }
    fs::permissions(dir / "closed", fs::perms::owner_all);
}

// A script without line ends is refused after one line's worth of reading, in bounded time
// and memory (the address space is held to 1 GB where the build allows it).
TEST_F(Runner, EndlessLineIsTooLong) {
#if defined(__SANITIZE_ADDRESS__)
    const std::string limits = "timeout 120 ";
#else
    const std::string limits = "ulimit -v 1000000; timeout 120 ";
#endif
    std::ofstream(dir / "long.txt") << std::string(20 << 20, 'f');
    for (const std::string script : {"/dev/zero", "long.txt"}) {
        EXPECT_EQ(run("--script " + script, nullptr, limits), 2) << script;
        EXPECT_NE(errors.find(script + ":1: line too long"), std::string::npos) << errors;
    }
}

} // namespace
