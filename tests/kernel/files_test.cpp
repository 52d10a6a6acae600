// files_test.cpp -- files by name and by slot against real files in a temporary folder
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/support/layer_messages.h"

// A fresh temporary folder per test, with helpers that read and write files without going
// through the kernel.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/mzio.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    std::string path(const std::string &name) const { return dir + "/" + name; }

    void put(const std::string &name, const std::vector<uint8_t> &bytes) const {
        std::FILE *f = std::fopen(path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty()) {
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        }
        std::fclose(f);
    }
    std::vector<uint8_t> get(const std::string &name) const {
        std::vector<uint8_t> bytes;
        std::FILE *f = std::fopen(path(name).c_str(), "rb");
        if (f == nullptr) return bytes;
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
        std::fclose(f);
        return bytes;
    }
    bool exists_on_disk(const std::string &name) const {
        struct stat st;
        return stat(path(name).c_str(), &st) == 0;
    }

    static std::vector<uint8_t> counting(int n, int from = 0) {
        std::vector<uint8_t> v;
        for (int i = 0; i < n; i++) v.push_back(uint8_t(from + i));
        return v;
    }

    std::string dir;
};

TEST_F(Files, PathToNativeTurnsBothSeparatorsAndRefusesWhatDoesNotFit) {
    char out[PATH_BUFFER];
    EXPECT_EQ(path_to_native("a\\b/c\\\\d", out), 1);
    EXPECT_STREQ(out, "a/b/c//d");
    const std::string longest(PATH_BUFFER - 1, 'x');
    EXPECT_EQ(path_to_native(longest.c_str(), out), 1);
    EXPECT_EQ(std::string(out), longest);
    const std::string too_long(PATH_BUFFER, 'x');
    EXPECT_EQ(path_to_native(too_long.c_str(), out), 0);
    EXPECT_EQ(path_to_native(nullptr, out), 0);
}

TEST_F(Files, SlashAndBackslashSpellingsOpenTheSameFile) {
    ASSERT_EQ(std::system(("mkdir '" + path("sub") + "'").c_str()), 0);
    std::string back = dir + "\\sub\\data.bin";
    ASSERT_EQ(file_write(back.c_str(), "abc", 3), 0);
    EXPECT_EQ(get("sub/data.bin"), (std::vector<uint8_t>{'a', 'b', 'c'}));
    const std::string slash = path("sub/data.bin");
    EXPECT_EQ(file_exists(slash.c_str()), 1);
    EXPECT_EQ(file_size(back.c_str()), 3);
    char buffer[3];
    EXPECT_EQ(file_read_at(slash.c_str(), buffer, 0, 3), 0);
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST_F(Files, PathsOf199CharactersWorkAnd200FailLikeMissingFiles) {
    // Both names lie in the temporary folder and differ only in length.
    const size_t stem = dir.size() + 1;
    const std::string name199(PATH_BUFFER - 1 - stem, 'n');
    const std::string name200(PATH_BUFFER - stem, 'n');
    const std::string ok = path(name199), refused = path(name200);
    ASSERT_EQ(ok.size(), size_t(PATH_BUFFER - 1));
    ASSERT_EQ(refused.size(), size_t(PATH_BUFFER));

    EXPECT_EQ(file_write(ok.c_str(), "12345", 5), 0);
    EXPECT_EQ(file_size(ok.c_str()), 5);
    EXPECT_EQ(file_exists(ok.c_str()), 1);
    const nint slot = file_open(ok.c_str());
    EXPECT_EQ(slot, FILE_SLOTS);
    file_close(slot);

    // The same content under the longer name exists on disk, but the kernel cannot reach it.
    put(name200, counting(5));
    char buffer[5];
    EXPECT_EQ(file_write(refused.c_str(), "xxxxx", 5), -1);
    EXPECT_EQ(file_exists(refused.c_str()), 0);
    EXPECT_EQ(file_size(refused.c_str()), 0);
    EXPECT_EQ(file_read_at(refused.c_str(), buffer, 0, 5), -1);
    EXPECT_EQ(file_write_at(refused.c_str(), "x", 0, 1), -1);
    EXPECT_EQ(file_create(refused.c_str()), 0);
    EXPECT_EQ(file_open(refused.c_str()), 0);
    EXPECT_EQ(get(name200), counting(5));
}

TEST_F(Files, EmptyAndMissingFiles) {
    put("empty", {});
    EXPECT_EQ(file_size(path("empty").c_str()), 0);
    EXPECT_EQ(file_size(path("missing").c_str()), 0);
    EXPECT_EQ(file_exists(path("empty").c_str()), 1);
    EXPECT_EQ(file_exists(path("missing").c_str()), 0);
    // A folder is not a file to read.
    EXPECT_EQ(file_exists(dir.c_str()), 0);
    char c;
    EXPECT_EQ(file_read_at(path("empty").c_str(), &c, 0, 0), 0);
    EXPECT_EQ(file_read_at(path("empty").c_str(), &c, 0, 1), -1);
    EXPECT_EQ(file_read_at(path("missing").c_str(), &c, 0, 0), -1);
}

TEST_F(Files, ReadAtPastTheEndFailsButKeepsWhatWasRead) {
    put("twelve", counting(12, 100));
    std::vector<uint8_t> buffer(10, 0xEE);
    EXPECT_EQ(file_read_at(path("twelve").c_str(), buffer.data(), 5, 10), -1);
    for (int i = 0; i < 7; i++) EXPECT_EQ(buffer[i], 105 + i) << i;
    for (int i = 7; i < 10; i++) EXPECT_EQ(buffer[i], 0xEE) << i;
    EXPECT_EQ(file_read_at(path("twelve").c_str(), buffer.data(), 2, 10), 0);
    EXPECT_EQ(buffer, counting(10, 102));
    EXPECT_EQ(file_read_at(path("twelve").c_str(), buffer.data(), -1, 1), -1);
}

TEST_F(Files, WriteCreatesAndTruncates) {
    EXPECT_EQ(file_write(path("w").c_str(), "abcdef", 6), 0);
    EXPECT_EQ(file_size(path("w").c_str()), 6);
    EXPECT_EQ(file_write(path("w").c_str(), "xy", 2), 0);
    EXPECT_EQ(get("w"), (std::vector<uint8_t>{'x', 'y'}));
    EXPECT_EQ(file_write(path("no/such/folder").c_str(), "xy", 2), -1);
}

// Replacing a range of a 10-byte file: inside it works and keeps the size, anything reaching
// outside fails and leaves the file as it was.
TEST_F(Files, WriteAtReplacesOnlyInsideTheFile) {
    struct Case {
        int32_t offset, count;
        nint result;
    };
    const Case cases[] = {
        {2, 4, 0},          {0, 10, 0},         {6, 4, 0},          {10, 0, 0},  {0, 0, 0},
        {7, 4, -1},         {11, 0, -1},        {-1, 2, -1},        {0, -1, -1}, {0, 11, -1},
        {INT32_MAX, 1, -1}, {1, INT32_MAX, -1}, {INT32_MIN, 5, -1},
    };
    const std::vector<uint8_t> data = counting(16, 200);
    for (const Case &c : cases) {
        put("ten", counting(10));
        EXPECT_EQ(file_write_at(path("ten").c_str(), data.data(), c.offset, c.count), c.result)
            << c.offset << "+" << c.count;
        std::vector<uint8_t> expected = counting(10);
        if (c.result == 0)
            for (int i = 0; i < c.count; i++) expected[size_t(c.offset + i)] = data[size_t(i)];
        EXPECT_EQ(get("ten"), expected) << c.offset << "+" << c.count;
    }
    EXPECT_EQ(file_write_at(path("missing").c_str(), data.data(), 0, 0), -1);
    EXPECT_FALSE(exists_on_disk("missing"));
}

TEST_F(Files, SlotsAreHandedOutFromSixteenDown) {
    put("f", counting(4));
    const std::string f = path("f");
    EXPECT_EQ(free_file_slot(), FILE_SLOTS);
    EXPECT_EQ(file_open(f.c_str()), 16);
    EXPECT_EQ(file_open(f.c_str()), 15);
    EXPECT_EQ(file_close(16), 0);
    EXPECT_EQ(file_open(f.c_str()), 16);
    // A failed open leaves the slot free.
    EXPECT_EQ(file_open(path("missing").c_str()), 0);
    EXPECT_EQ(free_file_slot(), 14);
    for (nint expected = 14; expected >= 1; expected--) ASSERT_EQ(file_open(f.c_str()), expected);
    EXPECT_EQ(free_file_slot(), 0);
    EXPECT_EQ(file_open(f.c_str()), 0); // the 17th
    EXPECT_EQ(file_create(path("g").c_str()), 0);
    EXPECT_FALSE(exists_on_disk("g"));
    for (nint slot = 1; slot <= FILE_SLOTS; slot++) EXPECT_EQ(file_close(slot), 0);
    EXPECT_EQ(free_file_slot(), FILE_SLOTS);
}

TEST_F(Files, PutAndGetContinueWhereTheyStopped) {
    const nint out = file_create(path("s").c_str());
    ASSERT_NE(out, 0);
    EXPECT_EQ(file_put(out, "abc", 3), 0);
    EXPECT_EQ(file_put(out, "defg", 4), 0);
    EXPECT_EQ(file_get(out, nullptr, 0), 0); // nothing asked, nothing missing
    file_close(out);
    EXPECT_EQ(get("s"), (std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 'f', 'g'}));

    const nint in = file_open(path("s").c_str());
    ASSERT_NE(in, 0);
    char buffer[4] = {};
    EXPECT_EQ(file_get(in, buffer, 2), 0);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    EXPECT_EQ(file_get(in, buffer, 4), 0);
    EXPECT_EQ(std::string(buffer, 4), "cdef");
    EXPECT_EQ(file_get(in, buffer, 4), -1); // only "g" is left
    EXPECT_EQ(buffer[0], 'g');
    EXPECT_EQ(file_put(in, "x", 1), -1); // opened for reading
    file_close(in);
}

TEST_F(Files, SlotsThatAreNotOpenAreRefused) {
    put("f", counting(4));
    const nint open_slot = file_open(path("f").c_str());
    ASSERT_EQ(open_slot, 16);
    const nint closed_slot = file_open(path("f").c_str());
    file_close(closed_slot);
    char buffer[1];
    for (nint slot : {nint(0), nint(17), nint(-1), nint(1000), closed_slot}) {
        EXPECT_EQ(file_put(slot, "x", 1), -1) << slot;
        EXPECT_EQ(file_get(slot, buffer, 1), -1) << slot;
        EXPECT_EQ(file_close(slot), 0) << slot;
    }
    // The open slot was not disturbed by any of that.
    EXPECT_EQ(file_get(open_slot, buffer, 1), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(free_file_slot(), 15);
    file_close(open_slot);
}

// A file-size limit of 10 bytes (with SIGXFSZ ignored, so the write fails instead of ending
// the process), put back when the object goes.
struct SizeLimit {
    explicit SizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = saved;
        limit.rlim_cur = bytes;
        ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~SizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    struct rlimit saved;
    void (*previous)(int);
    bool ok;
};

// A write that the file system cuts short is a failure, by name, by offset and by slot; what
// fits under the limit still succeeds.
TEST_F(Files, WritesCutShortByASizeLimitFail) {
    const std::vector<uint8_t> hundred = counting(100);
    put("big", counting(100, 1));
    {
        SizeLimit limit(10);
        ASSERT_TRUE(limit.ok);
        EXPECT_EQ(file_write(path("w").c_str(), hundred.data(), 100), -1);
        EXPECT_EQ(file_write(path("small").c_str(), hundred.data(), 10), 0);
        // The whole 100-byte file is written back, and only its first 10 bytes get there.
        EXPECT_EQ(file_write_at(path("big").c_str(), "xy", 50, 2), -1);
        const nint slot = file_create(path("s").c_str());
        ASSERT_NE(slot, 0);
        EXPECT_EQ(file_put(slot, hundred.data(), 6), 0);
        EXPECT_EQ(file_put(slot, hundred.data(), 6), -1);
        EXPECT_EQ(file_put(slot, hundred.data(), 1), -1);
        file_close(slot);
    }
    EXPECT_EQ(get("w"), counting(10));
    EXPECT_EQ(get("small"), counting(10));
    EXPECT_EQ(get("big").size(), 10u);
    EXPECT_EQ(get("s").size(), 10u);
}

// A FIFO is no file: every operation fails at once as for a file that cannot be opened, with
// or without a process at the other end. Run in a child that an alarm ends, so that a blocking
// open fails the test rather than hanging it.
TEST_F(Files, FifoFailsAtOnceLikeAnUnopenableFile) {
    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const char *name = fifo.c_str();
    EXPECT_EXIT(
        {
            alarm(5);
            char buffer[4];
            bool ok = file_exists(name) == 0 && file_size(name) == 0 &&
                      file_read_at(name, buffer, 0, 1) == -1 && file_write(name, "ab", 2) == -1 &&
                      file_write_at(name, "a", 0, 1) == -1 && file_open(name) == 0 &&
                      file_create(name) == 0;
            // A reader at the other end: a write open no longer waits, and still fails.
            const int reader = open(name, O_RDONLY | O_NONBLOCK);
            ok = ok && reader >= 0 && file_write(name, "ab", 2) == -1 && file_create(name) == 0;
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
